#include "language/interpreter/source_stack.h"
#include "core/app/start_up_code.h"

#include "core/app/eapplication.h"
#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "core/messages/message_mode.h"
#include "core/text/format.h"
#include "core/text/paths.h"
#include "language/compiler/compile_loop.h"
#include "language/compiler/compiler_status.h"
#include "language/expressions/evaluator.h"
#include "language/interpreter/run_state.h"
#include "language/statements/interpreter_state.h"
#include "language/values/symbol_context.h"

namespace {

EExecute* stack = nullptr;

// Lets INPUT do its own I/O again. The unit table has no operation that
// drops an alias alone, so the unit is reset with its file, mode and
// reading position kept.
void ClearInputAlias(UNIT* input) {
  if (!input->Alias()) return;
  const std::string fileName = input->FileName();
  const int mode = input->Mode();
  const int lineStart = input->lineStart, endOfFile = input->endOfFile, lineNumber = input->lineNumber;
  const long linePosition = input->linePosition;
  input->ResetState();
  input->SetFileName(fileName);
  input->SetMode(mode);
  input->lineStart = lineStart;
  input->endOfFile = endOfFile;
  input->lineNumber = lineNumber;
  input->linePosition = linePosition;
  UnitTable::UpdateTargets();
}

void BindInputTo(UNIT* input, UNIT* target) {
  if (!target || target == input) {
    ClearInputAlias(input);
    return;
  }
  char inputName[17], targetName[17];
  input->GetName(inputName);
  target->GetName(targetName);
  UnitTable::ChangeUnit(inputName, targetName, 0);
}

bool EntryOnStack(const void* wanted) {
  for (const ESource* entry = stack ? stack->top : nullptr; entry; entry = entry->below)
    if (entry == wanted) return true;
  return false;
}

}  // namespace

EUnitSource::EUnitSource(UNIT* unit, int flags) : UnitSource(unit), flags_(flags & 0xF) { SetProgramText(); }

EUnitSource::~EUnitSource() { Retire(); }

std::string EUnitSource::FileName() const { return Unit()->FileName(); }

void EUnitSource::Activate() {
  BindInput(this, 0);
  InterpreterState& state = Interpreter();
  state.optionValues = optionValues;
  state.parameterList = parameterList;
  // A compilation goes on here when it was started from this entry (a
  // procedure file read for a call being compiled has ended), or from the
  // entry just popped (a file that ended inside a block); one started
  // further down waits for its own entry, and statements run at once.
  CompilerStatus* compiler = CurrentCompiler();
  const auto* self = static_cast<const ESource*>(this);
  if (compiler && compiler->origin != self && !EntryOnStack(compiler->origin)) compiler->origin = self;
  const bool compiling = compiler && compiler->origin == self;
  Symbols().mode = compiling ? interpmode::kCompiling : interpmode::kInteractive;
  Symbols().local = compiling ? compiler->localSymbols : nullptr;
  Evaluator().frame = nullptr;
}

void EUnitSource::RestoreInput() { Interpreter().currentSource = previousSource; }

bool EUnitSource::IsBaseInput() const {
  return (flags_ & sourceflag::kBase) && !(flags_ & sourceflag::kPopAtEnd);
}

void EUnitSource::Retire() {
  // A fixed device (the keyboard) stays open.
  UNIT* unit = Unit();
  if (unit && !unit->InUse() && unit->Device()->HasHandle()) unit->Close();
}

int EUnitSource::EndOfInput() {
  if (!(flags_ & sourceflag::kPopAtEnd)) return kEndOfInput;
  Retire();
  Symbols().mode = interpmode::kInteractive;
  PopSource();
  return kSourceEnd;
}

bool EUnitSource::Echoing() const {
  return RunState().inputEcho && (flags_ & sourceflag::kEcho) && !(Unit()->Mode() & unitmode::kNoEcho);
}

void EUnitSource::Echo(int ch, int atLineStart) {
  if (stack) {
    std::string& line = stack->readingLine;
    if (ch == '\n') {
      if (line.size() > kEchoedLineLimit) line.erase(0, line.size() - kEchoedLineLimit);
      stack->finishedLine.swap(line);
      line.clear();
    } else {
      // Cut back once it holds twice the limit, so a line of any length
      // costs a bounded string and a constant time per character.
      if (line.size() >= 2 * kEchoedLineLimit) line.erase(0, line.size() - kEchoedLineLimit);
      line.push_back(static_cast<char>(ch));
    }
  }
  if (!Echoing() || !CompilerListingPrefix(ch, atLineStart)) return;
  // A newline as plain text ends the echoed line, so it is sent (and its
  // trailing blanks trimmed) before anything else is written.
  if (ch == '\n') PrintOutput("\n");
  else PrintOutput("%c", ch);
}

EExecute* SourceStack() { return stack; }

ZOLT_START_UP_CODE void CreateSourceStack() {
  if (!stack) stack = new EExecute;
}

