// The precedence machine: reading tokens, the adjacency checks, pushing
// with reductions, brackets and the end of the expression.
#include "language/expressions/expression_compiler.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/char_source_number.h"
#include "language/expressions/expression_tokens.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/text_values.h"
#include "language/expressions/type_conversion.h"
#include "language/values/symbols.h"
#include "language/values/type_table.h"

namespace {

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == 0xA0 || c == 0xFE; }
// Changes only ASCII letters, whatever the locale, and lets negative end codes through unchanged.
int Upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Characters that end an expression in each mode.
const char* EndCharacters(int mode) {
  // kModeOption falls to the default and gets an empty list: its comma and closing parenthesis are
  // recognized as tokens in ApplyFurtherEnds, where the bracket depth is known.
  switch (mode) {
    case kModeBlankEnds: return " \t;\xA0";
    case kModeLineEnds:
    case kModeFrozenTarget:
    case kModeHiddenTarget: return ";";
    case kModeBeforeEquals: return "=";
    case kModeBeforeBrace: return "{;";
    case kModeListItem: return ",;";
    case kModeShiftEnds: return " \t\xA0";
    case kModeCommaOrBlank: return " ,\xA0";
    case kModeCalendar: return " :\t;\xA0";
    default: return "";
  }
}

// InsideOpener relies on this list. An opener left out of it would let a comma or = inside that
// bracket end the whole expression.
bool IsOpenerToken(int t) {
  return t == tok::kOpenParen || t == tok::kOpenArguments || t == tok::kOpenBrace || t == 633 ||
         t == tok::kOpenSubscripts || t == tok::kOpenMatrix || t == tok::kOpenRow;
}

// Names that still wait on the operator stack: they must be reduced to an operand before
// TopOperand().type tells what they are. The range test needs the token numbers from kOwnName to
// kLocalByReference to stay contiguous.
bool IsPendingName(int t) {
  return t == tok::kGlobalVariable || (t >= tok::kOwnName && t <= tok::kLocalByReference) ||
         t == tok::kPendingSubscript || t == tok::kPendingHashSubscript ||
         t == tok::kUserFunction || t == tok::kFunctionParameter;
}

// Used for error 120, where an opener is still waiting; CloserText serves error 121, where a
// closer has no opener.
const char* CloserWanted(int opener) {
  switch (opener) {
    case tok::kOpenBrace: return "}";
    case 633: return ",";
    case tok::kOpenMatrix: return "||";
    case tok::kOpenRow: return "|";
    default: return ")";
  }
}

const char* CloserText(int closer) {
  switch (closer) {
    case tok::kCloseBrace: return "}";
    case tok::kComma: return ",";
    case tok::kCloseMatrix: return "||";
    case tok::kCloseRow: return "|";
    case tok::kEnd: return "the end of the expression";
    default: return ")";
  }
}

}  // namespace

// The reservation only spares early growth and is no limit. Block() points into code_, so a block
// holds only until this compiler starts its next expression.
ExpressionCompiler::ExpressionCompiler() { code_.reserve(2000); }

bool ExpressionCompiler::BlankEnds() const {
  return std::strchr(EndCharacters(mode_), ' ') != nullptr || mode_ == kModeShiftEnds;
}

bool ExpressionCompiler::IsEndChar(int c) const {
  // End of source, line end and NUL end the expression in every mode. NUL has to be caught before
  // strchr, which would find it as the terminator of any list.
  if (c < 0 || c == '\n' || c == '\0') return true;
  if (c > 0xFF) return false;
  const char* ends = EndCharacters(mode_);
  return std::strchr(ends, static_cast<char>(c)) != nullptr;
}

bool ExpressionCompiler::InsideOpener() const {
  // Scans the whole operator stack and not just its top, since operands and infix operators may
  // lie above the opener.
  return std::any_of(operators_.begin(), operators_.end(),
                     [](const Operator& o) { return IsOpenerToken(o.token); });
}

