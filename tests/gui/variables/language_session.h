#pragma once
// Document windows on the recording window system beside a language
// session on the same (GUI) thread, as a workbench between two commands:
// a fresh language state with the interpreter's own instructions, DECLARE
// and the series statements; program lines run as a batch file whose
// output is captured. The workbench is a frame host that refreshes after
// commands, runs pop-up commands on the active document and can be marked
// busy as a run marks it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app/window_requests.h"
#include "core/io/unit.h"
#include "core/io/unit_settings.h"
#include "core/io/unit_table.h"
#include "core/memory/ememory.h"
#include "core/messages/interpreter_link.h"
#include "core/messages/message_file.h"
#include "core/messages/message_mode.h"
#include "core/text/disk_file.h"
#include "gui/windowed_requests.h"
#include "language/interpreter/allocate_instruction.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/declare_instructions.h"
#include "language/statements/interpreter_state.h"
#include "language/values/series_table.h"
#include "language/values/symbol_context.h"
#include "language/values/type_table.h"
#include "language/values/value_kinds.h"
#include "platform/recording_window_system.h"
#include "tests/core/text/capture_sink.h"
#include "tests/support/frame_host.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_application.h"

class SessionWorkbench : public testsupport::FrameHost {
 public:
  using FrameHost::FrameHost;
  void RefreshAfterCommand() override { Documents().Broadcast(kAfterCommandNotice, 0); }
  bool IsBusy() const override { return busy; }
  void RunFrameCommand(int id) override {
    Documents().DoActiveDocumentCommand(id);
    RefreshAfterCommand();
  }
  static constexpr int kAfterCommandNotice = 1027;
  bool busy = false;
};

class LanguageSessionDocumentsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The language's memory belongs to the application's thread records:
    // an application of the test's own when an earlier test let the
    // process's go.
    if (!EApplication::Instance()) application_ = std::make_unique<TestApplication>();
    RunState().stopFlag.store(false);
    system_.SetScreen({0, 0, 1280, 1024});
    workbench_ = std::make_unique<SessionWorkbench>(system_, "Session");
    system_.Resize(workbench_->OwnerFrame(), 1200, 900);
    requests_ = std::make_unique<WindowedRequests>(*workbench_);
    InstallWindowRequests(requests_.get());
    SetOutputSink(nullptr);
    FlushOutputLine();
    SetOutputSink(&sink_);
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
    SetMessageMode(kMessageNormal);
    Interpreter() = InterpreterState{};
    Symbols() = SymbolContext{};
    InitInterpreter();
    InstallSeriesValueKind();
    ResetLanguageState();
    RegisterInterpreterInstructions();
    RegisterSeriesInstructions();
    RegisterDeclarationInstructions();
    InterpreterRunState& run = RunState();
    run.interactiveFlag = 0;
    run.startupFile.clear();
    run.applyDefinitions = nullptr;
    run.afterError = false;
    CurrentUnitSettings() = UnitSettings{};
    input_ = UnitTable::FindUnit("INPUT", UnitTable::kCreate);
    input_->SetMode(unitmode::kCarryMode);
  }
  void TearDown() override {
    workbench_.reset();
    InstallWindowRequests(nullptr);
    requests_.reset();
    EmptySourceStack();
    DeleteRetiredSources();
    for (UNIT* unit = UnitTable::First(); unit; unit = UnitTable::First()) DeleteUnit(unit);
    ClearSeriesState();
    InstallValueKind(ValueKind::Series, ValueKindHooks{});
    SetMessageInterpreterLink(nullptr);
    SetCurrentTypeTable(nullptr);
    Symbols() = SymbolContext{};
    Interpreter() = InterpreterState{};
    MemFreeAllTemp();
    CloseMessageFile();
    SetOutputSink(nullptr);
    FlushOutputLine();
    application_.reset();
  }

  // Runs the lines as a batch file (the first error ends them) and
  // answers what they printed.
  std::string RunLines(const std::string& text) {
    const std::string path = dir_.Write("lines" + std::to_string(++programs_) + ".zpf", text);
    // As a batch run starts each file, without a reset of the language.
    const int highBits = input_->Mode() & ~unitmode::kOpenBits;
    input_->Device()->Close();
    input_->ResetState();
    input_->SetMode(highBits);
    input_->SetFileName(path);
    EmptySourceStack();
    DeleteRetiredSources();
    input_->Device()->SetHandle(OpenDiskFile(path.c_str(), 0));
    sink_.lines.clear();
    PushUnitSource(input_, sourceflag::kBatchFile);
    RunInterpreter();
    FlushOutputLine();
    return sink_.All();
  }

  std::unique_ptr<TestApplication> application_;
  platform::RecordingWindowSystem system_;
  std::unique_ptr<SessionWorkbench> workbench_;
  std::unique_ptr<WindowedRequests> requests_;
  CaptureSink sink_;
  testsupport::TempDir dir_;
  UNIT* input_ = nullptr;
  int programs_ = 0;
};
