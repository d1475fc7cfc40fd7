/*
 * Resolves an operator token and the types of its operands to one row of a constant table, which
 * carries the opcode and the result type. FindOperator scans the table in up to two passes. For
 * each row of the token, RowFits compares the operand count and then asks Fits about each operand,
 * after BoundOperandType has replaced the row's type variables with types taken from the first
 * operand. OperatorMessageText is a separate lookup that gives the operator's spelling for error
 * messages. The tables are never written, so row order and operand types alone decide the outcome.
 */
#include "language/expressions/operator_rows.h"

#include "language/expressions/expression_tokens.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/type_conversion.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

// X is the type variable: where it stays unbound, Fits takes any operand for it. LISTX and VECX
// are the list and vector forms built on it, and BoundOperandType narrows all three once the first
// operand is known to be a list. LISTANY and VECANY are separate codes that are not bound this
// way.
constexpr int I = typeid_::kInteger, R = typeid_::kReal, C = typeid_::kComplex, L = typeid_::kLabel,
              S = typeid_::kString, EQ = typeid_::kEquation, MOD = typeid_::kModel,
              PAR = typeid_::kParmset, MR = typeid_::kMatrixReal, MC = 37, MANY = 230,
              LISTANY = 391, VECANY = 393, LISTX = 364, X = typeid_::kSecondAny, VECX = 369,
              POINTERANY = 75;

using namespace op;
using namespace tok;

