#include "language/interpreter/interpreter_loop.h"
#include "core/app/start_up_code.h"

#include "core/app/eapplication.h"
#include "core/io/unit.h"
#include "core/memory/ehandle.h"
#include "core/memory/ememory.h"
#include "core/messages/error_cleanup.h"
#include "core/messages/errors.h"
#include "core/messages/interpreter_link.h"
#include "core/messages/message_mode.h"
#include "core/text/format.h"
#include "language/builtins/builtin_table.h"
#include "language/compiler/compile_loop.h"
#include "language/executor/compiled_source.h"
#include "language/executor/executor.h"
#include "language/expressions/text_values.h"
#include "language/interpreter/card_list.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/debugging.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/foreign_words.h"
#include "language/statements/instruction_codes.h"
#include "language/statements/instruction_recognizer.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_field.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/parameter_field.h"
#include "language/values/equation_value.h"
#include "language/values/hash_table.h"
#include "language/values/model_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/symbol_context.h"
#include "language/values/symbols.h"
#include "language/values/type_table.h"
#include "language/values/workspace_calendar.h"

namespace {

constexpr int kBaseParameterRecords = 50;
constexpr int kStartupUnitFlags = sourceflag::kSourceFile;

OptionValue baseOptions[kOptionValueCount];
TypeTable* sessionTypes = nullptr;
EHashTable* sessionGlobals = nullptr;

class InterpreterLink : public MessageInterpreterLink {
 public:
  void RecoverFromError() override { ::RecoverFromError(); }
  bool InputMarkerWanted() override { return ::InputMarkerWanted(); }
  // Inside compiled code the recent input is not what ran: the units
  // and their lines are named instead.
  void EchoRecentInput() override {
    if (Symbols().mode == interpmode::kExecuting && CompiledSourceOnStack()) {
      PrintCompiledTraceback();
      return;
    }
    ::EchoRecentInput();
    PrintCompilationPlace();
  }
  bool RunningCompiledCode() override { return CompiledSourceOnStack(); }
  void PrintSourceTraceback(bool warning) override { PrintCompiledTraceback(warning); }
};

InterpreterLink interpreterLink;

// The start of a session: the start-up file, when one is named and has
// content, is read first; then the command line's definitions.
void StartSession() {
  InterpreterRunState& run = RunState();
  if (!run.startupFile.empty()) {
    char unitName[32];
    FormatToBuffer(unitName, sizeof unitName, "SOURCE(%ld)", static_cast<std::int32_t>(SourceStack()->depth));
    UNIT* unit = OpenSourceUnit(unitName, run.startupFile, "", unitmode::kProcedurePath | unitmode::kNoEcho);
    if (unit->OpenResult() > 0 && unit->Device()->HasHandle()) PushUnitSource(unit, kStartupUnitFlags);
  }
  if (run.applyDefinitions) run.applyDefinitions();
  run.resetPending = false;
}

// Sees the statement's terminator, so an echoed line is complete on the
// output before the handler prints, and leaves it for the next step.
void TakeStatementEnd(TextSource& source) {
  source.SkipStatement();
  const int c = source.GetChar();
  if (c != TextSource::kSourceEnd) source.UngetChar(c);
}

// A marker left open by an error at the end of the input still ends its
// line, so the output ends with a newline.
void EndPendingOutputLine() {
  const FormatterState formatter = SaveFormatterState();
  if (formatter.bufferMode == 0 && formatter.position > 0 && formatter.buffer[formatter.position - 1] != '\n')
    PrintOutput("\n");
}

void SkipRestOfLine() {
  TextSource* source = Interpreter().currentSource;
  if (!source) return;
  if (!RunState().stopFlag.load()) source->SkipLine(1);
  source->UngetChar('\n');
}

}  // namespace

ZOLT_START_UP_CODE void InitInterpreter() {
  CreateSourceStack();
  InterpreterState& state = Interpreter();
  state.optionValues = baseOptions;
  static EMemoryHandle* baseParameters = NewParameterList(kPoolLocked, kBaseParameterRecords);
  state.parameterList = baseParameters;
  SetMessageInterpreterLink(&interpreterLink);
}

namespace {
void (*languageResetHook)(bool forget) = nullptr;
}  // namespace

void SetLanguageResetHook(void (*hook)(bool forget)) { languageResetHook = hook; }

namespace {
void (*unfinishedGraphHook)() = nullptr;
}  // namespace

