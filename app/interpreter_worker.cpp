// The interpreter's worker thread and the GUI thread's side of the line
// hand-off: queueing executed lines, breaks, the end-of-run work, Show
// Last Error and Clear Memory.
#include <cstdlib>
#include <deque>

#include "app/interpreter_hooks.h"
#include "app/program_text_document.h"
#include "app/zolt_application.h"
#include "app/zolt_text_document.h"
#include "core/app/window_requests.h"
#include "core/io/unit.h"
#include "core/memory/ethread.h"
#include "core/messages/message_file.h"
#include "core/messages/message_mode.h"
#include "core/text/format.h"
#include "gui/framework/message_boxes.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/dialog_hooks.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "platform/gui_calls.h"

namespace {

// The break RequestBreak raises: on the GUI thread it only flags the
// worker.
constexpr int kBreakError = 1506;

// Lines entered while the program waits would run in its middle: they are
// refused, and stay in the window to be entered again. What it waits for
// is said in the window's status line until the wait ends: an alert would
// take the keys typed next.
void RefuseLinesDuringWait(EDocumentManager& documents, ProgramTextDocument& window) {
  const EDocument* holder = nullptr;
  for (const EDocument* d = documents.FirstDocument(); d && !holder; d = d->NextDocument())
    if (d->HoldsProgramWait()) holder = d;
  char text[512];
  if (holder) FormatToBuffer(text, sizeof text, LookupMessage(2020).c_str(), holder->GetName().c_str());
  else FormatToBuffer(text, sizeof text, LookupMessage(2021).c_str());
  window.SetStatusNote(text);
  window.UpdateStatus();
  documents.ShowStatusText(text);
}

// A program's messages go to its output, also when the worker was started
// by a menu command that shows its own refusals in alerts.
void InterpreterThreadMain() {
  SetMessageChannel({});
  RunInterpreter();
}

void DiscardInputAfterError() {
  if (RunState().interactiveFlag)
    if (ZOLTAppl* application = TheApplication()) application->HandOff().DiscardAfterError();
}

// The position of the line the worker takes, for the language's error
// echo and line count.
void RecordLinePosition(ProgramTextDocument&, const InputLine& line) {
  if (EUnitSource* entry = CurrentUnitEntry()) entry->Unit()->IoUnit()->lineNumber = static_cast<int>(line.line) + 1;
}

}  // namespace

ZOLTAppl* TheApplication() { return dynamic_cast<ZOLTAppl*>(EApplication::Instance()); }

ProgramTextDocument* ZOLTAppl::MakeProgramWindow() { return new ZOLTTextDocument(*this); }

void ZOLTAppl::StartWorker() {
  if (worker_ || !RunState().interactiveFlag) return;
  handOff_.Reopen();
  handOff_.SetLineStartWork(RecordLinePosition);
  handOff_.SetRunEndWork([this] { EndOfRun(); });
  RunState().discardInput = DiscardInputAfterError;
  worker_ = StartThread(InterpreterThreadMain);
  if (worker_) worker_->Resume();
}

void ZOLTAppl::StopWorker() {
  if (!worker_) return;
  // No thread is killed: the worker ends at its next yield or read, the
  // GUI thread serving its calls meanwhile.
  StopInterpreter();
  handOff_.Wake();
  worker_->Terminate();
  worker_ = nullptr;
  RunState().discardInput = nullptr;
  handOff_.Drop();
}

void ZOLTAppl::RaiseInterrupt(int code) {
  if (worker_ && platform::GuiCalls::Instance().OnGuiThread()) {
    worker_->breakFlag.store(1, std::memory_order_release);
    return;
  }
  EWindowedApplication::RaiseInterrupt(code);
}

int ZOLTAppl::RequestBreak() {
  const int answer = ConfirmBreak();
  if (answer == 1) {
    RunState().userBreak.store(true);
    RaiseInterrupt(kBreakError);
  }
  else if (answer == 3) std::exit(0);
  return answer;
}

void ZOLTAppl::ExitDuringRun() {
  StopWorker();
  // The stopped worker never reaches its idle step: its run ends here.
  EndOfRun();
  if (Quit()) return;
  // The loop must not end on the stop the worker was given.
  CancelQuit(0);
  StartWorker();
}

