/*
 * Turns control statements into code words in the current CompilerStatus, one statement at a time.
 * CompileControlStatement picks the statement compiler by code; the compilers that open a block
 * push a BlockRecord whose value1 and value2 keep word positions for the closing step. A forward
 * jump is emitted before its target is known, and its operand word is filled in once the position
 * is reached. CompileEnd closes the kinds that take an END, while FinishBlockBody writes the
 * closing words of WHILE, UNTIL, CHOICE, IF and ELSE. Text comes from the interpreter's current
 * source, and a semicolon pushed back into it makes the rest of a line count as a new statement.
 */
#include "language/statements/control_statements.h"
#include "core/app/start_up_code.h"

#include <strings.h>

#include <cstring>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "language/compiler/code_words.h"
#include "language/compiler/compile_loop.h"
#include "language/compiler/compiler_status.h"
#include "language/expressions/expression_compiler.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/statement_end.h"
#include "language/values/type_key.h"

namespace {

TextSource& ControlStatementsSource() { return *Interpreter().currentSource; }
CompilerStatus& ControlStatementsCompiler() { return *CurrentCompiler(); }

// A condition, ended by an opening brace or a semicolon; a brace on the
// same line is read as a statement of its own, the body.
void CompileCondition(const char* syntax) {
  RequireOperands(syntax);
  {
    // The scope object lives only for this inner block, so it is gone before the source is peeked
    // for the brace.
    const ConditionScope condition;
    CompileBlock(typeid_::kReal, kModeBeforeBrace);
  }
  TextSource& source = ControlStatementsSource();
  if (source.PeekNonBlank() == '{') source.UngetChar(';');
}

// The loop head is taken before the expression word, so every pass evaluates the condition again.
// With head 10 and a condition block of 4 words, the jump stands at 15, its operand at 16 and the
// body starts at 17; the record keeps 10 for the jump back and 16 for the exit.
void CompileWhile() {
  CompilerStatus& status = ControlStatementsCompiler();
  const std::int32_t head = status.Position();
  status.EmitWords({codeword::kExpression});
  CompileCondition("WHILE condition");
  status.EmitWords({codeword::kJumpIfZero, 0});
  status.PushBlock(block::kWhile, block::kIsLoop, head, status.Position() - 1);
}

void CompileUntil() {
  CompilerStatus& status = ControlStatementsCompiler();
  // The first pass must skip the test, so this jump leads over the condition straight to the body.
  // FinishBlockBody later jumps back to head, where the condition is evaluated and a nonzero
  // result leaves the loop.
  status.EmitWords({codeword::kJump, 0});
  const std::int32_t jumpWord = status.Position() - 1;
  const std::int32_t head = status.Position();
  status.EmitWords({codeword::kExpression});
  CompileCondition("UNTIL condition");
  status.EmitWords({codeword::kJumpUnlessZero, 0});
  status.Word(jumpWord) = status.Position();
  status.PushBlock(block::kUntil, block::kIsLoop, head, status.Position() - 1);
}

void CompileIf() {
  CompilerStatus& status = ControlStatementsCompiler();
  std::int32_t chain = 0;
  // ELSE IF: the new IF takes the place of the ELSE and its exit chain.
  if (status.depth >= 0 && status.Innermost().kind == block::kElse) {
    // The exit chain moves to the new IF before the ELSE record is dropped by lowering depth. No
    // closing words are written for that ELSE; the jumps in its chain are filled when the last
    // branch finishes. An IF inside a BEGIN block finds kBegin innermost and starts a chain of its
    // own.
    chain = status.Innermost().value2;
    --status.depth;
  }
  status.EmitWords({codeword::kExpression});
  CompileCondition("IF condition");
  status.EmitWords({codeword::kJumpIfZero, 0});
  status.PushBlock(block::kIf, 0, status.Position() - 1, chain);
}

void CompileElse() {
  CompilerStatus& status = ControlStatementsCompiler();
  if (status.depth < 0 || status.Innermost().kind != block::kIf) RaiseInputError(1004);
  BlockRecord& b = status.Innermost();
  // The operand of this exit jump temporarily holds the position of the previous exit jump's
  // operand, 0 for the first one. That links all exits of an IF, ELSE IF, ELSE sequence without a
  // separate list.
  status.EmitWords({codeword::kJump, b.value2});
  // The false jump of the IF lands here, behind the exit jump, which is where the ELSE branch
  // begins. The exit jump must therefore be emitted first.
  status.Word(b.value1) = status.Position();
  b.kind = block::kElse;
  // Zero tells FinishBlockBody that no false jump is left to fill.
  b.value1 = 0;
  b.value2 = status.Position() - 1;
  b.justOpened = 1;
  // Ends the ELSE at this point, so an IF behind it on the line is compiled as a statement and
  // finds the kElse record innermost.
  ControlStatementsSource().UngetChar(';');
}

// LOOP takes no count or index: what other packages write after it
// (loop i=1..3) would leave a loop without end. A brace on its line is
// its body's, as it always was.
void CompileLoopStatement() {
  CompilerStatus& status = ControlStatementsCompiler();
  TextSource& source = ControlStatementsSource();
  const int c = source.PeekNonBlank();
  if (!EndsStatement(c) && c != '{') {
    // gretl's loop foreach i a b c runs over a list.
    char word[8] = {};
    source.PeekWord(7, word);
    RaiseInputError(2120, strcasecmp(word, "FOREACH") == 0
                              ? "a loop over a list is DOFOR i = a b c ... END DOFOR"
                              : "a counted loop is DO i = 1,3 ... END DO, and DOFOR i = a b c ... END DOFOR runs over a list");
  }
  // LOOP emits no words of its own. Its value2 of 0 means that there is no exit operand to fill,
  // which CompileEnd has to respect.
  status.PushBlock(block::kLoop, block::kIsLoop | block::kNeedsEnd, status.Position(), 0);
}

void CompileLoopJump(const char* name) {
  if (!ControlStatementsCompiler().InsideLoop()) RaiseInputError(1007);
  CompileJumpToLabel(name);
}

void CompileBranch() {
  RequireOperands("BRANCH label");
  TextSource& source = ControlStatementsSource();
  // The label is read in upper case whatever the source's setting was, and the setting is then put
  // back for the text that follows.
  const int upperCase = source.UpperCase();
  source.SetUpperCase(1);
  char name[kLabelLength + 1];
  source.PeekNonBlank();
  source.ReadName(name);
  source.SetUpperCase(upperCase);
  CompileJumpToLabel(name);
}

void CompileEnd(bool brace) {
  TextSource& source = ControlStatementsSource();
  if (brace) {
    source.UngetChar(';');
  } else {
    // Words after END on its statement are skipped unread, so they are not checked against the
    // kind of block being closed.
    source.SkipStatement();
  }
  CompilerStatus& status = ControlStatementsCompiler();
  BlockRecord& b = status.Innermost();
  switch (b.kind) {
    case block::kProcedure:
    case block::kFunction:
      FinishProcedureUnit();
      break;
    case block::kBegin:
      break;
    case block::kDo:
    case block::kDoFor:
    case block::kLoop:
    case block::kFinish:
      // Jumps back to value1: the loop's head, or for kFinish the stop word that OpenFindBody
      // emitted.
      status.EmitWords({codeword::kJump, b.value1});
      [[fallthrough]];
    case block::kMenu:
      // Fills the exit operand with the position after the block. LOOP is left out because its
      // value2 is 0, and filling it would overwrite word 0 of the compilation.
      if (b.kind != block::kLoop) status.Word(b.value2) = status.Position();
      b.value2 = b.kind == block::kDoFor ? b.value2 - 1 : status.Position();
      break;
    default:
      // WHILE, UNTIL, IF, ELSE and CHOICE have no case above, so an END that meets one of them
      // innermost raises this error.
      RaiseInputError(1001);
  }
  CloseBlock();
}

}  // namespace

