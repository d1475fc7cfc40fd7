#pragma once
// More predefined type ids by name (beside those of type_key.h): the forms
// that instruction declarations give their parameters and the containers
// of ANY that the conversion rules name.
#include "language/values/type_key.h"

namespace typeid_ {
inline constexpr int kMatrixComplex = 37;
// Containers of ANY.
inline constexpr int kListAny = 391;
inline constexpr int kVectorAny = 393;
inline constexpr int kRectangularAny = 402;
inline constexpr int kSymmetricAny = 403;
inline constexpr int kPackedAny = 404;
// Parameter-field forms that read one value.
inline constexpr int kFormulaComplex = 409;
inline constexpr int kSecondFormulaReal = 456;
inline constexpr int kSeriesAnyValue = 410;
inline constexpr int kSeriesComplexByAddress = 49;
inline constexpr int kVarFrmlAny = 411;
// A variable or an array element, existing or new (form 2).
inline constexpr int kVariableAny = 76;
// An element or a whole array (form 8).
inline constexpr int kElementArrayAny = 60;
inline constexpr int kElementArraySeriesReal = 424;
inline constexpr int kElementArraySeriesComplex = 425;
inline constexpr int kElementArraySeriesRealByAddress = 428;
inline constexpr int kElementArraySeriesComplexByAddress = 457;
inline constexpr int kElementArrayFrmlReal = 451;
inline constexpr int kElementArrayEquation = 454;
inline constexpr int kElementArrayVarSymmetricReal = 455;
inline constexpr int kElementArrayModelEquationFrml = 418;
// Forms that read more or less than one value: an entry range (two entry
// numbers), the equals sign, a calendar value with its period after a
// colon, the rest of the statement (the handler reads it); a list of the
// next type id to the end of the line, a list with modifiers (the next two
// type ids: item and modifier) and pairs (the next two: first and second).
inline constexpr int kEntryRange = 43;
inline constexpr int kEqualsSign = 40;
inline constexpr int kCalendarInteger = 420;
inline constexpr int kRestOfStatement = 406;
inline constexpr int kListOf = 423;
inline constexpr int kListWithModifiers = 415;
inline constexpr int kPairs = 438;
}  // namespace typeid_