int ZOLTAppl::ExecuteInputLines(ProgramTextDocument& window) {
  InterpreterRunState& run = RunState();
  if (!run.interactiveFlag || !worker_) return 0;
  if (&window != roles_.InputWindow() && !window.SelfContained()) return 0;
  if (run.interactiveWaitCount.load() > 0) {
    RefuseLinesDuringWait(Documents(), window);
    return 1;
  }
  if (handOff_.Feeding()) {
    ::Beep();
    return 1;
  }
  const TextPosition start = window.SelectionStart(), end = window.SelectionEnd();
  const bool block = end > start;
  // The lines are copied now, whole: edits while they run change nothing
  // that runs.
  std::deque<InputLine> lines;
  TextPosition next = start;
  do {
    InputLine line;
    line.start = window.LineStartOf(next);
    line.line = window.LineFromPosition(next);
    next = window.ReadLine(next, line.text, 0, 0);
    lines.push_back(std::move(line));
  } while (block && next < end);
  if (!block) {
    window.AdvanceToNextLine(start, 0);
    window.RefreshView(1);
  }
  roles_.BeginRunIn(window);
  if (ProgramTextDocument* target = roles_.OutputTarget()) {
    BeginOutputStep(*target, target == &window);
    if (target != &window && block) window.AdvanceToNextLine(end, 1);
  }
  window.SetRunState(ProgramTextDocument::kRunning);
  BeginRun();
  RefreshAfterCommand();
  handOff_.Queue(window, std::move(lines), block);
  return 1;
}

void ZOLTAppl::EndOfRun() {
  // The worker's progress box goes with the run.
  Requests().ProgressReset();
  platform::GuiCalls::Instance().Call([this] {
    Documents().Broadcast(ProgramTextDocument::kFlushNotice, 1);
    EndRun();
    if (ProgramTextDocument* running = roles_.RunningWindow()) {
      running->SetRunState(ProgramTextDocument::kIdle);
      running->UpdateCursor();
    }
    RefreshAfterCommand();
    if (activateAtRunEnd_ && Documents().IsRegistered(activateAtRunEnd_)) activateAtRunEnd_->Activate();
    activateAtRunEnd_ = nullptr;
    if (quitAtRunEnd_.exchange(false)) platform::GuiCalls::Instance().Post([this] { Quit(); });
  });
}

int ZOLTAppl::Quit() {
  if (platform::GuiCalls::Instance().OnGuiThread()) return EWindowedApplication::Quit();
  quitAtRunEnd_.store(true);
  return 1;
}

void ZOLTAppl::ActivateWhenRunEnds(EDocument* window) {
  if (IsBusy()) activateAtRunEnd_ = window;
  else window->Activate();
}

void ZOLTAppl::ShowLastError() {
  ProgramTextDocument* window = handOff_.LastErrorWindow();
  if (!window) return;
  window->Activate();
  window->SetCaret(handOff_.LastErrorPosition());
  window->RefreshView(1);
}

bool ZOLTAppl::MemoryClearable() const {
  const InterpreterRunState& run = RunState();
  return run.interactiveFlag && !handOff_.Feeding() && !IsBusy() && run.interactiveWaitCount.load() == 0;
}

void ZOLTAppl::ClearMemory() {
  InterpreterRunState& run = RunState();
  if (!run.interactiveFlag || handOff_.Feeding()) return;
  // The button and the menu item are grey under a running or waiting
  // program; a click that came before they greyed only beeps.
  if (!MemoryClearable()) {
    ::Beep();
    return;
  }
  handOff_.Drop();
  if (!worker_) {
    ClearMemoryOnReader();
    return;
  }
  // The worker owns the sources and the language state: it resets them
  // itself while it waits for the next statement, the GUI thread serving
  // its calls until it has. A keyboard read it waits on inside an
  // instruction (INPUT) or a block being typed ends first: the reset would
  // free what they hold.
  if (!handOff_.RunOnReader(ClearMemoryOnReader)) return;
  platform::GuiCalls::Instance().ServeUntil([this] { return !handOff_.ReaderWorkPending(); });
}
