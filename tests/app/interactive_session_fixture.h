#pragma once
// An interactive session on the recording window system with a real
// interpreter worker: the program's application object with its frame and
// menus, its window requests and language hooks, the session opened as the
// workbench opens it. Lines run as Enter runs them, the test's thread
// serving the worker's calls to the GUI until the run has ended.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/application_menu.h"
#include "app/interpreter_hooks.h"
#include "app/interpreter_session.h"
#include "app/program_text_document.h"
#include "app/program_window_requests.h"
#include "app/batch/settings.h"
#include "app/zolt_application.h"
#include "core/app/window_requests.h"
#include "language/interpreter/run_state.h"
#include "platform/gui_calls.h"
#include "platform/recording_dialogs.h"
#include "platform/recording_window_system.h"
#include "tests/app/batch_session_fixture.h"

class InteractiveSessionFixture : public BatchSessionFixture {
 protected:
  void SetUp() override {
    BatchSessionFixture::SetUp();
    RunState().stopFlag.store(false);
    system_.SetScreen({0, 0, 1280, 1024});
    app_ = std::make_unique<ZOLTAppl>();
    ASSERT_TRUE(app_->SetUpMainWindow(&system_, ApplicationMenu()));
    system_.Resize(app_->Frame(), 1200, 900);
    requests_ = std::make_unique<ProgramWindowRequests>(*app_);
    InstallWindowRequests(requests_.get());
    InstallInterpreterHooks(*app_);
    Settings().newWind = 0;
    Settings().newOutput = 0;
    OpenInterpreterSession(*app_);
    app_->StartWorker();
  }
  void TearDown() override {
    app_->StopWorker();
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument())
      if (auto* text = dynamic_cast<ETextDocument*>(d)) text->SetTextFlag(0);
    app_->Documents().CloseDocuments(nullptr, 0);
    system_.Dispatch(false);
    InstallWindowRequests(nullptr);
    app_->ReleaseWindowSystem();
    requests_.reset();
    app_.reset();
    RunState().interactiveFlag = 0;
    RunState().stopFlag.store(false);
    RunState().interactiveWaitCount.store(0);
    Settings() = ProgramSettings{};
    BatchSessionFixture::TearDown();
  }

  // A new program window holding the text, caret at its start.
  ProgramTextDocument* OpenWindow(const std::string& text, int selfContained = 0) {
    auto* w = selfContained ? new ProgramTextDocument(*app_, 1) : app_->MakeProgramWindow();
    w->InitNew();
    w->InsertText(text);
    w->SetCaret(0);
    return w;
  }
  // Serves the worker until what it runs has ended (or it waits for the
  // user when untilWait is set).
  void Serve(bool untilWait = false) {
    platform::GuiCalls::Instance().ServeUntil([&] {
      if (untilWait && RunState().interactiveWaitCount.load() > 0) return true;
      return !app_->IsBusy();
    });
    system_.Dispatch(false);
  }
  // Enter on the line holding pos (or on the selection from..to).
  int Run(ProgramTextDocument* w, TextPosition from, TextPosition to = -1) {
    w->SetSelection(from, to < 0 ? from : to);
    const int handled = app_->ExecuteInputLines(*w);
    Serve();
    return handled;
  }
  static std::string Text(ETextDocument* w) { return w->GetTextRange(0, w->TextLength()); }

  platform::RecordingWindowSystem system_;
  std::unique_ptr<ZOLTAppl> app_;
  std::unique_ptr<ProgramWindowRequests> requests_;
};
