#include "language/compiler/compile_loop.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/char_source_classes.h"
#include "core/text/char_source_number.h"
#include "core/text/format.h"
#include "language/compiler/code_words.h"
#include "language/compiler/compile_call.h"
#include "language/compiler/compiler_status.h"
#include "language/compiler/procedure_unit.h"
#include "language/compiler/unit_layout.h"
#include "language/executor/compiled_source.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/undefined_name_note.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/debugging.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/procedure_files.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/control_statements.h"
#include "language/statements/foreign_words.h"
#include "language/statements/instruction_codes.h"
#include "language/statements/instruction_recognizer.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_field.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/parameter_field.h"
#include "language/statements/statement_end.h"
#include "language/values/declared_type_ids.h"
#include "language/values/symbol_context.h"
#include "language/values/symbols.h"

namespace {

constexpr int kCodeLastStarting = kCodeIf;
constexpr int kCodeLastOutside = kCodeReturnCompiled;

// DEC.., LOC.., TYP.. and DIM..: handled while compiling.
bool IsCompileTimeDeclaration(int code) { return code >= kCodeDeclare && code <= kCodeDimension; }

TextSource& Source() { return *Interpreter().currentSource; }

CompilerStatus& Compiler() { return *CurrentCompiler(); }

// The line of the input being read: after a newline has been read, the
// line it ended.
int CurrentInputLine() {
  EUnitSource* entry = CurrentUnitEntry();
  if (!entry) return 0;
  const UNIT* unit = entry->Unit()->IoUnit();
  return unit->lineStart && unit->lineNumber > 1 ? unit->lineNumber - 1 : unit->lineNumber;
}

void FillSourcePosition(CompilerStatus& status) {
  EUnitSource* entry = CurrentUnitEntry();
  if (!entry) return;
  UNIT* unit = entry->Unit()->IoUnit();
  if (unit->Mode() & unitmode::kInUse) {
    status.sourcePosition[0] = 0;
    status.sourcePosition[65] = static_cast<std::int32_t>(unit->linePosition);
    status.sourcePosition[67] = unit->lineNumber;
    return;
  }
  status.sourcePosition[0] = 1;
  const std::string& file = entry->FileName();
  const std::size_t n = std::min<std::size_t>(file.size(), 64 * 4 - 1);
  std::memcpy(&status.sourcePosition[1], file.data(), n);
  status.sourcePosition[66] = unit->lineNumber;
}

void ReadLabel(CompilerStatus& status) {
  TextSource& source = Source();
  // A label alone on its line before another label marks the same place.
  if (status.pendingLabel) {
    status.pendingLabel = false;
    DefineLabel(status.labelName, status.Position());
  }
  source.GetChar();
  char name[kLabelLength + 1];
  source.ReadName(name);
  if (FindLabel(name) >= 0) RaiseInputError(1009, TrimmedName(name));
  std::memcpy(status.labelName, name, sizeof name);
  status.pendingLabel = true;
}

// [kNumberLine][length][count] and each number on the line as two words.
void CompileNumericDataLine(CompilerStatus& status) {
  TextSource& source = Source();
  const std::int32_t start = status.Position();
  status.EmitWords({codeword::kNumberLine, 0, 0});
  std::int32_t count = 0;
  for (;;) {
    int c = source.PeekNonBlank();
    if (c == ',') {
      source.GetChar();
      continue;
    }
    if (EndsStatement(c)) break;
    double real = 0;
    std::int32_t integer = 0;
    ReadNumber(source, real, integer, 1);
    std::int32_t words[2];
    std::memcpy(words, &real, sizeof real);
    status.EmitWords({words[0], words[1]});
    ++count;
  }
  status.Word(start + 1) = status.Position() - start;
  status.Word(start + 2) = count;
}

// Appends the rest of the statement as text for a handler that reads its
// own parameter field: [length][the text padded to whole words].
void CompileRestOfStatement(CompilerStatus& status) {
  std::vector<std::int32_t> words;
  AppendRestText(words, TakeRestOfStatement(Source()));
  status.EmitBlock(words);
}

void CompileStatement(CompilerStatus& status) {
  TextSource& source = Source();
  const int upperCase = source.UpperCase();
  source.SetUpperCase(1);
  const int first = source.PeekNonBlank();
  const InstructionDef def = ReadInstructionName();
  // Only the instruction's name is read upper-cased: quoted text in the
  // rest keeps its case, as it does outside blocks.
  source.SetUpperCase(upperCase);
  const int code = Interpreter().currentInstructionCode;
  if (code == kCodeExecute && !ResolveCompiledCall(status)) return;
  CloseFinishedBlocks(code);
  if (status.pendingLabel) {
    status.pendingLabel = false;
    DefineLabel(status.labelName, status.Position());
  }
  if (code <= kLastControlCode) {
    // A brace is a statement of its own: what follows it on the line is
    // the next statement.
    const bool brace = first == '{' || first == '}';
    CompileControlStatement(code, brace);
    if (brace && code != kCodeEndBlock) {
      source.UngetChar(';');
    } else if (Symbols().mode == interpmode::kCompiling) {
      source.SkipStatement();
    }
  } else if (IsCompileTimeDeclaration(code)) {
    // Declarations take effect now and leave no instruction behind.
    --status.statementCount;
    Dispatch();
    source.SkipStatement();
  } else if (code == kCodeCompute) {
    // The assignment is an expression evaluated for its effect.
    status.EmitWords({codeword::kExpression});
    TheExpressionCompiler().CompileExpression(typeid_::kAny, kModeLineEnds, &source);
    status.EmitBlock(TheExpressionCompiler().Words());
    source.SkipStatement();
  } else {
    if (!HandlerAvailable(code)) {
      source.SkipStatement();
      RaiseInstructionNotAvailable(code);
    }
    status.EmitWords({code});
    ParseOptionField(def.optionCount, OptionDescriptorStream() + def.firstOption, kOptionsCompile);
    int handlerReadsRest = 0;
    ParseParameterField(def.paramCount, ParameterTypeTable() + def.firstParam, handlerReadsRest);
    if (handlerReadsRest) {
      if (const RestCompiler compile = RestCompilerOf(code)) {
        std::vector<std::int32_t> words;
        compile(words);
        status.code.PushInt(static_cast<std::int32_t>(words.size()));
        status.code.AppendInts(words.data(), static_cast<long>(words.size()));
      } else {
        CompileRestOfStatement(status);
      }
    }
    if (code == kCodeFind) OpenFindBody();
    source.SkipStatement();
    ReportUnappliedOptions();
  }
  ReportDueForeignInstructionWord();
  source.SetUpperCase(upperCase);
}

// What the debugging switches show of the statement just compiled: the
// global names it used, then the words it added, "%8lx" ten to a line.
void PrintStatementDebugging(CompilerStatus& status) {
  PrintGlobalUseTrace();
  if (!Debugging().compiledWords) return;
  int column = 0;
  for (std::int32_t at = status.statementStart; at < status.Position(); ++at) {
    PrintOutput("%8lx", status.Word(at));
    if (++column == 10) {
      PrintOutput("\n");
      column = 0;
    }
  }
  if (column > 0) PrintOutput("\n");
}

// The unit is complete: its words after the statements, then handed to
// the enclosing compilation, the symbol or the source stack.
void CompleteUnit(CompilerStatus& status) {
  for (const ForwardJump& jump : status.forwardJumps)
    if (!jump.resolved) RaiseInputError(1008, TrimmedName(jump.name));
  const bool definition = status.outerKind == block::kProcedure || status.outerKind == block::kFunction;
  if (!definition) {
    // Nothing besides the closing END: execution starts at the end opcode.
    if (status.statementCount == 0) status.firstStatement = status.Position();
    status.EmitWords({codeword::kEndOfUnit});
  }
  // The statement that closed the unit: its words go with the unit.
  PrintStatementDebugging(status);
  std::vector<std::int32_t> unit = FinishUnitLayout(status);
  CompilerStatus* enclosing = status.enclosing;
  const int firstLine = status.firstLine;
  char name[kLabelLength + 1];
  std::memcpy(name, status.unitName, sizeof name);
  // The local table goes with the unit: names in its instructions are
  // looked up again when they run.
  EHashTable* locals = status.localSymbols;
  status.localSymbols = nullptr;
  if (definition) status.unit->Install(unit, locals, firstLine);
  SetCurrentCompiler(enclosing);
  Symbols().local = enclosing ? enclosing->localSymbols : nullptr;
  Symbols().blockName = enclosing ? enclosing->unitName : "";
  Interpreter().compiledCode = enclosing ? &enclosing->code : nullptr;
  delete &status;
  Symbols().mode = interpmode::kInteractive;
  if (definition) return;
  ECompiledSource* entry = PushCompiledSource(std::move(unit), name, firstLine);
  entry->localSymbols = locals;
  Symbols().local = locals;
}

}  // namespace

