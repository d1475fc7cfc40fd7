#pragma once
// Token codes of the expression compiler, their precedence records and the
// adjacency rules between token classes. The codes of names are the symbol
// table's binding codes.
namespace tok {
inline constexpr int kFailure = 606;
inline constexpr int kStart = 607;
inline constexpr int kEnd = 608;
inline constexpr int kGlobalVariable = 610;
inline constexpr int kUndefinedName = 611;
inline constexpr int kOwnName = 612;
inline constexpr int kParameter = 613;
inline constexpr int kLocal = 614;
inline constexpr int kLocalByReference = 615;
inline constexpr int kRealNumber = 616;
inline constexpr int kIntegerNumber = 617;
inline constexpr int kArgumentListStart = 618;
inline constexpr int kVariableReference = 619;
inline constexpr int kReferenceThrough = 620;
inline constexpr int kSeriesAtEntry = 621;
inline constexpr int kComputedValue = 622;
inline constexpr int kPendingSubscript = 623;
inline constexpr int kPendingHashSubscript = 624;
inline constexpr int kPendingListSubscript = 625;
inline constexpr int kString = 626;
inline constexpr int kOpenParen = 627;
inline constexpr int kCloseParen = 628;
inline constexpr int kOpenArguments = 629;
inline constexpr int kOpenBrace = 631;
inline constexpr int kCloseBrace = 632;
inline constexpr int kComma = 634;
inline constexpr int kOpenBracket = 635;
inline constexpr int kCloseBracket = 636;
inline constexpr int kOpenSubscripts = 637;
inline constexpr int kBar = 639;
inline constexpr int kDoubleBar = 640;
inline constexpr int kPower = 641;
inline constexpr int kTimes = 642;
inline constexpr int kDivide = 643;
inline constexpr int kPlus = 644;
inline constexpr int kMinus = 645;
inline constexpr int kUnaryMinus = 646;
inline constexpr int kUnaryPlus = 647;
inline constexpr int kAnd = 648;
inline constexpr int kOr = 649;
inline constexpr int kXor = 650;
inline constexpr int kNot = 651;
inline constexpr int kEqual = 652;
inline constexpr int kNotEqual = 653;
inline constexpr int kGreater = 654;
inline constexpr int kLess = 655;
inline constexpr int kGreaterEqual = 656;
inline constexpr int kLessEqual = 657;
inline constexpr int kAssign = 658;
inline constexpr int kShift = 659;   // << and >>
inline constexpr int kArrow = 660;
inline constexpr int kAmpersand = 661;
inline constexpr int kElementTimes = 662;
inline constexpr int kElementDivide = 663;
inline constexpr int kElementPower = 664;
inline constexpr int kAddAssign = 665;
inline constexpr int kSubtractAssign = 666;
inline constexpr int kMultiplyAssign = 667;
inline constexpr int kDivideAssign = 668;
inline constexpr int kJoinAcross = 669;
inline constexpr int kJoinDown = 670;
inline constexpr int kJoinDiagonal = 671;
inline constexpr int kElementWrapper = 674;
inline constexpr int kCast = 675;
inline constexpr int kValueWrapper = 676;     // forms 0 to 7 are 676 to 683
inline constexpr int kLabelTextWrapper = 682;
inline constexpr int kConstraintWrapper = 684;
inline constexpr int kFirstColon = 686;
inline constexpr int kSecondColon = 687;
inline constexpr int kPanel = 688;
inline constexpr int kLagBracket = 689;
inline constexpr int kOpenMatrix = 690;
inline constexpr int kCloseMatrix = 691;
inline constexpr int kOpenRow = 692;
inline constexpr int kCloseRow = 693;
inline constexpr int kProcedureName = 695;
inline constexpr int kBuiltinName = 696;
inline constexpr int kBuiltinCall = 697;
inline constexpr int kUserFunction = 698;
inline constexpr int kFunctionParameter = 701;
inline constexpr int kFunctionValueCall = 702;
inline constexpr int kDeferredWrapper = 706;
inline constexpr int kTargetWrapper = 708;
inline constexpr int kAfterElementTarget = 709;
}  // namespace tok

// Classes of the adjacency rules.
enum TokenClass : int {
  kOpener = 0,
  kCloser = 1,
  kInfix = 2,
  kPrefix = 3,
  kOperand = 4,
  kAssignment = 5,
  kUndefined = 6,
  kEndClass = 7,
  kArgumentStart = 8,
};

struct PrecedenceRecord {
  int stack;  // while on the operator stack
  int input;  // when it arrives
  int tokenClass;
};

// The record of a token; null for tokens with no place in an expression.
const PrecedenceRecord* RecordOf(int token);

// What may follow what.
enum Adjacency : int { kAllowed = 0, kOperatorMisplaced = 1, kOperandMisplaced = 2, kReportName = 3 };
int AdjacencyOf(int topClass, int arrivingClass);

// The wrapper token of a reference form (0 to 11).
int WrapperOfForm(int form);
bool IsWrapper(int token);

// The longest operator text at the start of the characters that `next`
// hands out (upper-cased); returns its token code (0 when none) and the
// number of characters it took. `next` returns -1 past the end.
struct OperatorMatch {
  int token;
  int length;
};
template <class Next>
OperatorMatch MatchOperator(Next next);

// The operator texts, longest matching done over them.
struct OperatorText {
  const char* text;
  int token;
};
extern const OperatorText kOperatorTexts[51];

template <class Next>
OperatorMatch MatchOperator(Next next) {
  char prefix[8] = {};
  int length = 0;
  OperatorMatch best{0, 0};
  while (length < 6) {
    const int c = next();
    if (c < 0) break;
    prefix[length++] = static_cast<char>(c);
    int withPrefix = 0;
    const OperatorText* exact = nullptr;
    for (const OperatorText& o : kOperatorTexts) {
      int i = 0;
      while (i < length && o.text[i] != '\0' && o.text[i] == prefix[i]) ++i;
      if (i < length) continue;
      ++withPrefix;
      if (o.text[length] == '\0') exact = &o;
    }
    if (exact) best = {exact->token, length};
    if (withPrefix == 0 || (withPrefix == 1 && exact)) break;
  }
  return best;
}