void OpenFindBody() {
  CompilerStatus& status = ControlStatementsCompiler();
  status.EmitWords({codeword::kJump, 0});
  // Opened at position 50, the jump stands at 50, its operand at 51, the stop word at 52 and the
  // body starts at 53. The record keeps 52 as the target of END's jump and 51 as the operand that
  // END fills.
  const std::int32_t skip = status.Position() - 1;
  status.EmitWords({codeword::kReturn});
  status.PushBlock(block::kFinish, block::kNeedsEnd, skip + 1, skip);
}

void RequireOperands(const char* syntax) {
  if (EndsStatement(ControlStatementsSource().PeekNonBlank())) RaiseInputError(303, syntax);
}

// The returned reference points into the shared expression compiler, so use the words before
// compiling another expression, as CompileBlock does.
const std::vector<std::int32_t>& CompileExpressionHere(int typeId, int mode) {
  ExpressionCompiler& compiler = TheExpressionCompiler();
  TextSource& source = ControlStatementsSource();
  const int upperCase = source.UpperCase();
  source.SetUpperCase(0);
  compiler.CompileExpression(typeId, mode, &source);
  source.SetUpperCase(upperCase);
  return compiler.Words();
}

void CompileBlock(int typeId, int mode) { ControlStatementsCompiler().EmitBlock(CompileExpressionHere(typeId, mode)); }