// Decides on tokens, because a comma or = is also an operator and means something else inside
// brackets. In kModeOption, with MAX(a,b),c the first comma separates arguments and the second
// ends the expression. kModeShiftEnds makes no bracket test: its token ends the expression at any
// depth.
bool ExpressionCompiler::ApplyFurtherEnds(int token) const {
  switch (mode_) {
    case kModeBeforeEquals: return token == tok::kAssign && !InsideOpener();
    case kModeOption: return (token == tok::kComma || token == tok::kCloseParen) && !InsideOpener();
    case kModeListItem:
    case kModeCommaOrBlank: return token == tok::kComma && !InsideOpener();
    case kModeShiftEnds: return token == tok::kShift;
    case kModeCalendar: return token == tok::kFirstColon && !InsideOpener();
    default: return false;
  }
}

namespace {
// Shared by all compilers of the process, the nested ones of ExpressionCompilerScope included.
long compilations = 0;
}  // namespace

long ExpressionCompilations() { return compilations; }

// Start lays the bottom of the operator stack and the wrapper for the required type; each token is
// then pushed, reducing whatever binds tighter, until the end token meets kStart and sets done_.
// Finish completes the header. A null source goes on with the one used last.
int ExpressionCompiler::CompileExpression(int typeId, int mode, TextSource* source) {
  // Counted before any reading, so a compilation that raises an error counts too.
  ++compilations;
  if (source) source_ = source;
  Start(typeId, mode);
  while (!done_) {
    int token = ReadToken();
    if (token != tok::kEnd && ApplyFurtherEnds(token)) {
      // The text of the ending operator stays unread.
      for (auto it = consumed_.rbegin(); it != consumed_.rend(); ++it) source_->UngetChar(*it);
      // Must be emptied here: Finish also puts back what consumed_ holds, and the operator would
      // be returned to the source twice.
      consumed_.clear();
      token = tok::kEnd;
    }
    HandleToken(token);
  }
  Finish();
  return 1;
}

// Resets everything an earlier compilation, perhaps one ended by an error, left behind. kStart
// must be the first entry, since the end token is matched against it.
void ExpressionCompiler::Start(int typeId, int mode) {
  operators_.clear();
  operands_.clear();
  // The four header words are reserved now and filled by Finish, so positions taken while
  // compiling are already final block positions.
  code_.assign(ExpressionBlock::kHeaderWords, 0);
  spans_.clear();
  matrices_.clear();
  frozen_.clear();
  mode_ = mode;
  entryFlag_ = 0;
  formula_ = false;
  labelRead_ = false;
  done_ = false;
  seriesNumberWarned_ = false;
  firstName_[0] = '\0';
  PushPlain(tok::kStart, 0);
  int form = 0;
  int inner = typeId;
  // A reference type carries its form in sub and the type referred to in sub2; other types keep
  // form 0 and are their own inner type.
  if (TypeKind(typeId) == typekind::kReference) {
    const TypeKey& key = CurrentTypeTable().Key(typeId);
    form = key.sub;
    inner = key.sub2;
  }
  // Form 8 wraps another type, which may itself be a reference, so the key is unpacked a second
  // time to choose the wrapper that goes on top.
  if (form == 8) {
    PushPlain(tok::kElementWrapper, inner);
    form = 0;
    if (TypeKind(inner) == typekind::kReference) {
      const TypeKey& key = CurrentTypeTable().Key(inner);
      form = key.sub;
      inner = key.sub2;
    }
  }
  if (mode != kModeFrozenTarget && mode != kModeHiddenTarget) PushPlain(WrapperOfForm(form), inner);
  if (form == 4 || form == 7) Emit(op::kFormula);
  // Only form 4 turns on the formula reading of braces, although form 7 starts with the same
  // opcode.
  formula_ = form == 4;
  if (mode == kModeFrozenTarget || mode == kModeHiddenTarget) {
    // The target's address is written over the null reference at run time.
    int targetType = inner;
    if (TypeKind(inner) == typekind::kBasic)
      targetType = CurrentTypeTable().FindOrAddKey(typekind::kReference, 2, inner);
    // Builds the left side of an assignment by hand, as if a target had been read. Without a
    // kFormula word before it, the opcode is at word 4 and the null reference starts at word 5;
    // with two-word pointers the type is at word 7 and the operand's length is 4.
    NewOperand(inner, kOperandAddress, static_cast<int>(code_.size()));
    Emit(op::kPushVariable);
    EmitPointer(nullptr);
    Emit(targetType);
    TopOperand().length = static_cast<int>(code_.size()) - TopOperand().start;
    // The assignment lies below the target wrapper, so the value is wrapped first and stored
    // after. Its operandMark is 1, as the target is already operand 0.
    PushPlain(tok::kAssign, 0);
    PushPlain(tok::kTargetWrapper, inner);
  }
}