int StartCompilation() {
  const int code = Interpreter().currentInstructionCode;
  if (code > kCodeElse - 1 && code <= kCodeLastOutside) RaiseInputError(1003);
  if (code == kCodeCards || code == kCodeFix) RaiseInputError(1003);
  if (code == kCodeOption) RaiseInputError(1020, "OPTION");
  if (!(code >= 1 && code <= kCodeLastStarting) && code != kCodeFind) return 0;
  auto* status = new CompilerStatus;
  status->enclosing = CurrentCompiler();
  status->origin = SourceStack()->top;
  SetCurrentCompiler(status);
  Symbols().local = status->localSymbols;
  Symbols().blockName = status->unitName;
  Interpreter().compiledCode = &status->code;
  Symbols().mode = interpmode::kCompiling;
  Symbols().currentLine = CurrentInputLine;
  FillSourcePosition(*status);
  if (code == kCodeWhile || code == kCodeUntil || code == kCodeIf) {
    status->PushBlock(block::kBegin, block::kNeedsEnd, 0, 0);
    status->implicitBeginOf = code;
  }
  TextSource& source = Source();
  const char* word = Interpreter().currentInstructionWord;
  // An option field must stay against the word that it follows.
  const bool options = source.PeekChar() == '(';
  source.UngetString(std::string("\n") + word + (options ? "" : " "));
  CountStatementReadAgain();
  status->firstLine = CurrentInputLine();
  Symbols().blockFirstLine = status->firstLine;
  return 1;
}