ZOLT_START_UP_CODE void SetUnfinishedGraphHook(void (*release)()) { unfinishedGraphHook = release; }

void DropUnfinishedGraph() {
  if (unfinishedGraphHook) unfinishedGraphHook();
}

ZOLT_START_UP_CODE void ResetLanguageState() {
  SetCurrentTypeTable(nullptr);
  delete sessionGlobals;
  delete sessionTypes;
  sessionTypes = new TypeTable;
  SetCurrentTypeTable(sessionTypes);
  // Made at the size the built-in names take it to.
  sessionGlobals = new EHashTable(EHashTable::BucketsHolding(EHashTable::kGlobalBuckets, BuiltinNameCount()));
  Symbols() = SymbolContext{};
  Symbols().global = sessionGlobals;
  ResetEquationTable();
  ResetModelList();
  // Series need the type table, and the built-in names include series.
  ClearSeriesState();
  ClearCardList();
  ResetSeriesTable();
  WorkspaceCalendar() = CalendarScheme{};
  RegisterBuiltinNames();
  // Windows that list the global names show the new table's.
  if (Symbols().variablesChanged) Symbols().variablesChanged();
  ForgetUnappliedOptionWarnings();
  ResetDebugging();
  RunState().resetPending = true;
  if (languageResetHook) languageResetHook(false);
}

void ForgetLanguageTables() {
  SetCurrentTypeTable(nullptr);
  sessionGlobals = nullptr;
  sessionTypes = nullptr;
  Symbols().global = nullptr;
  // While permanent memory, and with it the SMPL exclusion list, still
  // exists: released now, it is not freed a second time later.
  ClearSeriesState();
  ClearCardList();
  ForgetEquationTable();
  ForgetModelList();
  if (languageResetHook) languageResetHook(true);
}

void RecoverFromError() {
  RunState().afterError = true;
  if (RunState().discardInput) RunState().discardInput();
  // A graph that failed half way is not finished.
  DropUnfinishedGraph();
  panelLagCheck = false;
  DropActiveLoops();
  DiscardCompilations();
  EExecute* stack = SourceStack();
  while (stack && stack->top && stack->top->below && !stack->top->IsBaseInput()) PopSource();
}

namespace {

// Skips to the next statement of the source; while that reads the base
// input, the loop is between statements.
int SkipToNextStatement(TextSource& source) {
  struct BetweenStatements {
    bool& flag;
    ~BetweenStatements() { flag = false; }
  } between{RunState().betweenStatements};
  const EExecute* stack = SourceStack();
  between.flag = stack && stack->top && stack->top->IsBaseInput();
  return source.SkipToNextLine();
}

// One statement read from the current source, or a step of the compiled
// code or compilation in progress.
void StatementStep() {
  InterpreterRunState& run = RunState();
  if (Symbols().mode == interpmode::kExecuting) {
    ExecuteCompiledCode(0);
    return;
  }
  if (Symbols().mode == interpmode::kCompiling) {
    CompileLoop();
    return;
  }
  if (EUnitSource* entry = CurrentUnitEntry()) entry->SetPromptKind(1);
  TextSource& source = *Interpreter().currentSource;
  const int c = SkipToNextStatement(source);
  if (c == TextSource::kSourceEnd) return;
  if (c == TextSource::kEndOfInput) {
    StopInterpreter();
    return;
  }
  source.SetContinuation(1);
  if (c == '_') SkipJumpUnderscores(source);
  const int upperCase = source.UpperCase();
  source.SetUpperCase(1);
  ForgetForeignInstructionWord();
  const InstructionDef def = ReadInstructionName();
  source.SetUpperCase(upperCase);
  const int code = Interpreter().currentInstructionCode;
  // Blocks run from compiled code: the statement is read again by the
  // compile loop.
  if (code == kCodeFind && StartCompilation()) return;
  if (code <= kLastControlCode) {
    if (StartCompilation()) return;
    TakeStatementEnd(source);
    ReportDueForeignInstructionWord();
    // EXI.. and NOT.. do nothing anywhere.
    if (code == kCodeExit || code == kCodeNothing) return;
    RaiseInstructionNotAvailable(code);
  }
  ParseOptionField(def.optionCount, OptionDescriptorStream() + def.firstOption, kOptionsInteractive);
  int handlerReadsRest = 0;
  ParseParameterField(def.paramCount, ParameterTypeTable() + def.firstParam, handlerReadsRest);
  // A handler that is not built cannot read the rest of its statement.
  if (!handlerReadsRest || !HandlerAvailable(code)) TakeStatementEnd(source);
  ReportDueForeignInstructionWord();
  ReportUnappliedOptions();
  Dispatch();
  if (!run.afterError) {
    SymbolEntry entry;
    const std::int32_t zero = 0;
    if (LookupSymbol("%ERRCODE", &entry, symbolscope::kGlobal)) SetReservedScalar("%ERRCODE", &zero);
  }
}

// Where the break of a person stopped the run: in compiled code the
// traceback names the place, otherwise the line of the unit being read.
void ReportUserBreak() {
  long line = 0;
  if (EUnitSource* entry = CurrentUnitEntry())
    if (entry->Unit() && entry->Unit()->IoUnit()) line = entry->Unit()->IoUnit()->lineNumber;
  MessageInterpreterLink& link = CurrentMessageInterpreterLink();
  if (line > 0 && !link.RunningCompiledCode()) {
    ReportWarning(3121, line);
    return;
  }
  // The stop is told first, then where it happened: where the code
  // stopped, as an error's place is told, for it does not go on.
  {
    const WarningsWithoutLocation placeBelow;
    ReportWarning(3120);
  }
  if (IsNormalMessageMode() && link.RunningCompiledCode()) link.PrintSourceTraceback(false);
}

bool OnStack(const EExecute* stack, const ESource* wanted) {
  for (const ESource* e = stack ? stack->top : nullptr; e; e = e->below)
    if (e == wanted) return true;
  return false;
}

}  // namespace