EUnitSource* CurrentUnitEntry() { return stack ? dynamic_cast<EUnitSource*>(stack->top) : nullptr; }

EUnitSource* PushUnitSource(UNIT* unit, int flags) {
  InterpreterState& state = Interpreter();
  auto* entry = new EUnitSource(unit, flags);
  entry->optionValues = state.optionValues;
  entry->parameterList = state.parameterList;
  entry->below = stack->top;
  if (stack->top) stack->top->above = entry;
  stack->top = entry;
  entry->previousSource = state.currentSource;
  BindInput(entry, 1);
  ++stack->depth;
  if (entry->PopsAtEnd()) ++stack->nestedFiles;
  Symbols().mode = interpmode::kInteractive;
  return entry;
}

void PopSource() {
  ESource* old = stack ? stack->top : nullptr;
  if (!old || !old->below) {
    // The last entry stays in place, so the stack always has a top.
    if (RunState().interactiveFlag) {
      if (EApplication* app = EApplication::Instance()) app->Quit();
    } else {
      StopInterpreter();
    }
    Symbols().mode = interpmode::kInteractive;
    return;
  }
  old->RestoreInput();
  stack->top = old->below;
  stack->top->above = nullptr;
  stack->top->Activate();
  --stack->depth;
  if (const auto* unitEntry = dynamic_cast<const EUnitSource*>(old); unitEntry && unitEntry->PopsAtEnd())
    --stack->nestedFiles;
  old->below = nullptr;
  old->Retire();
  // The popped entry may be the one whose read ended: it is deleted only
  // when the interpreter is back at its loop.
  stack->retired.push_back(old);
}

void EmptySourceStack() {
  if (!stack) return;
  while (ESource* entry = stack->top) {
    stack->top = entry->below;
    entry->Retire();
    stack->retired.push_back(entry);
  }
  stack->depth = 0;
  stack->nestedFiles = 0;
  stack->savedInputTarget = nullptr;
  Interpreter().currentSource = nullptr;
}

void DeleteRetiredSources() {
  if (!stack) return;
  for (ESource* entry : stack->retired) delete entry;
  stack->retired.clear();
}

void BindInput(EUnitSource* entry, int first) {
  UNIT* input = UnitTable::FindUnit("INPUT", UnitTable::kMustExist);
  // The target INPUT had before any source rebound it; taken only on the
  // first push, since later pushes find INPUT bound to a source's unit.
  if (!entry->below && first) stack->savedInputTarget = input->Alias();
  Interpreter().currentSource = entry;
  BindInputTo(input, entry->Unit() == input ? stack->savedInputTarget : entry->Unit());
}

std::string CurrentSourceDirectory() {
  for (ESource* entry = stack ? stack->top : nullptr; entry; entry = entry->below) {
    const std::string file = entry->FileName();
    if (file.empty()) continue;
    std::string directory;
    SplitPath(&directory, file, nullptr, 0);
    return directory;
  }
  return {};
}

void DeleteRetiredSource(ESource* entry) {
  if (!stack) return;
  for (auto it = stack->retired.begin(); it != stack->retired.end(); ++it) {
    if (*it != entry) continue;
    stack->retired.erase(it);
    delete entry;
    return;
  }
}

UNIT* OpenSourceUnit(const char* unitName, const std::string& fileName, const std::string& directory,
                     int modeBits) {
  UNIT* unit = UnitTable::FindUnit(unitName, UnitTable::kCreate);
  const auto assign = [&](const std::string& path) {
    if (unit->Device()->HasHandle()) unit->Close();
    unit->ResetState();
    unit->SetMode(modeBits);
    unit->SetFileName(path);
    UnitTable::UpdateTargets();
    return unit->Open(0, 141);
  };
  const bool whole = fileName.empty() || fileName[0] == '/';
  if (whole) {
    assign(fileName);
    return unit;
  }
  // Beside the current source first, then the name as written: a file that
  // cannot be opened either way is reported once, by the last attempt.
  const int mode = SetMessageMode(kMessageSilent);
  int result = 0;
  try {
    result = assign(BuildPath(fileName, directory, -1));
  } catch (...) {
    SetMessageMode(mode);
    throw;
  }
  SetMessageMode(mode);
  if (result <= 0 && result != -1) assign(fileName);
  return unit;
}

bool InputMarkerWanted() {
  const EUnitSource* entry = CurrentUnitEntry();
  return entry && entry->Echoing();
}

void EchoRecentInput() {
  if (InputMarkerWanted()) {
    PrintOutput(">>>>");
    return;
  }
  // The line being read, or the one just finished when an error comes
  // at its newline.
  std::string line;
  if (stack) line = stack->readingLine.empty() ? stack->finishedLine : stack->readingLine;
  if (line.size() > kEchoedLineLimit) line.erase(0, line.size() - kEchoedLineLimit);
  PrintOutput(">>>>%s<<<<\n", line);
}
