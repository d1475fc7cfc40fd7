/*
 * Turns the first word of a statement into a row of the instruction table. The word is read from
 * the current source, passed through the aliases and looked up by its three-byte key; END and RET
 * then get their final code from the compile mode and the text that follows. The outcome goes into
 * the shared interpreter state, and a count per row is kept, which a caller can take back once
 * when the statement is to be read again.
 */
#include "language/statements/instruction_recognizer.h"

#include <cstring>
#include <string>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/char_source_classes.h"
#include "core/text/format.h"
#include "language/statements/foreign_words.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/typed_word.h"
#include "language/values/symbol_context.h"

namespace {

// Indexed by code minus one; declarations refuse codes above kMaxInstructionCode, so each row has
// a slot.
long recognizedCounts[kMaxInstructionCode];
int lastRecognized = -1;  // the index the last statement was counted under

// END and RET name several rows: END of a block, END(RESET),
// END(SYSTEM); RET inside compiled code or the executable return.
int ResolveEndOrReturn(TextSource& source, int code) {
  const bool compiling = Symbols().mode == interpmode::kCompiling;
  // RET is settled by the mode alone and reads nothing more from the source.
  if (code == kCodeReturnCompiled) return compiling ? kCodeReturnCompiled : kCodeReturn;
  const int c = source.GetChar();
  source.UngetChar(c);
  if (c != '(') {
    if (compiling) return kCodeEndBlock;
    RaiseError(121, "END or }");
  }
  source.GetChar();
  if (!charclass::IsLetterOrDigit(source.PeekChar())) RaiseInputError(206);
  char word[4] = {};
  const std::string typed = ReadWordKeepingText(source, word);
  if (std::strcmp(word, "SYS") == 0) {
    code = kCodeEndSystem;
  } else if (std::strcmp(word, "RES") == 0) {
    code = kCodeResetSession;
  } else {
    RaiseInputError(203, typed, "; END takes (RESET) or (SYSTEM)");
  }
  // The closing parenthesis and the rest of the statement are ignored.
  source.SkipLine(1);
  // Puts a line end back, so the next read meets the end of the statement.
  source.UngetChar('\n');
  return code;
}

// Replaces an alias by its key and pushes its text back; at most one
// alias applies. Whether one did.
bool ApplyInstructionAlias(TextSource& source, char* word) {
  const InstructionAlias* aliases = InstructionAliasTable();
  for (int i = 0; i < InstructionAliasCount(); ++i) {
    if (std::memcmp(aliases[i].word, word, 3) != 0) continue;
    std::memset(word, 0, 4);
    // Three bytes are copied over a cleared word, so the fourth stays NUL.
    std::memcpy(word, aliases[i].replacement, 3);
    source.UngetString(aliases[i].pushBack);
    return true;
  }
  return false;
}

}  // namespace

InstructionDef ReadInstructionName() {
  InterpreterState& state = Interpreter();
  TextSource& source = *state.currentSource;
  char word[4] = {};
  std::string typed;
  source.PeekPunctuation();
  const int c = source.PeekChar();
  if (charclass::IsLetterOrDigit(c)) {
    typed = ReadWordKeepingText(source, word);
  } else if (c == '?' || c == '@' || c == '{' || c == '}') {
    source.GetChar();
    word[0] = static_cast<char>(c);
    // Lookups compare three bytes, here the sign, a blank and a NUL; an alias or key for a sign
    // must be spelled that way.
    word[1] = ' ';
  } else {
    // # begins a comment in other packages; here a supplementary card.
    RaiseInputError(302, c == '#' ? "; a comment line begins with * (a line that begins with # is the supplementary "
                                    "card of the instruction before it)"
                                  : "");
  }
  const bool aliased = ApplyInstructionAlias(source, word);
  int index = FindInstructionKey(word);
  const ForeignInstructionWord* foreign = FindForeignInstructionWord(typed);
  if (index < 0) {
    NoteForeignInstructionWord(typed, nullptr, 0, aliased, source);
    RaiseInputError(301, typed, foreign ? ForeignInstructionHint(*foreign) : NearestInstructionsHint(typed));
  }
  int code = index + 1;
  NoteForeignInstructionWord(typed, foreign, code, aliased, source);
  // Set before END or RET is resolved, which can raise an error; the word stays as looked up even
  // when the code changes below.
  state.currentInstructionCode = code;
  std::memcpy(state.currentInstructionWord, word, 4);
  if (code == kCodeReturnCompiled || code == kCodeEndBlock) {
    code = ResolveEndOrReturn(source, code);
    // Keeps the index one below the code, so the count and the returned row belong to the resolved
    // instruction.
    index = code - 1;
  }
  state.currentInstructionCode = code;
  state.currentInstructionIndex = index;
  ++recognizedCounts[index];
  lastRecognized = index;
  return InstructionTable()[index];
}

void CountStatementReadAgain() {
  if (lastRecognized >= 0) --recognizedCounts[lastRecognized];
  // A second call before another statement is recognized then subtracts nothing.
  lastRecognized = -1;
}

void DumpInstructionCounts() {
  const InstructionDef* table = InstructionTable();
  for (int i = 0; i < InstructionCount(); ++i) PrintOutput("%s,%ld\n", table[i].key, recognizedCounts[i]);
}