namespace {

const char* BlockWord(int kind) {
  switch (kind) {
    case block::kProcedure: return "PROCEDURE";
    case block::kFunction: return "FUNCTION";
    case block::kMenu: return "MENU";
    case block::kDo: return "DO";
    case block::kDoFor: return "DOFOR";
    case block::kLoop: return "LOOP";
    case block::kWhile: return "WHILE";
    case block::kUntil: return "UNTIL";
    case block::kIf: return "IF";
    case block::kElse: return "ELSE";
    case block::kChoice: return "CHOICE";
    default: return "{";
  }
}

// Names the outermost open block (a WHILE, UNTIL or IF rather than the
// braces its compilation starts with) and the line it began on. An IF,
// WHILE or UNTIL outside a block waits for its END even after the { }
// block it governs: the message says so.
[[noreturn]] void RaiseUnclosedBlock() {
  CompilerStatus* outer = CurrentCompiler();
  while (outer->enclosing) outer = outer->enclosing;
  std::string name, tail;
  if (outer->outerKind == block::kProcedure || outer->outerKind == block::kFunction) {
    name = std::string(BlockWord(outer->outerKind)) + " " + TrimmedName(outer->unitName);
  } else if (outer->implicitBeginOf) {
    const int kind = outer->implicitBeginOf == kCodeIf      ? block::kIf
                     : outer->implicitBeginOf == kCodeWhile ? block::kWhile
                                                            : block::kUntil;
    name = BlockWord(kind);
    tail = "; outside a block " + name + " needs END after the statement it governs, a { } block included (or " +
           "BEGIN before it and END after)";
  } else {
    name = BlockWord(outer->depth >= 0 ? outer->blocks[0].kind : block::kBegin);
  }
  RaiseInputError(1028, name, static_cast<std::int32_t>(outer->firstLine), tail);
}

// One statement, whose first significant character is c: a label, a data
// line, a supplementary card line or an instruction.
void CompileOneStatement(CompilerStatus& status, int c) {
  TextSource& source = Source();
  status.statementLine = CurrentInputLine();
  status.lineTable.push_back({status.Position(), status.statementLine - status.firstLine + 1});
  if (c == ':') {
    ReadLabel(status);
    c = source.PeekNonBlank();
  }
  if (c == '_') c = SkipJumpUnderscores(source);
  if (c == '\n' || c == ';') {
    source.GetChar();
    return;
  }
  if (c == '#' || charclass::IsDigit(c) || c == '+' || c == '-' || c == '.') {
    if (status.pendingLabel) RaiseInputError(1010);
    if (c == '#') {
      source.GetChar();
      const UndefinedNameNote note(CardLineNote);
      CompileItemLine(codeword::kCardLine, typeid_::kElementArrayAny);
    } else {
      CompileNumericDataLine(status);
    }
    return;
  }
  if (charclass::IsLetter(c) || c == '?' || c == '@' || c == '{' || c == '}') {
    CompileStatement(status);
    return;
  }
  RaiseInputError(302, "");
}

}  // namespace