// Within a token the first fitting row wins, so moving a row can change the opcode chosen. Two
// kAny operands of kPlus, for example, fit the very first row and get kAddInteger. The result
// column does not simply repeat the operands: REAL comparisons give REAL, while complex, string
// and matrix comparisons give INTEGER, and joining two equations gives a model.
constexpr OperatorRow kRows[] = {
    {kPlus, kAddInteger, I, I, -1, I}, {kPlus, kAddReal, R, R, -1, R},
    {kPlus, kAddComplex, C, C, -1, C}, {kPlus, kAddStringInteger, S, I, -1, S},
    {kPlus, kAddString, S, S, -1, S}, {kPlus, kAddMatrix, MR, MR, -1, MR},
    {kPlus, kAddComplexMatrix, MC, MC, -1, MC}, {kPlus, kAddParmset, PAR, PAR, -1, PAR},
    {kPlus, kAddModel, MOD, MOD, -1, MOD}, {kPlus, kAddEquation, EQ, EQ, -1, EQ},
    {kPlus, kAddMatrixReal, MR, R, -1, MR}, {kPlus, kAddRealMatrix, R, MR, -1, MR},
    {kPlus, kAddList, LISTX, LISTX, -1, LISTX}, {kPlus, kAddListElement, LISTX, X, -1, LISTX},
    {kPlus, kAddListVector, LISTX, VECX, -1, LISTX},
    {tok::kMinus, kSubInteger, I, I, -1, I}, {tok::kMinus, kSubReal, R, R, -1, R},
    {tok::kMinus, kSubComplex, C, C, -1, C}, {tok::kMinus, kSubMatrix, MR, MR, -1, MR},
    {tok::kMinus, kSubComplexMatrix, MC, MC, -1, MC}, {tok::kMinus, kSubEquation, EQ, EQ, -1, EQ},
    {tok::kMinus, kSubMatrixReal, MR, R, -1, MR}, {tok::kMinus, kSubRealMatrix, R, MR, -1, MR},
    {tok::kMinus, kSubList, LISTX, LISTX, -1, LISTX}, {tok::kMinus, kSubListElement, LISTX, X, -1, LISTX},
    {tok::kMinus, kSubListVector, LISTX, VECX, -1, LISTX},
    {kTimes, kMulInteger, I, I, -1, I}, {kTimes, kMulReal, R, R, -1, R},
    {kTimes, kMulRealComplex, R, C, -1, C}, {kTimes, kMulComplexReal, C, R, -1, C},
    {kTimes, kMulComplex, C, C, -1, C}, {kTimes, kMulRealMatrix, R, MR, -1, MR},
    {kTimes, kMulMatrixReal, MR, R, -1, MR}, {kTimes, kMulMatrix, MR, MR, -1, MR},
    {kTimes, kMulComplexComplexMatrix, C, MC, -1, MC}, {kTimes, kMulComplexMatrixComplex, MC, C, -1, MC},
    {kTimes, kMulComplexMatrix, MC, MC, -1, MC}, {kTimes, kMulRealEquation, R, EQ, -1, EQ},
    {kTimes, kMulEquationReal, EQ, R, -1, EQ},
    {kDivide, kDivInteger, I, I, -1, I}, {kDivide, kDivReal, R, R, -1, R},
    {kDivide, kDivComplex, C, C, -1, C}, {kDivide, kDivMatrixReal, MR, R, -1, MR},
    {kDivide, kDivComplexMatrixComplex, MC, C, -1, MC},
    {tok::kJoinAcross, op::kJoinAcross, MR, MR, -1, MR}, {tok::kJoinDown, op::kJoinDown, MR, MR, -1, MR},
    {tok::kJoinDiagonal, op::kJoinDiagonal, MR, MR, -1, MR},
    {tok::kJoinAcross, kJoinEquations, EQ, EQ, -1, MOD}, {tok::kJoinAcross, kJoinModelEquation, MOD, EQ, -1, MOD},
    {kAssign, kStoreInteger, I, I, -1, I}, {kAssign, kStoreReal, R, R, -1, R},
    {kAssign, kStoreComplex, C, C, -1, C}, {kAssign, kStoreLabel, L, L, -1, L},
    {kAssign, kStoreString, S, S, -1, S}, {kAssign, kStoreMatrix, MANY, MANY, -1, MANY},
    {kAssign, kStoreEquation, EQ, EQ, -1, EQ}, {kAssign, kStoreModel, MOD, MOD, -1, MOD},
    {kAssign, kStoreParmset, PAR, PAR, -1, PAR}, {kAssign, kStoreList, LISTANY, LISTANY, -1, LISTANY},
    {kAssign, kStoreVectorToList, LISTANY, VECANY, -1, LISTANY},
    {kAssign, kStoreListToVector, VECANY, LISTANY, -1, VECANY},
    {kAssign, kStorePointer, POINTERANY, POINTERANY, -1, POINTERANY},
    {kAddAssign, kAddToInteger, I, I, -1, I}, {kAddAssign, kAddToReal, R, R, -1, R},
    {kAddAssign, kAddToComplex, C, C, -1, C},
    {kSubtractAssign, kSubFromInteger, I, I, -1, I}, {kSubtractAssign, kSubFromReal, R, R, -1, R},
    {kSubtractAssign, kSubFromComplex, C, C, -1, C},
    {kMultiplyAssign, kMulByInteger, I, I, -1, I}, {kMultiplyAssign, kMulByReal, R, R, -1, R},
    {kMultiplyAssign, kMulByComplex, C, C, -1, C},
    {kDivideAssign, kDivByInteger, I, I, -1, I}, {kDivideAssign, kDivByReal, R, R, -1, R},
    {kDivideAssign, kDivByComplex, C, C, -1, C},
    {kUnaryMinus, kNegInteger, I, -1, -1, I}, {kUnaryMinus, kNegReal, R, -1, -1, R},
    {kUnaryMinus, kNegComplex, C, -1, -1, C},
    {kLagBracket, kLagEntry, I, -1, -1, I},
    {kEqual, kEqInteger, I, I, -1, I}, {kEqual, kEqReal, R, R, -1, R},
    {kEqual, kEqComplex, C, C, -1, I}, {kEqual, kEqString, S, S, -1, I},
    {kEqual, kEqMatrixReal, MR, R, -1, I},
    {kPower, kPowInteger, I, I, -1, I}, {kPower, kPowReal, R, R, -1, R},
    {kPower, kPowComplex, C, C, -1, C}, {kPower, kPowMatrix, MR, I, -1, MR},
    {kGreaterEqual, kGeInteger, I, I, -1, I}, {kGreaterEqual, kGeReal, R, R, -1, R},
    {kGreaterEqual, kGeString, S, S, -1, I}, {kGreaterEqual, kGeMatrixReal, MR, R, -1, I},
    {kGreater, kGtInteger, I, I, -1, I}, {kGreater, kGtReal, R, R, -1, R},
    {kGreater, kGtString, S, S, -1, I},
    {kNotEqual, kNeInteger, I, I, -1, I}, {kNotEqual, kNeReal, R, R, -1, R},
    {kNotEqual, kNeComplex, C, C, -1, I}, {kNotEqual, kNeString, S, S, -1, I},
    {kLessEqual, kLeInteger, I, I, -1, I}, {kLessEqual, kLeReal, R, R, -1, R},
    {kLessEqual, kLeString, S, S, -1, I}, {kLessEqual, kLeMatrixReal, MR, R, -1, I},
    {kLess, kLtInteger, I, I, -1, I}, {kLess, kLtReal, R, R, -1, R},
    {kLess, kLtString, S, S, -1, I},
    {tok::kAnd, kAndInteger, I, I, -1, I}, {tok::kAnd, kAndReal, R, R, -1, R},
    {tok::kNot, kNotInteger, I, -1, -1, I}, {tok::kNot, kNotReal, R, -1, -1, R},
    {tok::kOr, kOrInteger, I, I, -1, I}, {tok::kOr, kOrReal, R, R, -1, R},
    {tok::kXor, kXorInteger, I, I, -1, I}, {tok::kXor, kXorReal, R, R, -1, R},
    {kElementTimes, kElementProduct, MR, MR, -1, MR}, {kElementDivide, kElementQuotient, MR, MR, -1, MR},
    {tok::kElementPower, op::kElementPower, MR, R, -1, MR},
    {kFirstColon, kDateYearPeriod, I, I, -1, I}, {kSecondColon, kDateYearPeriodDay, I, I, I, I},
    {kPanel, kPanelDate, I, I, -1, I},
};