// Puts back the ending characters last first, so the caller reads them in their original order,
// then closes the block.
void ExpressionCompiler::Finish() {
  for (auto it = consumed_.rbegin(); it != consumed_.rend(); ++it) source_->UngetChar(*it);
  consumed_.clear();
  resultType_ = operands_.empty() ? typeid_::kVoid : TopOperand().type;
  // Taken before kEnd is emitted, since the span table is found from it. With the end opcode at 10
  // and two spans the total is 11 + 4 = 15, and SpanCount gives (15 - 10 - 1) / 2 = 2.
  code_[1] = static_cast<std::int32_t>(code_.size());
  Emit(op::kEnd);
  code_[2] = 0;
  code_[3] = entryFlag_;
  code_.insert(code_.end(), spans_.begin(), spans_.end());
  code_[0] = static_cast<std::int32_t>(code_.size());
}

// Pushes without adjacency checks or reductions; the caller vouches that the token fits.
// operandMark splits the operand stack: operands from that index on were made after this operator.
// kStart and the wrappers count towards the depth limit.
void ExpressionCompiler::PushPlain(int token, int info) {
  if (static_cast<int>(operators_.size()) >= kStackDepth) RaiseError(133, kStackDepth);
  Operator o{};
  o.token = token;
  o.info = info;
  o.operandMark = static_cast<int>(operands_.size());
  operators_.push_back(o);
}

// ---- Tokens ----------------------------------------------------------

int ExpressionCompiler::ReadToken() {
  // consumed_ and next_ describe one token only. Leftover characters would be put back by Finish,
  // and leftover data would be copied into the next operator pushed.
  consumed_.clear();
  next_ = Operator{};
  if (labelRead_) {
    // Literal label text is the whole expression.
    labelRead_ = false;
    return tok::kEnd;
  }
  int c;
  for (;;) {
    c = source_->GetChar();
    // Where blanks end the expression they are not skipped but go on to become the end token, even
    // inside brackets.
    if (!(IsBlank(c) && !BlankEnds())) break;
  }
  const bool labelText = operators_.back().token == tok::kLabelTextWrapper;
  // Unquoted text is taken literally here; a quote or & still starts an ordinary expression. A
  // character that ends the text at once gives an empty string.
  if (labelText && c != '"' && c != '\'' && c != '&') {
    source_->UngetChar(c);
    return ReadLabelText();
  }
  if (c == '"' || c == '\'') return ReadQuoted(c);
  if ((c >= 0 && c < 0x80 && std::isalpha(c)) || c == '%') return ReadName(c);
  return ReadOperatorOrNumber(c);
}

