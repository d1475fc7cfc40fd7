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

#include "language/expressions/expression_block.h"
#include "language/expressions/opcodes.h"

namespace op {
// Built-in function codes that an evaluator runs in a case of its own.
inline constexpr int kBuiltinDo = kBuiltinIf + 1;
inline constexpr int kBuiltinSeriesEntry = 386;  // %SERIESENTRY
}  // namespace op

// X(name, value, derivative, entry block, inline words), in order of code.
// Inline words: the words of inline operands that follow the opcode (the
// text of kPushString and the body of kEnclosed excluded: their length is
// in their first operand word).
#define ZOLT_OPCODE_ROWS(X) \
  X(kEnd,                     own,    own,     own,    0) \
  X(kNothing,                 own,    own,     own,    0) \
  X(kDropAll,                 own,    own,     exact,  0) \
  X(kPushReal,                own,    own,     own,    2) \
  X(kPushInteger,             own,    own,     own,    1) \
  X(kPushString,              own,    refused, exact,  1) \
  X(kPushVariable,            own,    own,     own,    kPointerWords + 1) \
  X(kPushParameter,           own,    refused, own,    2) \
  X(kPushLocal,               own,    own,     own,    2) \
  X(kKeepFirst,               own,    refused, exact,  1) \
  X(kPushInlineMatrix,        groups, refused, exact,  kPointerWords) \
  X(kStoreInlineElement,      groups, refused, exact,  2) \
  X(kPushEntry,               own,    own,     own,    0) \
  X(kExpandArray,             own,    refused, exact,  1) \
  X(kLabelToName,             own,    refused, exact,  0) \
  X(kImpossible,              own,    refused, exact,  0) \
  X(kCheckExists,             own,    own,     own,    0) \
  X(kPop,                     own,    own,     exact,  0) \
  X(kDuplicateUnder,          own,    own,     exact,  0) \
  X(kFormula,                 groups, refused, exact,  0) \
  X(kFormulaRunning,          own,    own,     own,    0) \
  X(kEnclosed,                own,    refused, exact,  1) \
  X(kEnclosedEnd,             own,    refused, exact,  0) \
  X(kNoop23,                  own,    refused, own,    0) \
  X(kCallFunctionValue,       own,    refused, exact,  1) \
  X(kNoop25,                  own,    refused, own,    0) \
  X(kByAddress,               own,    refused, own,    0) \
  X(kBuiltinIf,               own,    refused, exact,  0) \
  X(kBuiltinDo,               own,    refused, exact,  0) \
  X(kBuiltinLastOf,           own,    refused, exact,  1) \
  X(kBuiltinSeriesEntry,      groups, own,     exact,  0) \
  X(kAddInteger,              groups, scalar,  own,    0) \
  X(kAddReal,                 own,    own,     binary, 0) \
  X(kAddComplex,              own,    refused, exact,  0) \
  X(kAddStringInteger,        own,    refused, exact,  0) \
  X(kAddString,               own,    refused, exact,  0) \
  X(kAddMatrix,               groups, refused, exact,  0) \
  X(kAddComplexMatrix,        groups, refused, exact,  0) \
  X(kAddParmset,              groups, refused, exact,  0) \
  X(kAddModel,                groups, refused, exact,  0) \
  X(kAddEquation,             groups, refused, exact,  0) \
  X(kAddMatrixReal,           groups, refused, exact,  0) \
  X(kAddRealMatrix,           groups, refused, exact,  0) \
  X(kAddList,                 groups, refused, exact,  0) \
  X(kAddListElement,          groups, refused, exact,  0) \
  X(kAddListVector,           groups, refused, exact,  0) \
  X(kSubInteger,              groups, scalar,  own,    0) \
  X(kSubReal,                 own,    own,     binary, 0) \
  X(kSubComplex,              own,    refused, exact,  0) \
  X(kSubMatrix,               groups, refused, exact,  0) \
  X(kSubComplexMatrix,        groups, refused, exact,  0) \
  X(kSubEquation,             groups, refused, exact,  0) \
  X(kSubMatrixReal,           groups, refused, exact,  0) \
  X(kSubRealMatrix,           groups, refused, exact,  0) \
  X(kSubList,                 groups, refused, exact,  0) \
  X(kSubListElement,          groups, refused, exact,  0) \
  X(kSubListVector,           groups, refused, exact,  0) \
  X(kMulInteger,              groups, scalar,  exact,  0) \
  X(kMulReal,                 own,    own,     binary, 0) \
  X(kMulRealComplex,          own,    refused, exact,  0) \
  X(kMulComplexReal,          own,    refused, exact,  0) \
  X(kMulComplex,              own,    refused, exact,  0) \
  X(kMulRealMatrix,           groups, refused, exact,  0) \
  X(kMulMatrixReal,           groups, refused, exact,  0) \
  X(kMulMatrix,               groups, refused, exact,  0) \
  X(kMulComplexComplexMatrix, groups, refused, exact,  0) \
  X(kMulComplexMatrixComplex, groups, refused, exact,  0) \
  X(kMulComplexMatrix,        groups, refused, exact,  0) \
  X(kMulRealEquation,         groups, refused, exact,  0) \
  X(kMulEquationReal,         groups, refused, exact,  0) \
  X(kDivInteger,              groups, scalar,  exact,  0) \
  X(kDivReal,                 own,    own,     binary, 0) \
  X(kDivComplex,              own,    refused, exact,  0) \
  X(kDivMatrixReal,           groups, refused, exact,  0) \
  X(kDivComplexMatrixComplex, groups, refused, exact,  0) \
  X(kJoinAcross,              groups, refused, exact,  0) \
  X(kJoinDown,                groups, refused, exact,  0) \
  X(kJoinDiagonal,            groups, refused, exact,  0) \
  X(kJoinEquations,           groups, refused, exact,  0) \
  X(kJoinModelEquation,       groups, refused, exact,  0) \
  X(kStoreFunction,           groups, refused, exact,  0) \
  X(kStoreInteger,            own,    own,     exact,  0) \
  X(kStoreReal,               own,    own,     own,    0) \
  X(kStoreComplex,            own,    refused, exact,  0) \
  X(kStoreLabel,              own,    refused, exact,  0) \
  X(kStoreString,             own,    refused, exact,  0) \
  X(kStoreMatrix,             groups, refused, exact,  0) \
  X(kStoreEquation,           groups, refused, exact,  0) \
  X(kStoreModel,              groups, refused, exact,  0) \
  X(kStoreParmset,            groups, refused, exact,  0) \
  X(kStoreList,               groups, refused, exact,  0) \
  X(kStoreVectorToList,       own,    refused, exact,  0) \
  X(kStoreListToVector,       own,    refused, exact,  0) \
  X(kStorePointer,            own,    refused, exact,  0) \
  X(kAddToInteger,            own,    refused, exact,  0) \
  X(kAddToReal,               own,    refused, exact,  0) \
  X(kAddToComplex,            own,    refused, exact,  0) \
  X(kSubFromInteger,          own,    refused, exact,  0) \
  X(kSubFromReal,             own,    refused, exact,  0) \
  X(kSubFromComplex,          own,    refused, exact,  0) \
  X(kMulByInteger,            own,    refused, exact,  0) \
  X(kMulByReal,               own,    refused, exact,  0) \
  X(kMulByComplex,            own,    refused, exact,  0) \
  X(kDivByInteger,            own,    refused, exact,  0) \
  X(kDivByReal,               own,    refused, exact,  0) \
  X(kDivByComplex,            own,    refused, exact,  0) \
  X(kNegInteger,              groups, scalar,  own,    0) \
  X(kNegReal,                 own,    own,     own,    0) \
  X(kNegComplex,              own,    refused, exact,  0) \
  X(kLagEntry,                groups, scalar,  own,    0) \
  X(kEqInteger,               groups, scalar,  exact,  0) \
  X(kEqReal,                  groups, scalar,  binary, 0) \
  X(kEqComplex,               own,    refused, exact,  0) \
  X(kEqString,                own,    refused, exact,  0) \
  X(kEqMatrixReal,            own,    refused, exact,  0) \
  X(kPowInteger,              groups, scalar,  exact,  0) \
  X(kPowReal,                 own,    own,     binary, 0) \
  X(kPowComplex,              own,    refused, exact,  0) \
  X(kPowMatrix,               groups, refused, exact,  0) \
  X(kGeInteger,               groups, scalar,  exact,  0) \
  X(kGeReal,                  groups, scalar,  binary, 0) \
  X(kGeString,                own,    refused, exact,  0) \
  X(kGeMatrixReal,            own,    refused, exact,  0) \
  X(kGtInteger,               groups, scalar,  exact,  0) \
  X(kGtReal,                  groups, scalar,  binary, 0) \
  X(kGtString,                own,    refused, exact,  0) \
  X(kNeInteger,               groups, scalar,  exact,  0) \
  X(kNeReal,                  groups, scalar,  binary, 0) \
  X(kNeComplex,               own,    refused, exact,  0) \
  X(kNeString,                own,    refused, exact,  0) \
  X(kLeInteger,               groups, scalar,  exact,  0) \
  X(kLeReal,                  groups, scalar,  binary, 0) \
  X(kLeString,                own,    refused, exact,  0) \
  X(kLeMatrixReal,            own,    refused, exact,  0) \
  X(kLtInteger,               groups, scalar,  exact,  0) \
  X(kLtReal,                  groups, scalar,  binary, 0) \
  X(kLtString,                own,    refused, exact,  0) \
  X(kAndInteger,              groups, scalar,  exact,  0) \
  X(kAndReal,                 groups, scalar,  binary, 0) \
  X(kNotInteger,              groups, scalar,  exact,  0) \
  X(kNotReal,                 groups, scalar,  own,    0) \
  X(kOrInteger,               groups, scalar,  exact,  0) \
  X(kOrReal,                  groups, scalar,  binary, 0) \
  X(kXorInteger,              groups, scalar,  exact,  0) \
  X(kXorReal,                 groups, scalar,  binary, 0) \
  X(kElementProduct,          groups, refused, exact,  0) \
  X(kElementQuotient,         groups, refused, exact,  0) \
  X(kElementPower,            groups, refused, exact,  0) \
  X(kDateYearPeriodDay,       groups, own,     exact,  0) \
  X(kDateYearPeriod,          groups, own,     exact,  0) \
  X(kPanelDate,               groups, own,     exact,  0) \
  X(kIntegerConstant,         own,    refused, own,    0) \
  X(kIntegerToReal,           own,    own,     own,    0) \
  X(kIntegerToComplex,        own,    refused, exact,  0) \
  X(kIntegerToSeries,         own,    own,     exact,  0) \
  X(kIntegerToComplexSeries,  own,    refused, exact,  0) \
  X(kIntegerToEquation,       own,    refused, exact,  0) \
  X(kLabelToString,           own,    refused, exact,  0) \
  X(kStringToLabel,           own,    refused, exact,  0) \
  X(kSeriesToInteger,         own,    refused, exact,  0) \
  X(kRealToComplex,           own,    refused, exact,  0) \
  X(kSeriesToVector,          own,    refused, exact,  0) \
  X(kRealToMatrix,            groups, refused, exact,  0) \
  X(kToSymmetric,             groups, refused, exact,  0) \
  X(kToRectangular,           groups, refused, exact,  0) \
  X(kToVector,                groups, refused, exact,  0) \
  X(kToComplexMatrix,         groups, refused, exact,  0) \
  X(kIntegerMatrixToReal,     groups, refused, exact,  0) \
  X(kEquationToModel,         own,    refused, exact,  0) \
  X(kFrmlToModel,             own,    refused, exact,  0) \
  X(kListToVector,            groups, refused, exact,  0) \
  X(kArrayToList,             groups, refused, exact,  0) \
  X(kFetchInteger,            own,    own,     own,    0) \
  X(kFetchReal,               own,    own,     own,    0) \
  X(kFetchComplex,            own,    refused, exact,  0) \
  X(kFetchLabel,              own,    refused, exact,  0) \
  X(kFetchString,             own,    refused, exact,  0) \
  X(kElementVector,           groups, own,     exact,  0) \
  X(kElementRectangular,      groups, own,     exact,  0) \
  X(kElementSymmetric,        groups, own,     exact,  0) \
  X(kElementSeries,           own,    own,     own,    0) \
  X(kElementFrml,             own,    refused, own,    0) \
  X(kElementHash,             groups, refused, exact,  0) \
  X(kElementList,             groups, refused, exact,  0) \
  X(kSeriesToVectorView,      own,    refused, exact,  0)


