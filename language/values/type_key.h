#pragma once
// Type identities of the command language. A type id is the index of a
// (kind, sub, sub2) key in the current type table.
#include <cstdint>

struct TypeKey {
  std::int32_t kind;
  std::int32_t sub;
  std::int32_t sub2;
};

// Kinds.
namespace typekind {
inline constexpr int kBasic = 0;
inline constexpr int kVector = 1;
inline constexpr int kRectangular = 2;
inline constexpr int kSymmetric = 3;
inline constexpr int kPacked = 4;
inline constexpr int kMatrix = 5;
inline constexpr int kSeries = 6;
inline constexpr int kFrml = 7;
inline constexpr int kList = 8;
inline constexpr int kHash = 9;
inline constexpr int kFunction = 10;
inline constexpr int kConstant = 11;
inline constexpr int kPointer = 12;
inline constexpr int kAlternative = 13;
inline constexpr int kArgumentPair = 14;
inline constexpr int kReference = 16;
inline constexpr int kWrapper = 18;
}  // namespace typekind

// Codes of the basic kind (the sub of kind 0).
namespace basictype {
inline constexpr int kVoid = 0;
inline constexpr int kInteger = 1;
inline constexpr int kReal = 2;
inline constexpr int kComplex = 3;
inline constexpr int kLabel = 4;
inline constexpr int kString = 5;
inline constexpr int kEquation = 6;
inline constexpr int kModel = 7;
inline constexpr int kParmset = 8;
inline constexpr int kRegression = 9;
inline constexpr int kDlm = 10;
inline constexpr int kReport = 11;
inline constexpr int kAny = 12;
inline constexpr int kSecondAny = 13;
}  // namespace basictype

// Predefined type ids the code refers to by number. Basic ids 0 to 11
// equal their basic code.
namespace typeid_ {
inline constexpr int kVoid = 0;
inline constexpr int kInteger = 1;
inline constexpr int kReal = 2;
inline constexpr int kComplex = 3;
inline constexpr int kLabel = 4;
inline constexpr int kString = 5;
inline constexpr int kEquation = 6;
inline constexpr int kModel = 7;
inline constexpr int kParmset = 8;
inline constexpr int kRegression = 9;
inline constexpr int kDlm = 10;
inline constexpr int kReport = 11;
inline constexpr int kConstantInteger = 12;
inline constexpr int kVectorReal = 14;
inline constexpr int kRectangularReal = 15;
inline constexpr int kSymmetricReal = 16;
inline constexpr int kRectangularComplex = 18;
inline constexpr int kSeriesReal = 23;
inline constexpr int kSeriesComplex = 24;
inline constexpr int kAny = 33;
inline constexpr int kMatrixReal = 36;
inline constexpr int kSecondAny = 38;
// Frml, vector, matrix and hash types of option values.
inline constexpr int kFrmlReal = 13;
inline constexpr int kVectorLabel = 19;
inline constexpr int kVectorString = 20;
inline constexpr int kVectorInteger = 21;
inline constexpr int kSeriesInteger = 26;
inline constexpr int kVectorRectangularReal = 27;
inline constexpr int kMatrixAny = 230;
inline constexpr int kMatrixInteger = 401;
inline constexpr int kVectorVectorReal = 419;
inline constexpr int kHashString = 429;
inline constexpr int kConstantVoid = 405;  // %NULL
// Parameter-field forms: an entry number, formulas, words taken as text.
inline constexpr int kEntryNumber = 39;
inline constexpr int kFormulaReal = 45;
inline constexpr int kFormulaAny = 57;
inline constexpr int kFormulaRectangularReal = 441;
inline constexpr int kFormulaSymmetricReal = 442;
inline constexpr int kFormulaVectorReal = 452;
inline constexpr int kLabelWord = 408;
inline constexpr int kStringWord = 426;
// Passed by address (form 1).
inline constexpr int kSeriesRealByAddress = 48;
inline constexpr int kEquationByAddress = 52;
inline constexpr int kVectorStringByAddress = 431;
inline constexpr int kSeriesVectorRealByAddress = 444;
inline constexpr int kVectorSeriesRealByAddress = 445;
// An element or a whole array (form 8).
inline constexpr int kElementArrayInteger = 50;
inline constexpr int kElementArrayReal = 51;
inline constexpr int kElementArrayString = 430;
// Variables or array elements the instruction sets (form 3).
inline constexpr int kVarReal = 46;
inline constexpr int kVarInteger = 47;
inline constexpr int kVarString = 407;
inline constexpr int kVarParmset = 412;
inline constexpr int kVarVectorReal = 413;
inline constexpr int kVarModel = 414;
inline constexpr int kVarVectorInteger = 421;
inline constexpr int kVarRectangularReal = 422;
inline constexpr int kVarReport = 427;
inline constexpr int kVarSeriesInteger = 433;
inline constexpr int kVarVectorSeriesReal = 434;
inline constexpr int kVarFrmlReal = 435;
inline constexpr int kVarSymmetricReal = 436;
inline constexpr int kVarVectorRectangularReal = 437;
inline constexpr int kVarVectorVectorInteger = 440;
inline constexpr int kVarSeriesSymmetricReal = 443;
inline constexpr int kVarSymmetricSeriesReal = 447;
inline constexpr int kVarHashRectangularReal = 449;
inline constexpr int kVarRectangularSeriesReal = 453;
inline constexpr int kVarVectorComplex = 462;
inline constexpr int kVarRectangularComplex = 463;
inline constexpr int kVarSeriesVectorReal = 464;
inline constexpr int kVarSeriesRectangularReal = 466;
inline constexpr int kVarDlm = 467;
inline constexpr int kVarRectangularOrVectorSeriesReal = 478;
// Alternatives (kind 13).
inline constexpr int kSeriesOrVectorSeriesReal = 458;
inline constexpr int kIntegerOrVectorReal = 459;
inline constexpr int kMatrixSeriesRealOrInteger = 460;
// Functions returning REAL, by their arguments.
inline constexpr int kFunctionAnyToReal = 450;
inline constexpr int kFunctionRealToReal = 461;
inline constexpr int kFunctionTwoToReal = 471;
inline constexpr int kFunctionFourToReal = 476;
}  // namespace typeid_