void ExpectChar(int ch, const char* syntax) {
  TextSource& source = ControlStatementsSource();
  if (source.PeekNonBlank() != ch) RaiseInputError(303, syntax);
  source.GetChar();
}

void FinishBlockBody(BlockRecord& b) {
  CompilerStatus& status = ControlStatementsCompiler();
  switch (b.kind) {
    case block::kWhile:
    case block::kUntil:
      status.EmitWords({codeword::kJump, b.value1});
      status.Word(b.value2) = status.Position();
      // The operand position is no longer needed once filled; from here value2 holds the first
      // position after the loop.
      b.value2 = status.Position();
      break;
    case block::kChoice:
      status.EmitWords({codeword::kJump, b.value2});
      break;
    case block::kIf:
    case block::kElse: {
      std::int32_t link = b.value2;
      while (link != 0) {
        // The link must be read before the word is overwritten with the exit position. With exit
        // operands at 20 and 40, word 40 holds 20 and word 20 holds 0: both get the current
        // position, then the walk stops. Zero can end the chain because an operand always follows
        // its opcode.
        const std::int32_t next = status.Word(link);
        status.Word(link) = status.Position();
        link = next;
      }
      // Only an IF without ELSE still has its false jump open; it lands after the body.
      if (b.value1 != 0) status.Word(b.value1) = status.Position();
      break;
    }
    default:
      break;
  }
}

void CompileItemLine(int opcode, int typeId) {
  CompilerStatus& status = ControlStatementsCompiler();
  TextSource& source = ControlStatementsSource();
  const std::int32_t start = status.Position();
  // Length and count are unknown until the line has been read, so both start as 0 and are filled
  // in at the end through the saved start.
  status.EmitWords({opcode, 0, 0});
  std::int32_t count = 0;
  for (;;) {
    const int c = source.PeekNonBlank();
    if (EndsStatement(c)) break;
    if (c == '/') {
      source.GetChar();
      // An omitted item is a single zero word in the place of an expression block. The line "a * /
      // b" thus gives 1 + 1 + 2 + 1 = 5 items, three of them zero words.
      status.EmitWords({0, 0});
      count += 2;
      continue;
    }
    if (c == '*') {
      source.GetChar();
      status.EmitWords({0});
      ++count;
      continue;
    }
    CompileBlock(typeId, kModeBlankEnds);
    ++count;
  }
  // The length includes the three leading words, so a line without items has length 3 and count 0.
  status.Word(start + 1) = status.Position() - start;
  status.Word(start + 2) = count;
}