void InteractiveStep() {
  InterpreterRunState& run = RunState();
  if (run.resetPending) StartSession();
  MemFreeAllTemp();
  DeleteRetiredSources();
  text::ForgetToldCut();
  StatementStep();
}

void RunSourcesAbove(const ESource* entry) {
  InterpreterRunState& run = RunState();
  // The caller's temporary values stay: each statement gets a level of
  // its own, rewound before the next.
  const int below = MemPushTemp();
  const int level = MemCurrentTempLevel();
  // The statements are read as text: the words compiled for the
  // instruction that made the call are not theirs.
  const CompiledRestScope asText(nullptr);
  EExecute* stack = SourceStack();
  while (!run.stopFlag.load() && stack->top != entry && OnStack(stack, entry)) {
    MemRewindTemp(level);
    StatementStep();
  }
  MemPopTempTo(below);
}

void RunInterpreter() {
  InterpreterRunState& run = RunState();
  Symbols().mode = interpmode::kInteractive;
  run.stopFlag.store(false);
  run.stoppedOnError = false;
  // No break is cleared here: the session's thread starts without one, and
  // one asked for before the thread reached this point must still stop it.
  for (;;) {
    ClearErrorCleanups();
    try {
      while (!run.stopFlag.load()) {
        if (run.interactiveWaitCount.load() > 0) {
          WaitWhileInteractiveWait();
          continue;
        }
        InteractiveStep();
        if (run.statementDone) run.statementDone();
      }
      break;
    } catch (const InterruptException&) {
      if (EApplication* app = EApplication::Instance()) app->ClearBreak();
      if (run.userBreak.exchange(false)) ReportUserBreak();
      else ReportForeignInstructionWord();
      RecoverFromError();
      Symbols().mode = interpmode::kInteractive;
      try {
        // An assignment as other languages write it (k = 1) is told after
        // its line has been shown whole.
        TextSource* source = Interpreter().currentSource;
        const bool assignment = source && !run.stopFlag.load() && AssignmentFollowsLastWord(*source);
        // So is a comparison written as a line (x != 1).
        const std::string comparison =
            source && !run.stopFlag.load() && !assignment ? ComparisonFollowsLastWord(*source) : std::string();
        SkipRestOfLine();
        if (assignment) ReportAssignmentOfLastWord();
        else if (!comparison.empty()) ReportComparisonOfLastWord(comparison);
      } catch (const InterruptException&) {
        // The source failed again while its line was skipped; the run
        // goes on with whatever comes next.
      }
      if (!run.interactiveFlag) {
        run.stoppedOnError = true;
        StopInterpreter();
      }
    }
  }
  EndPendingOutputLine();
  FlushOutputLine();
  DeleteRetiredSources();
}