namespace opcode_table {

inline constexpr int kPointerWords = ExpressionBlock::kPointerWords;

// The type each evaluator switches on; an enumerator per row.
#define ZOLT_OPCODE_ENUMERATOR(name, value, derivative, entry, words) name = op::name,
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
  int inlineWords;
};

#define ZOLT_OPCODE_ROW(name, value, derivative, entry, words) \
  Row{op::name, #name, Value::value, Derivative::derivative, EntryBlock::entry, words},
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

// Words of inline operands that follow an opcode; 0 for a built-in code
// without a row.
constexpr int InlineWords(int opcode) {
  switch (opcode) {
#define ZOLT_OPCODE_WORDS_CASE(name, value, derivative, entry, words) \
  case op::name:                                                      \
    return words;
    ZOLT_OPCODE_ROWS(ZOLT_OPCODE_WORDS_CASE)
#undef ZOLT_OPCODE_WORDS_CASE
    default:
      return 0;
  }
}

}  // namespace opcode_table

namespace op {
using opcode_table::InlineWords;
}  // namespace op

// Case labels of the opcodes an evaluator leaves to its switch's last
// branch, by the column's value.
#define ZOLT_OPCODE_LABEL_own(name)
#define ZOLT_OPCODE_LABEL_groups(name) case op::name:
#define ZOLT_OPCODE_LABEL_scalar(name) case op::name:
#define ZOLT_OPCODE_LABEL_refused(name) case op::name:
#define ZOLT_OPCODE_LABEL_binary(name) case op::name:
#define ZOLT_OPCODE_LABEL_exact(name) case op::name:
#define ZOLT_OPCODE_VALUE_LABEL(name, value, derivative, entry, words) ZOLT_OPCODE_LABEL_##value(name)
#define ZOLT_OPCODE_DERIVATIVE_LABEL(name, value, derivative, entry, words) ZOLT_OPCODE_LABEL_##derivative(name)
#define ZOLT_OPCODE_ENTRY_LABEL(name, value, derivative, entry, words) ZOLT_OPCODE_LABEL_##entry(name)
#define ZOLT_NOT_OWN_BY_VALUE ZOLT_OPCODE_ROWS(ZOLT_OPCODE_VALUE_LABEL)
#define ZOLT_NOT_OWN_BY_DERIVATIVE ZOLT_OPCODE_ROWS(ZOLT_OPCODE_DERIVATIVE_LABEL)
#define ZOLT_NOT_OWN_BY_ENTRY_BLOCK ZOLT_OPCODE_ROWS(ZOLT_OPCODE_ENTRY_LABEL)

// Case labels of every opcode but the elementwise REAL operators, for the
// switches of the block kernels and the recursion runner.
#define ZOLT_OPCODE_UNLESS_BINARY_own(name) case op::name:
#define ZOLT_OPCODE_UNLESS_BINARY_binary(name)
#define ZOLT_OPCODE_UNLESS_BINARY_exact(name) case op::name:
#define ZOLT_OPCODE_NON_BINARY_LABEL(name, value, derivative, entry, words) ZOLT_OPCODE_UNLESS_BINARY_##entry(name)
#define ZOLT_NOT_BINARY_IN_ENTRY_BLOCK ZOLT_OPCODE_ROWS(ZOLT_OPCODE_NON_BINARY_LABEL)
