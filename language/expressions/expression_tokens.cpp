/*
 * Supplies the fixed tables that drive parsing by operator precedence: spellings are mapped to
 * tokens, tokens to a shared record of two strengths and a class, and pairs of classes to an
 * adjacency code. The reductions take an operator's class from RecordOf, to count its operands or
 * to recognise an assignment. The last two functions translate between wrapper forms and tokens.
 * Everything here is constant, so calls depend on no earlier state and returned records stay valid
 * for the whole run.
 */
#include "language/expressions/expression_tokens.h"

// Several spellings share a token: ** and ^ are both power, and <>, != and .NE. are all not-equal,
// while /= is divide-and-assign. Short texts can precede longer ones that begin with them, such as
// * before ** and *=, so a search that stops at the first matching prefix would split the longer
// operator.
const OperatorText kOperatorTexts[51] = {
    {"(", tok::kOpenParen},  {")", tok::kCloseParen},    {"&", tok::kAmpersand},
    {",", tok::kComma},      {":", tok::kFirstColon},    {"{", tok::kOpenBrace},
    {"}", tok::kCloseBrace}, {"[", tok::kOpenBracket},   {"]", tok::kCloseBracket},
    {"+", tok::kPlus},       {"+=", tok::kAddAssign},    {"/", tok::kDivide},
    {"/=", tok::kDivideAssign}, {"//", tok::kPanel},     {"*", tok::kTimes},
    {"*=", tok::kMultiplyAssign}, {"**", tok::kPower},   {"-", tok::kMinus},
    {"-=", tok::kSubtractAssign}, {"->", tok::kArrow},   {"=", tok::kAssign},
    {"==", tok::kEqual},     {"|", tok::kBar},           {"||", tok::kDoubleBar},
    {"^", tok::kPower},      {"<>", tok::kNotEqual},     {"<=", tok::kLessEqual},
    {"<<", tok::kShift},     {"<", tok::kLess},          {">=", tok::kGreaterEqual},
    {">>", tok::kShift},     {">", tok::kGreater},       {"!", tok::kNot},
    {"!=", tok::kNotEqual},  {"~", tok::kJoinAcross},    {"~\\", tok::kJoinDiagonal},
    {"~~", tok::kJoinDown},  {".*", tok::kElementTimes}, {".**", tok::kElementPower},
    {"./", tok::kElementDivide}, {".^", tok::kElementPower}, {".AND.", tok::kAnd},
    {".EQ.", tok::kEqual},   {".GE.", tok::kGreaterEqual}, {".GT.", tok::kGreater},
    {".LE.", tok::kLessEqual}, {".LT.", tok::kLess},     {".NE.", tok::kNotEqual},
    {".NOT.", tok::kNot},    {".OR.", tok::kOr},         {".XOR.", tok::kXor},
};

namespace {
constexpr PrecedenceRecord kOperandRecord{50, 49, kOperand};
constexpr PrecedenceRecord kOpenerRecord{0, 49, kOpener};
constexpr PrecedenceRecord kCloserRecord{50, 0, kCloser};
// The second number is the higher one here, while products and sums have the first number one
// higher. That difference decides how a chain of equal operators groups, so the two numbers must
// not be swapped or levelled.
constexpr PrecedenceRecord kPowerRecord{24, 36, kInfix};
constexpr PrecedenceRecord kProductRecord{23, 22, kInfix};
constexpr PrecedenceRecord kSumRecord{21, 20, kInfix};
constexpr PrecedenceRecord kSignRecord{35, 36, kPrefix};
constexpr PrecedenceRecord kAndRecord{15, 14, kInfix};
constexpr PrecedenceRecord kOrRecord{13, 12, kInfix};
constexpr PrecedenceRecord kNotRecord{17, 16, kPrefix};
constexpr PrecedenceRecord kComparisonRecord{19, 18, kInfix};
constexpr PrecedenceRecord kJoinRecord{11, 10, kInfix};
constexpr PrecedenceRecord kEndRecord{50, 0, kEndClass};
constexpr PrecedenceRecord kWrapperRecord{1, 49, kPrefix};
constexpr PrecedenceRecord kCastRecord{38, 39, kPrefix};
constexpr PrecedenceRecord kColonRecord{26, 27, kInfix};
constexpr PrecedenceRecord kPanelRecord{24, 25, kInfix};
// The numbers are far apart on purpose of grouping: 2 lies below the arithmetic operators, so
// these bind within the right side, and 48 lies above them.
constexpr PrecedenceRecord kAssignRecord{2, 48, kAssignment};
constexpr PrecedenceRecord kUndefinedRecord{50, 49, kUndefined};
constexpr PrecedenceRecord kTargetEndRecord{50, 49, kEndClass};
constexpr PrecedenceRecord kArgumentStartRecord{50, 0, kArgumentStart};

// The row is the class on top of the stack and the column the arriving class, so the order of rows
// and columns is tied to the numeric values of the classes. A new class needs both a row and a
// column.
constexpr int kAdjacency[9][9] = {
    {0, 1, 1, 0, 0, 1, 0, 1, 0}, {2, 0, 0, 2, 2, 0, 2, 0, 0}, {0, 1, 1, 0, 0, 1, 0, 1, 0},
    {0, 1, 1, 0, 0, 1, 0, 1, 0}, {2, 0, 0, 2, 2, 0, 2, 0, 0}, {0, 1, 1, 0, 0, 1, 0, 1, 0},
    {3, 0, 3, 3, 3, 0, 3, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 0},
};
}  // namespace