// Operators are tried before numbers, as a dot may begin .AND. as well as .5. The raw characters
// are kept, because matching sees them in upper case while put-back and messages need them as
// typed.
int ExpressionCompiler::ReadOperatorOrNumber(int c) {
  std::vector<int> read;
  const OperatorMatch m = MatchOperator([&]() -> int {
    const int ch = read.empty() ? c : source_->GetChar();
    read.push_back(ch);
    return ch < 0 || ch > 0xFF ? -1 : Upper(ch);
  });
  const int taken = m.token ? m.length : 0;
  // The matcher may read beyond the operator it settles on. With three characters read and a match
  // of length one, the third and then the second go back. Without a match all go back, c included,
  // and c is read again below.
  for (int i = static_cast<int>(read.size()) - 1; i >= taken; --i) source_->UngetChar(read[i]);
  if (m.token) {
    consumed_.assign(read.begin(), read.begin() + taken);
    return m.token;
  }
  c = source_->GetChar();
  if ((c >= '0' && c <= '9') || c == '.') {
    source_->UngetChar(c);
    double real = 0;
    std::int32_t integer = 0;
    if (ReadNumber(*source_, real, integer, 0) == 1) {
      next_.info = integer;
      return tok::kIntegerNumber;
    }
    next_.real = real;
    return tok::kRealNumber;
  }
  if (IsEndChar(c)) {
    // Kept so that Finish can leave the ending character unread for the caller.
    consumed_.assign(1, c);
    return tok::kEnd;
  }
  const char text[2] = {static_cast<char>(c), '\0'};
  RaiseInputError(119, text);
}

int ExpressionCompiler::ReadQuoted(int quote) {
  const int continuation = source_->Continuation();
  // Continuation handling is off inside the quotes, so its character counts as text. It is
  // restored on both ways out, before the error too, or the source would stay changed for later
  // readers.
  source_->SetContinuation(0);
  std::string text;
  for (;;) {
    const int c = source_->GetChar();
    // Only the same kind of quote closes the string, so "it's" holds an apostrophe. A line end or
    // the end of the source before it raises 102.
    if (c == quote) break;
    if (c < 0 || c == '\n') {
      source_->SetContinuation(continuation);
      source_->UngetChar(c);
      const char q[2] = {static_cast<char>(quote), '\0'};
      RaiseInputError(102, q);
    }
    text.push_back(static_cast<char>(c));
  }
  source_->SetContinuation(continuation);
  text.resize(text::FittedLength(text));
  next_.text = text;
  return tok::kString;
}

int ExpressionCompiler::ReadLabelText() {
  const int continuation = source_->Continuation();
  source_->SetContinuation(0);
  std::string text;
  // kModeOption has no end characters of its own, so literal text needs a list here: abc,def
  // yields abc and leaves the comma unread.
  const char* ends = mode_ == kModeOption ? " \t,)\xA0" : EndCharacters(mode_);
  int c;
  for (;;) {
    c = source_->GetChar();
    if (c < 0 || c == '\n' || c == '\0' || (c <= 0xFF && std::strchr(ends, c))) break;
    text.push_back(static_cast<char>(c));
  }
  source_->UngetChar(c);
  source_->SetContinuation(continuation);
  text.resize(text::FittedLength(text));
  next_.text = text;
  // Makes the next ReadToken return the end without reading, so the character that ended the text
  // stays in the source.
  labelRead_ = true;
  return tok::kString;
}

int ExpressionCompiler::ReadName(int c) {
  source_->UngetChar(c);
  char name[TextSource::kNameLength + 1];
  source_->ReadName(name);
  int n = TextSource::kNameLength;
  while (n > 0 && name[n - 1] == ' ') --n;
  name[n] = '\0';
  std::memcpy(next_.name, name, sizeof next_.name);
  SymbolEntry entry{};
  // An unknown name is no error yet: it becomes a token of its own, and the operator that follows
  // decides whether it is reported.
  if (!LookupSymbol(name, &entry, symbolscope::kNormal) || entry.code == symbolcode::kDeleted)
    return tok::kUndefinedName;
  next_.info = entry.typeId;
  next_.object = entry.object;
  next_.builtIn = entry.builtIn != 0;
  if (entry.code == symbolcode::kFunction && source_->PeekNonBlank() != '(')
    RaiseInputError(107, name);
  // Symbol codes serve directly as tokens, so each code returned here needs a record in the
  // precedence table or Push raises 116.
  return entry.code;
}

