#pragma once
// Which of the three evaluators of word code runs which opcode. Each
// evaluator's switch (and the switches of the block kernels and the
// recursion runner over the elementwise operators) goes over
// `opcode_table::Opcode` with -Wswitch and -Wswitch-enum raised to errors
// and ends in the case labels this table gives it for the opcodes it
// leaves to its last branch; so an opcode missed by a switch, or run by a
// switch while the table says otherwise, does not compile. Built-in function codes have a row only where some evaluator
// runs them in a case of its own; the others every evaluator takes in its
// last branch by their code range.
//
// Columns, after the opcode's name:
//   value        own     a case of the evaluator's loop
//                groups  its last branch: a built-in call, else the operation groups (scalar, matrix, date, list,
//                        equation and model, then the instructions' hook); none: error 1543
//   derivative   own     a case of its loop
//                scalar  the shared INTEGER, comparison and logic operations: no partials
//                refused error 910
//   entry block  own     a case of the translator of blocks of entries
//                binary  an elementwise REAL operator of the block kernels
//                exact   not translated: the run goes entry by entry through the evaluator
#include <cstdint>

#include "language/expressions/opcodes.h"

namespace op {
// Built-in function codes that an evaluator runs in a case of its own.
inline constexpr int kBuiltinDo = kBuiltinIf + 1;
inline constexpr int kBuiltinSeriesEntry = 386;  // %SERIESENTRY
}  // namespace op