// In the first pass the operand must already be of the row's kind; a
// type variable takes anything there.
bool Fits(int operand, int wanted, bool exact) {
  // An X that is still unbound here means the first operand was not a list, for instance kAny.
  if (wanted == X) return true;
  if (operand == typeid_::kAny || TypesRelated(operand, wanted)) return true;
  // A LISTX wanted type is settled by kind alone and returns at once, so an operand that is no
  // list never reaches the conversion test below.
  if (TypeKind(wanted) == typekind::kList && TypeElement(wanted) == X)
    return TypeKind(operand) == typekind::kList;
  // The same rule for vectors: no conversion can turn another kind into an unbound VECX.
  if (TypeKind(wanted) == typekind::kVector && TypeElement(wanted) == X)
    return TypeKind(operand) == typekind::kVector;
  // Convertibility counts only in the second pass. The row is merely chosen here; the operand
  // itself is not converted.
  return !exact && ConversionCode(operand, wanted) != kConvertImpossible;
}

// Tests one row against the operands, binding each wanted type afresh because it depends on the
// first operand.
bool RowFits(const OperatorRow& r, const int* types, int count, bool exact) {
  const int wanted[3] = {r.left, r.right, r.third};
  // The operand columns are filled from the left, so the first -1 ends them: kNegInteger counts 1,
  // kAddInteger 2 and kDateYearPeriodDay 3.
  int n = 0;
  while (n < 3 && wanted[n] >= 0) ++n;
  // An equal count also keeps the loop below from reading past the caller's types.
  if (n != count) return false;
  for (int i = 0; i < n; ++i)
    if (!Fits(types[i], BoundOperandType(r, types, count, wanted[i]), exact)) return false;
  return true;
}

// The spelling of one operator, with the flag that picks the message it goes into.
struct MessageText {
  int token;
  bool infix;
  const char* text;
};

// The joins, the lag bracket, the date colons and the panel operator have rows above but no entry
// here, so their lookup gives null. Both minus tokens share one spelling and differ in the infix
// flag.
constexpr MessageText kMessageTexts[] = {
    {kPlus, true, "+"}, {tok::kMinus, true, "-"}, {kTimes, true, "*"}, {kDivide, true, "/"},
    {kAssign, true, "="}, {kUnaryMinus, false, "-"}, {kEqual, true, "== or .EQ."},
    {kPower, true, "// or ^"}, {kGreaterEqual, true, ">= or .GE."}, {kGreater, true, "> or .GT."},
    {kNotEqual, true, "<> or .NE."}, {kLessEqual, true, "<= or .LE."}, {kLess, true, "< or .LT."},
    {tok::kAnd, true, ".AND."}, {tok::kNot, false, ".NOT."}, {tok::kOr, true, ".OR."},
    {tok::kXor, true, ".XOR"}, {kElementTimes, true, ".*"}, {kElementDivide, true, "./"},
    {tok::kElementPower, true, ".^"}, {kAddAssign, true, "+="}, {kSubtractAssign, true, "-="},
    {kMultiplyAssign, true, "*="}, {kDivideAssign, true, "/="},
};

}  // namespace

// Types that are not variables come back unchanged, so callers can pass every wanted type of a row
// through here.
int BoundOperandType(const OperatorRow& r, const int* types, int count, int wanted) {
  // A pointer takes only pointers to its own element type.
  if (count == 2 && r.left == POINTERANY && wanted == POINTERANY && TypeKind(types[0]) == typekind::kPointer)
    return types[0];
  // Only rows that start with LISTX bind. The list stores use LISTANY and leave here with their
  // wanted type as it is.
  if (count < 1 || r.left != LISTX || TypeKind(types[0]) != typekind::kList) return wanted;
  // With a LIST of INTEGER as first operand, X becomes INTEGER, VECX a VECTOR of INTEGER, and
  // LISTX the type of that very list.
  const int element = TypeElement(types[0]);
  if (wanted == X) return element;
  // The vector type may not exist yet, so merely looking up an operator can add an entry to the
  // current type table.
  if (wanted == VECX) return CurrentTypeTable().FindOrAdd(typekind::kVector, element);
  if (wanted == LISTX) return types[0];
  return wanted;
}

// The result points into the constant table, so it stays valid and must not be freed.
const OperatorRow* FindOperator(int token, const int* operandTypes, int count) {
  // The whole table is tried without conversions first, so a later row that matches outright beats
  // an earlier one that would need a conversion.
  for (int pass = 0; pass < 2; ++pass) {
    // For kAssign the second pass is as strict as the first, so a store is never matched by
    // converting an operand.
    const bool exact = pass == 0 || token == kAssign;
    for (const OperatorRow& r : kRows)
      if (r.token == token && RowFits(r, operandTypes, count, exact)) return &r;
  }
  return nullptr;
}

// On a null return infix is left untouched, so the caller must test the text before reading the
// flag.
const char* OperatorMessageText(int token, bool& infix) {
  for (const MessageText& m : kMessageTexts)
    if (m.token == token) {
      infix = m.infix;
      return m.text;
    }
  return nullptr;
}