// Called after the [ has been read. The cast goes on the stack without reductions, since it
// applies to the operand still to come.
void ExpressionCompiler::ReadCast() {
  const int type = CurrentTypeTable().ParseTypeFrom(*source_);
  // Line ends may stand before the ], but an empty line ends the wait: a
  // string source hands out line ends for ever.
  int c;
  int lineEnds = 0;
  do {
    c = source_->GetChar();
    // Blanks keep the count and a semicolon resets it, so two line ends with only blanks between
    // them stop the loop and raise 110.
    lineEnds = c == '\n' ? lineEnds + 1 : IsBlank(c) ? lineEnds : 0;
  } while ((IsBlank(c) || c == '\n' || c == ';') && lineEnds < 2);
  if (c != ']') {
    source_->UngetChar(c);
    RaiseInputError(110);
  }
  PushPlain(tok::kCast, type);
}

// ---- Tokens in the loop ----------------------------------------------

int ExpressionCompiler::TopClass() const { return RecordOf(operators_.back().token)->tokenClass; }

// Settles what a token means from its neighbour on the stack before the precedence rules see it.
void ExpressionCompiler::HandleToken(int token) {
  switch (token) {
    case tok::kPlus:
    case tok::kMinus:
      // Where no infix operator may stand, the sign is a prefix: in a*-b the minus follows an
      // operator and becomes unary, in a-b it follows an operand and stays infix.
      if (AdjacencyOf(TopClass(), kInfix) != kAllowed)
        token = token == tok::kMinus ? tok::kUnaryMinus : tok::kUnaryPlus;
      break;
    case tok::kDoubleBar:
      // The same two bars open and close a matrix. Where an operand may begin they open one;
      // otherwise they close the last row and then the matrix, in that order, because the row's
      // opener lies above the matrix's.
      if (AdjacencyOf(TopClass(), kOpener) == kAllowed) {
        OpenMatrix();
        return;
      }
      if (matrices_.empty()) RaiseInputError(134, OperatorExpectedHint(token));
      Push(tok::kCloseRow);
      Push(tok::kCloseMatrix);
      return;
    case tok::kBar:
      if (matrices_.empty()) RaiseInputError(134, "");
      // A single bar after an element ends that row before the next opens; in ||1,2|3,4|| it
      // stands between 2 and 3.
      if (AdjacencyOf(TopClass(), kOpener) != kAllowed) Push(tok::kCloseRow);
      Push(tok::kOpenRow);
      return;
    case tok::kOpenParen:
      OpenParenthesis();
      return;
    case tok::kOpenBrace:
    case tok::kCloseBrace:
      OpenOrCloseBrace(token);
      return;
    case tok::kOpenBracket:
      if (AdjacencyOf(TopClass(), kPrefix) == kOperandMisplaced) RaiseInputError(117, "");
      ReadCast();
      return;
    case tok::kAssign:
    case tok::kAddAssign:
    case tok::kSubtractAssign:
    case tok::kMultiplyAssign:
    case tok::kDivideAssign:
      BeforeAssignment(token);
      return;
    default:
      break;
  }
  Push(token);
}