// X(name, value, derivative, entry block), in order of code.
#define ZOLT_OPCODE_ROWS(X) \
  X(kEnd,                     own,    own,     own) \
  X(kNothing,                 own,    own,     own) \
  X(kDropAll,                 own,    own,     exact) \
  X(kPushReal,                own,    own,     own) \
  X(kPushInteger,             own,    own,     own) \
  X(kPushString,              own,    refused, exact) \
  X(kPushVariable,            own,    own,     own) \
  X(kPushParameter,           own,    refused, own) \
  X(kPushLocal,               own,    own,     own) \
  X(kKeepFirst,               own,    refused, exact) \
  X(kPushInlineMatrix,        groups, refused, exact) \
  X(kStoreInlineElement,      groups, refused, exact) \
  X(kPushEntry,               own,    own,     own) \
  X(kExpandArray,             own,    refused, exact) \
  X(kLabelToName,             own,    refused, exact) \
  X(kImpossible,              own,    refused, exact) \
  X(kCheckExists,             own,    own,     own) \
  X(kPop,                     own,    own,     exact) \
  X(kDuplicateUnder,          own,    own,     exact) \
  X(kFormula,                 groups, refused, exact) \
  X(kFormulaRunning,          own,    own,     own) \
  X(kEnclosed,                own,    refused, exact) \
  X(kEnclosedEnd,             own,    refused, exact) \
  X(kNoop23,                  own,    refused, own) \
  X(kCallFunctionValue,       own,    refused, exact) \
  X(kNoop25,                  own,    refused, own) \
  X(kByAddress,               own,    refused, own) \
  X(kBuiltinIf,               own,    refused, exact) \
  X(kBuiltinDo,               own,    refused, exact) \
  X(kBuiltinLastOf,           own,    refused, exact) \
  X(kBuiltinSeriesEntry,      groups, own,     exact) \
  X(kAddInteger,              groups, scalar,  own) \
  X(kAddReal,                 own,    own,     binary) \
  X(kAddComplex,              own,    refused, exact) \
  X(kAddStringInteger,        own,    refused, exact) \
  X(kAddString,               own,    refused, exact) \
  X(kAddMatrix,               groups, refused, exact) \
  X(kAddComplexMatrix,        groups, refused, exact) \
  X(kAddParmset,              groups, refused, exact) \
  X(kAddModel,                groups, refused, exact) \
  X(kAddEquation,             groups, refused, exact) \
  X(kAddMatrixReal,           groups, refused, exact) \
  X(kAddRealMatrix,           groups, refused, exact) \
  X(kAddList,                 groups, refused, exact) \
  X(kAddListElement,          groups, refused, exact) \
  X(kAddListVector,           groups, refused, exact) \
  X(kSubInteger,              groups, scalar,  own) \
  X(kSubReal,                 own,    own,     binary) \
  X(kSubComplex,              own,    refused, exact) \
  X(kSubMatrix,               groups, refused, exact) \
  X(kSubComplexMatrix,        groups, refused, exact) \
  X(kSubEquation,             groups, refused, exact) \
  X(kSubMatrixReal,           groups, refused, exact) \
  X(kSubRealMatrix,           groups, refused, exact) \
  X(kSubList,                 groups, refused, exact) \
  X(kSubListElement,          groups, refused, exact) \
  X(kSubListVector,           groups, refused, exact) \
  X(kMulInteger,              groups, scalar,  exact) \
  X(kMulReal,                 own,    own,     binary) \
  X(kMulRealComplex,          own,    refused, exact) \
  X(kMulComplexReal,          own,    refused, exact) \
  X(kMulComplex,              own,    refused, exact) \
  X(kMulRealMatrix,           groups, refused, exact) \
  X(kMulMatrixReal,           groups, refused, exact) \
  X(kMulMatrix,               groups, refused, exact) \
  X(kMulComplexComplexMatrix, groups, refused, exact) \
  X(kMulComplexMatrixComplex, groups, refused, exact) \
  X(kMulComplexMatrix,        groups, refused, exact) \
  X(kMulRealEquation,         groups, refused, exact) \
  X(kMulEquationReal,         groups, refused, exact) \
  X(kDivInteger,              groups, scalar,  exact) \
  X(kDivReal,                 own,    own,     binary) \
  X(kDivComplex,              own,    refused, exact) \
  X(kDivMatrixReal,           groups, refused, exact) \
  X(kDivComplexMatrixComplex, groups, refused, exact) \
  X(kJoinAcross,              groups, refused, exact) \
  X(kJoinDown,                groups, refused, exact) \
  X(kJoinDiagonal,            groups, refused, exact) \
  X(kJoinEquations,           groups, refused, exact) \
  X(kJoinModelEquation,       groups, refused, exact) \
  X(kStoreFunction,           groups, refused, exact) \
  X(kStoreInteger,            own,    own,     exact) \
  X(kStoreReal,               own,    own,     own) \
  X(kStoreComplex,            own,    refused, exact) \
  X(kStoreLabel,              own,    refused, exact) \
  X(kStoreString,             own,    refused, exact) \
  X(kStoreMatrix,             groups, refused, exact) \
  X(kStoreEquation,           groups, refused, exact) \
  X(kStoreModel,              groups, refused, exact) \
  X(kStoreParmset,            groups, refused, exact) \
  X(kStoreList,               groups, refused, exact) \
  X(kStoreVectorToList,       own,    refused, exact) \
  X(kStoreListToVector,       own,    refused, exact) \
  X(kStorePointer,            own,    refused, exact) \
  X(kAddToInteger,            own,    refused, exact) \
  X(kAddToReal,               own,    refused, exact) \
  X(kAddToComplex,            own,    refused, exact) \
  X(kSubFromInteger,          own,    refused, exact) \
  X(kSubFromReal,             own,    refused, exact) \
  X(kSubFromComplex,          own,    refused, exact) \
  X(kMulByInteger,            own,    refused, exact) \
  X(kMulByReal,               own,    refused, exact) \
  X(kMulByComplex,            own,    refused, exact) \
  X(kDivByInteger,            own,    refused, exact) \
  X(kDivByReal,               own,    refused, exact) \
  X(kDivByComplex,            own,    refused, exact) \
  X(kNegInteger,              groups, scalar,  own) \
  X(kNegReal,                 own,    own,     own) \
  X(kNegComplex,              own,    refused, exact) \
  X(kLagEntry,                groups, scalar,  own) \
  X(kEqInteger,               groups, scalar,  exact) \
  X(kEqReal,                  groups, scalar,  binary) \
  X(kEqComplex,               own,    refused, exact) \
  X(kEqString,                own,    refused, exact) \
  X(kEqMatrixReal,            own,    refused, exact) \
  X(kPowInteger,              groups, scalar,  exact) \
  X(kPowReal,                 own,    own,     binary) \
  X(kPowComplex,              own,    refused, exact) \
  X(kPowMatrix,               groups, refused, exact) \
  X(kGeInteger,               groups, scalar,  exact) \
  X(kGeReal,                  groups, scalar,  binary) \
  X(kGeString,                own,    refused, exact) \
  X(kGeMatrixReal,            own,    refused, exact) \
  X(kGtInteger,               groups, scalar,  exact) \
  X(kGtReal,                  groups, scalar,  binary) \
  X(kGtString,                own,    refused, exact) \
  X(kNeInteger,               groups, scalar,  exact) \
  X(kNeReal,                  groups, scalar,  binary) \
  X(kNeComplex,               own,    refused, exact) \
  X(kNeString,                own,    refused, exact) \
  X(kLeInteger,               groups, scalar,  exact) \
  X(kLeReal,                  groups, scalar,  binary) \
  X(kLeString,                own,    refused, exact) \
  X(kLeMatrixReal,            own,    refused, exact) \
  X(kLtInteger,               groups, scalar,  exact) \
  X(kLtReal,                  groups, scalar,  binary) \
  X(kLtString,                own,    refused, exact) \
  X(kAndInteger,              groups, scalar,  exact) \
  X(kAndReal,                 groups, scalar,  binary) \
  X(kNotInteger,              groups, scalar,  exact) \
  X(kNotReal,                 groups, scalar,  own) \
  X(kOrInteger,               groups, scalar,  exact) \
  X(kOrReal,                  groups, scalar,  binary) \
  X(kXorInteger,              groups, scalar,  exact) \
  X(kXorReal,                 groups, scalar,  binary) \
  X(kElementProduct,          groups, refused, exact) \
  X(kElementQuotient,         groups, refused, exact) \
  X(kElementPower,            groups, refused, exact) \
  X(kDateYearPeriodDay,       groups, own,     exact) \
  X(kDateYearPeriod,          groups, own,     exact) \
  X(kPanelDate,               groups, own,     exact) \
  X(kIntegerConstant,         own,    refused, own) \
  X(kIntegerToReal,           own,    own,     own) \
  X(kIntegerToComplex,        own,    refused, exact) \
  X(kIntegerToSeries,         own,    own,     exact) \
  X(kIntegerToComplexSeries,  own,    refused, exact) \
  X(kIntegerToEquation,       own,    refused, exact) \
  X(kLabelToString,           own,    refused, exact) \
  X(kStringToLabel,           own,    refused, exact) \
  X(kSeriesToInteger,         own,    refused, exact) \
  X(kRealToComplex,           own,    refused, exact) \
  X(kSeriesToVector,          own,    refused, exact) \
  X(kRealToMatrix,            groups, refused, exact) \
  X(kToSymmetric,             groups, refused, exact) \
  X(kToRectangular,           groups, refused, exact) \
  X(kToVector,                groups, refused, exact) \
  X(kToComplexMatrix,         groups, refused, exact) \
  X(kIntegerMatrixToReal,     groups, refused, exact) \
  X(kEquationToModel,         own,    refused, exact) \
  X(kFrmlToModel,             own,    refused, exact) \
  X(kListToVector,            groups, refused, exact) \
  X(kArrayToList,             groups, refused, exact) \
  X(kFetchInteger,            own,    own,     own) \
  X(kFetchReal,               own,    own,     own) \
  X(kFetchComplex,            own,    refused, exact) \
  X(kFetchLabel,              own,    refused, exact) \
  X(kFetchString,             own,    refused, exact) \
  X(kElementVector,           groups, own,     exact) \
  X(kElementRectangular,      groups, own,     exact) \
  X(kElementSymmetric,        groups, own,     exact) \
  X(kElementSeries,           own,    own,     own) \
  X(kElementFrml,             own,    refused, own) \
  X(kElementHash,             groups, refused, exact) \
  X(kElementList,             groups, refused, exact)