// Tokens in one case group share strengths as well as class, so moving a number to another group
// changes how expressions parse. The labels are plain numbers and must stay in step with the token
// constants. An unlisted token gives null, and ReduceOperator and ReduceWrapper read the record
// without testing for that.
const PrecedenceRecord* RecordOf(int token) {
  switch (token) {
    case 610: case 612: case 613: case 614: case 615: case 616: case 617: case 619: case 620:
    case 621: case 622: case 626: case 696: case 697: case 623: case 624: case 625: case 698:
    case 701: case 702:
      return &kOperandRecord;
    case 627: case 631: case 690: case 692: case 629: case 637: case 607: case 633:
      return &kOpenerRecord;
    case 628: case 632: case 691: case 693: case 634:
      return &kCloserRecord;
    case 641: case 664:
      return &kPowerRecord;
    case 642: case 643: case 662: case 663:
      return &kProductRecord;
    case 644: case 645:
      return &kSumRecord;
    case 646: case 647: case 661:
      return &kSignRecord;
    case 648:
      return &kAndRecord;
    case 649: case 650:
      return &kOrRecord;
    case 651:
      return &kNotRecord;
    case 652: case 653: case 654: case 655: case 656: case 657:
      return &kComparisonRecord;
    case 669: case 670: case 671:
      return &kJoinRecord;
    case 608:
      return &kEndRecord;
    case 674: case 676: case 677: case 678: case 679: case 680: case 681: case 682: case 683:
    case 684: case 706: case 689: case 708:
      return &kWrapperRecord;
    case 675:
      return &kCastRecord;
    case 686: case 687:
      return &kColonRecord;
    case 688:
      return &kPanelRecord;
    case 658: case 665: case 666: case 667: case 668:
      return &kAssignRecord;
    case 611:
      return &kUndefinedRecord;
    case 709:
      return &kTargetEndRecord;
    case 618:
      return &kArgumentStartRecord;
    default:
      return nullptr;
  }
}

// Neither index is checked, so both classes must lie between 0 and 8.
int AdjacencyOf(int topClass, int arrivingClass) { return kAdjacency[topClass][arrivingClass]; }

// ReduceWrapper undoes this mapping by subtracting kValueWrapper, so form 3 becomes kValueWrapper
// + 3 and comes back as 3. Forms 8 to 11 are named separately; a new form with its own token has
// to be added in both places.
int WrapperOfForm(int form) {
  switch (form) {
    case 8: return tok::kElementWrapper;
    case 9: return tok::kDeferredWrapper;
    case 10: return tok::kConstraintWrapper;
    case 11: return tok::kTargetWrapper;
    default: return tok::kValueWrapper + form;
  }
}

// The range includes kConstraintWrapper, whereas the range test in ReduceTop stops just short of
// it because that token has its own case there.
bool IsWrapper(int token) {
  return token == tok::kElementWrapper || (token >= tok::kValueWrapper && token <= tok::kConstraintWrapper) ||
         token == tok::kDeferredWrapper || token == tok::kTargetWrapper;
}