void CompileLoop() {
  while (Symbols().mode == interpmode::kCompiling) {
    CompilerStatus& status = Compiler();
    TextSource& source = Source();
    if (!status.firstStatementSet) {
      status.firstStatement = status.Position();
      status.firstStatementSet = true;
    }
    status.statementStart = status.Position();
    int c = source.SkipToNextLine();
    if (c == TextSource::kSourceEnd) continue;
    if (c == TextSource::kEndOfInput) {
      // The input ended inside a block: the unit never runs. A program
      // file run in batch mode says so instead of ending as if complete.
      if (!RunState().interactiveFlag) RaiseUnclosedBlock();
      DiscardCompilations();
      StopInterpreter();
      return;
    }
    ++status.statementCount;
    CompileOneStatement(status, c);
    // A statement that closed the unit printed its words with it.
    if (CurrentCompiler() == &status) PrintStatementDebugging(status);
  }
}

void DiscardCompilations() {
  while (CompilerStatus* status = CurrentCompiler()) {
    SetCurrentCompiler(status->enclosing);
    delete status;
  }
  Symbols().local = nullptr;
  Symbols().blockName = "";
  Symbols().useTraceLines.clear();
  Interpreter().compiledCode = nullptr;
  if (Symbols().mode == interpmode::kCompiling) Symbols().mode = interpmode::kInteractive;
}

void CloseFinishedBlocks(int code) {
  CompilerStatus& status = Compiler();
  while (status.depth >= 0) {
    BlockRecord& b = status.Innermost();
    if (b.kind == block::kMenu && code != kCodeChoice && code != kCodeEndBlock) RaiseInputError(1006);
    if (b.needsEnd) return;
    if (b.justOpened) {
      if (b.kind == block::kChoice && (code == kCodeChoice || code == kCodeEndBlock)) {
        b.justOpened = 0;
      } else {
        b.justOpened = 0;
        return;
      }
    } else if (b.kind == block::kIf && code == kCodeElse) {
      return;
    }
    FinishBlockBody(b);
    CloseBlock();
  }
}