// What stands before the parenthesis decides its meaning: a call, subscripts or plain grouping. In
// the first two cases the top entry is changed in place, so that closing the bracket can reduce
// it.
void ExpressionCompiler::OpenParenthesis() {
  Operator* top = &operators_.back();
  // Followed by a parenthesis, the name stands for the series itself and not for its value at the
  // entry.
  if (top->token == tok::kSeriesAtEntry) top->token = tok::kReferenceThrough;
  if (IsPendingName(top->token)) {
    ReduceTop();
    top = &operators_.back();
  }
  const int t = top->token;
  if (t == tok::kBuiltinName) {
    top->token = tok::kBuiltinCall;
    // The mark is set again here, so the operands from it on are exactly the arguments.
    top->operandMark = static_cast<int>(operands_.size());
    PushPlain(tok::kOpenArguments, 0);
    PushPlain(tok::kArgumentListStart, 0);
    return;
  }
  if (t == tok::kUndefinedName) ReportUndefinedName(top->name);
  if (t == tok::kVariableReference || t == tok::kReferenceThrough || t == tok::kComputedValue) {
    const int type = TopOperand().type;
    const int kind = TypeKind(type);
    if (kind == typekind::kFunction) {
      top->token = tok::kFunctionValueCall;
      top->info = type;
      top->operandMark = static_cast<int>(operands_.size());
      PushPlain(tok::kOpenArguments, 0);
      PushPlain(tok::kArgumentListStart, 0);
      return;
    }
    // Relies on the kinds from kVector to kHash being consecutive numbers.
    if ((kind >= typekind::kVector && kind <= typekind::kHash)) {
      top->token = kind == typekind::kHash   ? tok::kPendingHashSubscript
                   : kind == typekind::kList ? tok::kPendingListSubscript
                                             : tok::kPendingSubscript;
      top->info = type;
      // The container is the operand just below the mark and the subscripts start at it: in X(1,2)
      // with X as operand 0, the mark is 1 and the subscripts are operands 1 and 2.
      top->operandMark = static_cast<int>(operands_.size());
      PushPlain(tok::kOpenSubscripts, 0);
      return;
    }
  }
  Push(tok::kOpenParen);
}

// Not a pure test: it may reduce a number on top and convert it to a series, so that in a formula
// 3{1} is a lag of series 3. It answers whether a series or formula is now the top operand.
bool ExpressionCompiler::LagSeriesOnTop() {
  if (operators_.back().token == tok::kIntegerNumber) {
    ReduceTop();
    PushPlain(tok::kComputedValue, typeid_::kInteger);
  }
  const int t = operators_.back().token;
  if (t != tok::kVariableReference && t != tok::kReferenceThrough && t != tok::kComputedValue)
    return false;
  if (TopOperand().type == typeid_::kInteger) {
    // A number before a lag names a series.
    if (operators_.back().token != tok::kComputedValue) ReduceTop(), PushPlain(tok::kComputedValue, 0);
    CoerceOperand(static_cast<int>(operands_.size()) - 1, typeid_::kSeriesReal);
  }
  const int kind = TypeKind(TopOperand().type);
  return kind == typekind::kSeries || kind == typekind::kFrml;
}

// In a formula a brace after a series opens a lag, handled as a subscript. Elsewhere a brace is
// either the whole value or the end of the expression.
void ExpressionCompiler::OpenOrCloseBrace(int token) {
  Operator* top = &operators_.back();
  if (formula_ && token == tok::kOpenBrace) {
    if (top->token == tok::kSeriesAtEntry) top->token = tok::kReferenceThrough;
    if (IsPendingName(top->token)) ReduceTop();
    if (LagSeriesOnTop()) {
      top = &operators_.back();
      top->token = tok::kPendingSubscript;
      top->info = TopOperand().type;
      top->operandMark = static_cast<int>(operands_.size());
      PushPlain(tok::kOpenBrace, 0);
      PushPlain(tok::kLagBracket, typeid_::kInteger);
      // Becomes word 3 of the block, which ReadsEntry reports: a lag is taken relative to the
      // current entry.
      entryFlag_ = 1;
      return;
    }
    Push(token);
    return;
  }
  if (formula_ && token == tok::kCloseBrace) {
    Push(token);
    return;
  }
  // An operand just read may still wait on the operator stack while operands_ is empty, so the
  // top's class is tested as well.
  if (operands_.empty() && TopClass() != kOperand && TopClass() != kUndefined) {
    // A brace alone stands for a marker number.
    source_->UngetChar(' ');
    next_ = Operator{};
    next_.info = token == tok::kOpenBrace ? -32763 : -32764;
    Push(tok::kIntegerNumber);
    return;
  }
  // Finish returns the brace to the source for the caller. Inside an open bracket the end token
  // raises 120 instead.
  consumed_.assign(1, token == tok::kOpenBrace ? '{' : '}');
  Push(tok::kEnd);
}