namespace {

// Codes 1 to 22: compiled by their statement compilers, never dispatched.
constexpr InstructionDeclaration kControlStatements[] = {
    {kCodeProcedure, "PROCEDURE", {}, {}, {}},
    {kCodeFunction, "FUNCTION", {}, {}, {}},
    {kCodeBegin, "BEGIN", {}, {}, {}},
    {kCodeMenu, "MENU", {}, {}, {}},
    {kCodeDo, "DO", {}, {}, {}},
    {kCodeDofor, "DOFOR", {}, {}, {}},
    {kCodeLoop, "LOOP", {}, {}, {}},
    {kCodeWhile, "WHILE", {}, {}, {}},
    {kCodeUntil, "UNTIL", {}, {}, {}},
    {kCodeIf, "IF", {}, {}, {}},
    {kCodeElse, "ELSE", {}, {}, {}},
    {kCodeChoice, "CHOICE", {}, {}, {}},
    {kCodeBranch, "BRANCH", {}, {}, {}},
    {kCodeNext, "NEXT", {}, {}, {}},
    {kCodeBreak, "BREAK", {}, {}, {}},
    {kCodeReturnCompiled, "RETURN", {}, {}, {}},
    {kCodeExit, "EXIT", {}, {}, {}},
    {kCodeEndBlock, "END", {}, {}, {}},
    {kCodeCards, "CARDS", {}, {}, {}},
    {kCodeOption, "OPTION", {}, {}, {}},
    {kCodeFix, "FIX", {}, {}, {}},
    {kCodeNothing, "NOTHING", {}, {}, {}},
};

}  // namespace

ZOLT_START_UP_CODE void DeclareControlStatements() {
  for (const InstructionDeclaration& d : kControlStatements) DeclareProgramInstruction(d);
}

void CompileControlStatement(int code, bool brace) {
  CompilerStatus& status = ControlStatementsCompiler();
  switch (code) {
    case kCodeProcedure:
      CompileProcedureHeader();
      return;
    case kCodeFunction:
      CompileFunctionHeader();
      return;
    case kCodeOption:
      CompileOptionStatement();
      return;
    case kCodeFix:
      CompileFix();
      return;
    case kCodeBegin:
      status.PushBlock(block::kBegin, block::kNeedsEnd, 0, 0);
      // BEGIN emits no words, and its statement is taken out of the count.
      --status.statementCount;
      return;
    case kCodeLoop:
      CompileLoopStatement();
      return;
    case kCodeMenu:
      CompileMenu();
      return;
    case kCodeChoice:
      CompileChoice();
      return;
    case kCodeDo:
      CompileDo();
      return;
    case kCodeDofor:
      CompileDoFor();
      return;
    case kCodeWhile:
      CompileWhile();
      return;
    case kCodeUntil:
      CompileUntil();
      return;
    case kCodeIf:
      CompileIf();
      return;
    case kCodeElse:
      CompileElse();
      return;
    case kCodeBranch:
      CompileBranch();
      return;
    case kCodeNext:
      CompileLoopJump(kNextLabel);
      return;
    case kCodeBreak:
      CompileLoopJump(kBreakLabel);
      return;
    case kCodeReturnCompiled:
      status.EmitWords({codeword::kEndOfUnit});
      return;
    case kCodeExit:
    case kCodeNothing:
      // EXIT and NOTHING add no words.
      return;
    case kCodeEndBlock:
      CompileEnd(brace);
      return;
    case kCodeCards:
      CompileItemLine(codeword::kCardsLine, typeid_::kAny);
      return;
    default:
      ControlStatementsSource().SkipStatement();
      RaiseInstructionNotAvailable(code);
  }
}