namespace opcode_table {

// The type each evaluator switches on; an enumerator per row.
#define ZOLT_OPCODE_ENUMERATOR(name, value, derivative, entry) name = op::name,
enum Opcode : std::int32_t { ZOLT_OPCODE_ROWS(ZOLT_OPCODE_ENUMERATOR) };
#undef ZOLT_OPCODE_ENUMERATOR

enum class Value : std::uint8_t { own, groups };
enum class Derivative : std::uint8_t { own, scalar, refused };
enum class EntryBlock : std::uint8_t { own, binary, exact };

struct Row {
  int code;
  const char* name;
  Value value;
  Derivative derivative;
  EntryBlock entry;
};

#define ZOLT_OPCODE_ROW(name, value, derivative, entry) \
  Row{op::name, #name, Value::value, Derivative::derivative, EntryBlock::entry},
inline constexpr Row kRows[] = {ZOLT_OPCODE_ROWS(ZOLT_OPCODE_ROW)};
#undef ZOLT_OPCODE_ROW

// Rows in order of code, one for every opcode: 0 to the first built-in
// function, the built-in codes above, then every operator and reference.
constexpr bool EveryOpcodeOnce() {
  int expected = op::kEnd;
  for (const Row& row : kRows) {
    if (row.code != expected) return false;
    expected = row.code == op::kBuiltinLastOf        ? op::kBuiltinSeriesEntry
               : row.code == op::kBuiltinSeriesEntry ? op::kLastBuiltin + 1
                                                     : row.code + 1;
  }
  return expected == op::kLastOpcode + 1;
}
static_assert(EveryOpcodeOnce(), "the opcode table needs one row per opcode, in order of code");

}  // namespace opcode_table

// Case labels of the opcodes an evaluator leaves to its switch's last
// branch, by the column's value.
#define ZOLT_OPCODE_LABEL_own(name)
#define ZOLT_OPCODE_LABEL_groups(name) case op::name:
#define ZOLT_OPCODE_LABEL_scalar(name) case op::name:
#define ZOLT_OPCODE_LABEL_refused(name) case op::name:
#define ZOLT_OPCODE_LABEL_binary(name) case op::name:
#define ZOLT_OPCODE_LABEL_exact(name) case op::name:
#define ZOLT_OPCODE_VALUE_LABEL(name, value, derivative, entry) ZOLT_OPCODE_LABEL_##value(name)
#define ZOLT_OPCODE_DERIVATIVE_LABEL(name, value, derivative, entry) ZOLT_OPCODE_LABEL_##derivative(name)
#define ZOLT_OPCODE_ENTRY_LABEL(name, value, derivative, entry) ZOLT_OPCODE_LABEL_##entry(name)
#define ZOLT_NOT_OWN_BY_VALUE ZOLT_OPCODE_ROWS(ZOLT_OPCODE_VALUE_LABEL)
#define ZOLT_NOT_OWN_BY_DERIVATIVE ZOLT_OPCODE_ROWS(ZOLT_OPCODE_DERIVATIVE_LABEL)
#define ZOLT_NOT_OWN_BY_ENTRY_BLOCK ZOLT_OPCODE_ROWS(ZOLT_OPCODE_ENTRY_LABEL)

// Case labels of every opcode but the elementwise REAL operators, for the
// switches of the block kernels and the recursion runner.
#define ZOLT_OPCODE_UNLESS_BINARY_own(name) case op::name:
#define ZOLT_OPCODE_UNLESS_BINARY_binary(name)
#define ZOLT_OPCODE_UNLESS_BINARY_exact(name) case op::name:
#define ZOLT_OPCODE_NON_BINARY_LABEL(name, value, derivative, entry) ZOLT_OPCODE_UNLESS_BINARY_##entry(name)
#define ZOLT_NOT_BINARY_IN_ENTRY_BLOCK ZOLT_OPCODE_ROWS(ZOLT_OPCODE_NON_BINARY_LABEL)