// && and || of other languages read here as a frozen value (&) and an
// in-line matrix's bars (||), where an operator was expected.
std::string ExpressionCompiler::OperatorExpectedHint(int token) const {
  const bool doubleAmpersand = token == tok::kAmpersand && source_ && source_->PeekChar() == '&';
  if (!doubleAmpersand && token != tok::kDoubleBar) return {};
  return "; && and || are written .AND. and .OR. here";
}

// An item of a list that blanks end (DISPLAY x != 3.0) begins with an
// infix operator: the blank before it ended the item it belongs to.
std::string ExpressionCompiler::OperandExpectedHint(int tokenClass) const {
  const bool blankEnds = mode_ == kModeBlankEnds || mode_ == kModeListItem || mode_ == kModeCommaOrBlank ||
                         mode_ == kModeShiftEnds;
  const int top = operators_.back().token;
  // Only the entries laid by Start may be on the stack; further into an expression the advice
  // about blanks would not fit.
  const bool atStart = operands_.empty() && (top == tok::kStart || top == tok::kElementWrapper || IsWrapper(top));
  if (!blankEnds || tokenClass != kInfix || !atStart) return {};
  // The example is written with the operator as typed.
  const std::string op(consumed_.begin(), consumed_.end());
  if (op.empty()) return {};
  return "; a blank ends each item here, so this one begins with the operator " + op +
         ": write an expression without blanks, as x" + op + "3.0" + (op == "!=" ? " or x<>3.0" : "") + ", not x " +
         op + " 3.0";
}

// An item of a list that blanks end (DISPLAY (a + b)) ended at a blank
// inside its brackets.
std::string ExpressionCompiler::BlankInsideBracketHint(int token) const {
  const bool atBlank = token == tok::kEnd && consumed_.size() == 1 && (consumed_[0] == ' ' || consumed_[0] == '\t');
  if (!atBlank || !BlankEnds()) return {};
  return "; a blank ends each item here, also inside brackets: write the expression without blanks, as (a+b), "
         "not (a + b)";
}