void CloseBlock() {
  CompilerStatus& status = Compiler();
  const BlockRecord& b = status.Innermost();
  for (ForwardJump& jump : status.forwardJumps) {
    if (jump.resolved) continue;
    if (b.loop && jump.depth >= status.depth) {
      const bool next = std::strcmp(jump.name, kNextLabel) == 0;
      const bool breakJump = std::strcmp(jump.name, kBreakLabel) == 0;
      if (next || breakJump) {
        status.Word(jump.targetWord) = next ? b.value1 : b.value2;
        jump.resolved = 1;
        continue;
      }
    }
    if (jump.depth > status.depth - 1) jump.depth = status.depth - 1;
  }
  for (LabelRecord& label : status.labels)
    if (label.depth >= status.depth) label.depth = kUnreachableDepth;
  --status.depth;
  if (status.depth >= 0) return;
  CompleteUnit(status);
}

int FindLabel(const char* name) {
  const CompilerStatus& status = *CurrentCompiler();
  for (std::size_t i = 0; i < status.labels.size(); ++i)
    if (std::strcmp(status.labels[i].name, name) == 0) return static_cast<int>(i);
  return -1;
}

void DefineLabel(const char* name, int position) {
  CompilerStatus& status = Compiler();
  if (FindLabel(name) >= 0) RaiseInputError(1009, TrimmedName(name));
  LabelRecord label{};
  std::memcpy(label.name, name, kLabelLength + 1);
  label.position = position;
  label.depth = status.depth;
  status.labels.push_back(label);
  for (ForwardJump& jump : status.forwardJumps) {
    if (jump.resolved || std::strcmp(jump.name, name) != 0) continue;
    if (jump.depth < status.depth) RaiseInputError(1011, TrimmedName(name));
    status.Word(jump.targetWord) = position;
    jump.resolved = 1;
  }
}

void CompileJumpToLabel(const char* name) {
  CompilerStatus& status = Compiler();
  const int found = FindLabel(name);
  if (found >= 0) {
    const LabelRecord& label = status.labels[static_cast<std::size_t>(found)];
    if (label.depth > status.depth) RaiseInputError(1011, TrimmedName(name));
    status.EmitWords({codeword::kJump, label.position});
    return;
  }
  status.EmitWords({codeword::kJump, 0});
  ForwardJump jump{};
  std::memcpy(jump.name, name, kLabelLength + 1);
  jump.targetWord = status.Position() - 1;
  jump.depth = status.depth;
  jump.resolved = 0;
  for (ForwardJump& old : status.forwardJumps) {
    if (old.resolved) {
      old = jump;
      return;
    }
  }
  status.forwardJumps.push_back(jump);
}

int SkipJumpUnderscores(TextSource& source) {
  if (source.PeekNonBlank() != '_') return source.PeekChar();
  source.GetChar();
  if (source.PeekChar() == '_') source.GetChar();
  const int c = source.PeekChar();
  if (!charclass::IsLetter(c)) RaiseInputError(302, "");
  return c;
}

void PrintCompilationPlace() {
  const CompilerStatus* status = CurrentCompiler();
  if (!status) return;
  const int line = status->statementLine;
  PrintOutput("Compiling %s, line %ld (input line %ld)\n", status->unitName,
              static_cast<std::int32_t>(line - status->firstLine + 1), static_cast<std::int32_t>(line));
}

bool CompilerListingPrefix(int ch, int atLineStart) {
  const CompilerStatus* status = CurrentCompiler();
  if (!status || Symbols().mode != interpmode::kCompiling) return true;
  if (atLineStart && ch != TextSource::kEndOfInput)
    PrintOutput("(%02ld.%04ld) ", static_cast<std::int32_t>(status->depth + 1), status->Position());
  return true;
}
