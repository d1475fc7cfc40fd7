#pragma once
// Document windows on the recording window system beside a language
// session on the same (GUI) thread, as a workbench between two commands:
// the interpreter with its own instructions, the series statements and
// DECLARE; program lines run as a batch file whose output is captured.
// The workbench is a frame host that refreshes after commands, runs
// pop-up commands on the active document and can be marked busy as a run
// marks it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app/window_requests.h"
#include "app/windowed_requests.h"
#include "language/statements/declare_instructions.h"
#include "platform/recording_window_system.h"
#include "tests/language/interpreter/interpreter_fixture.h"
#include "tests/support/frame_host.h"
#include "tests/support/series_language_fixture.h"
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

class LanguageSessionDocumentsTest : public WithSeriesLanguage<InterpreterTest> {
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
    WithSeriesLanguage<InterpreterTest>::SetUp();
    RegisterDeclarationInstructions();
  }
  void TearDown() override {
    workbench_.reset();
    InstallWindowRequests(nullptr);
    requests_.reset();
    WithSeriesLanguage<InterpreterTest>::TearDown();
    application_.reset();
  }

  // Runs the lines as a batch file (the first error ends them) and
  // answers what they printed.
  std::string RunLines(const std::string& text) {
    const std::string path = Write("lines" + std::to_string(++programs_) + ".zpf", text);
    // As a batch run starts each file, without a reset of the language.
    const int highBits = input->Mode() & ~unitmode::kOpenBits;
    input->Device()->Close();
    input->ResetState();
    input->SetMode(highBits);
    input->SetFileName(path);
    EmptySourceStack();
    DeleteRetiredSources();
    input->Device()->SetHandle(OpenDiskFile(path.c_str(), 0));
    sink.lines.clear();
    PushUnitSource(input, sourceflag::kBatchFile);
    RunInterpreter();
    FlushOutputLine();
    return sink.All();
  }

  std::unique_ptr<TestApplication> application_;
  platform::RecordingWindowSystem system_;
  std::unique_ptr<SessionWorkbench> workbench_;
  std::unique_ptr<WindowedRequests> requests_;
  int programs_ = 0;
};