// The core of the parser. While the top entry binds tighter than the new token it is reduced;
// equal precedence means a bracket meets its partner; a looser top lets the token be pushed. In
// a+b*c the * goes above the +, and the end token then reduces * before +. Returns true only when
// the end token reaches kStart.
bool ExpressionCompiler::Push(int token) {
  const PrecedenceRecord* rec = RecordOf(token);
  if (!rec) RaiseInputError(116, "");
  const Operator& top = operators_.back();
  // This token comes right after kCloseRow, which has removed the row and pushed nothing, so the
  // top is the matrix opener and there is no operand for the adjacency check to find.
  if (token != tok::kCloseMatrix) {
    switch (AdjacencyOf(TopClass(), rec->tokenClass)) {
      case kOperatorMisplaced: RaiseInputError(116, OperandExpectedHint(rec->tokenClass));
      case kOperandMisplaced: RaiseInputError(117, OperatorExpectedHint(token));
      case kReportName: ReportUndefinedName(top.name);
      default: break;
    }
  }
  // A prefix operator right after another one (a cast, a sign) is its
  // operand's start: nothing below may be reduced yet.
  const bool prefixOnPrefix = rec->tokenClass == kPrefix && TopClass() == kPrefix;
  while (!prefixOnPrefix) {
    Operator& t = operators_.back();
    const int depth = static_cast<int>(operators_.size());
    if (t.token == tok::kAfterElementTarget) {
      // Nothing but the end of the expression may follow an element target.
      if (token != tok::kEnd) RaiseInputError(130);
      operators_.pop_back();
      continue;
    }
    // A comma is never pushed in these cases: it acts on whichever entry the reductions have
    // brought to the top.
    if (token == tok::kComma) {
      if (t.token == tok::kTargetWrapper) {
        // The part before the comma is computed and dropped; the next
        // part is the target's value.
        if (static_cast<int>(operands_.size()) <= t.operandMark) RaiseInputError(116, "");
        operands_.resize(t.operandMark);
        Emit(op::kPop);
        return false;
      }
      // Depth 2 means that only kStart lies below the wrapper, so the comma is outside all
      // brackets.
      if ((t.token == tok::kValueWrapper || t.token == tok::kValueWrapper + 4 ||
           t.token == tok::kValueWrapper + 7) &&
          depth == 2 && static_cast<int>(operands_.size()) > t.operandMark) {
        // Comma-joined parts run in order; only the last value stays.
        Emit(op::kDropAll);
        operands_.resize(t.operandMark);
        return false;
      }
      // The part before the comma stays on the operand stack, where the mark of the call or
      // subscript below will find it.
      if (t.token == tok::kOpenArguments || t.token == tok::kOpenSubscripts) return false;
      if (t.token == tok::kOpenRow) {
        AddMatrixElement();
        return false;
      }
    }
    // (S) keeps the token of S in place of the parenthesis instead of a computed value, so a ( or
    // { after it can still turn it into kReferenceThrough.
    if (token == tok::kCloseParen && t.token == tok::kSeriesAtEntry && depth >= 2 &&
        operators_[depth - 2].token == tok::kOpenParen) {
      operators_[depth - 2] = t;
      operators_.pop_back();
      return false;
    }
    const int d = rec->input - RecordOf(t.token)->stack;
    if (d > 0) break;
    if (d < 0) {
      ReduceTop();
      continue;
    }
    // Each closer is numbered one above its opener, and kEnd one above kStart; a closing
    // parenthesis also ends arguments and subscripts. Renumbering the tokens would break this
    // match.
    const bool matches = token == t.token + 1 ||
                         (token == tok::kCloseParen &&
                          (t.token == tok::kOpenArguments || t.token == tok::kOpenSubscripts));
    if (!matches) {
      // With kStart on top there is no opener left, as in a), which raises 121; otherwise an
      // opener lacks its closer, as in (a, which raises 120.
      if (t.token == tok::kStart) RaiseInputError(121, CloserText(token));
      RaiseInputError(120, CloserWanted(t.token) + BlankInsideBracketHint(token));
    }
    if (t.token == tok::kStart) {
      done_ = true;
      return true;
    }
    // Copied first, since t refers to the entry that is about to be popped.
    const int opener = t.token;
    operators_.pop_back();
    if (opener == tok::kOpenRow) CloseMatrixRow();
    if (opener == tok::kOpenMatrix) {
      CloseMatrix();
      PushPlain(tok::kComputedValue, TopOperand().type);
      return false;
    }
    // With the bracket gone, the call or subscript that opened it is on top and now has all its
    // operands, so it is reduced at once.
    const int below = operators_.back().token;
    if (below == tok::kPendingSubscript || below == tok::kPendingHashSubscript ||
        below == tok::kPendingListSubscript || below == tok::kBuiltinCall ||
        below == tok::kFunctionValueCall) {
      ReduceTop();
    } else if (token == tok::kCloseParen) {
      // The grouped value is already an operand; this entry makes an operator after the
      // parenthesis legal.
      PushPlain(tok::kComputedValue, TopOperand().type);
    }
    return false;
  }
  Operator& t = operators_.back();
  // Both colons of a:b:c share one entry, changed in place, so a single reduction sees all three
  // parts. A third colon raises 118.
  if (token == tok::kFirstColon && t.token == tok::kFirstColon) {
    t.token = tok::kSecondColon;
    return false;
  }
  if (token == tok::kFirstColon && t.token == tok::kSecondColon) RaiseInputError(118);
  // Runs after the reductions, so the mark counts the finished left side: in a+b, a has become
  // operand 0, the + gets mark 1 and b becomes operand 1. Names and constants are pushed here too
  // and wait for the next token, which may change their meaning.
  PushPlain(token, next_.info);
  Operator& pushed = operators_.back();
  pushed.real = next_.real;
  pushed.text = next_.text;
  pushed.object = next_.object;
  pushed.builtIn = next_.builtIn;
  std::memcpy(pushed.name, next_.name, sizeof pushed.name);
  return false;
}
