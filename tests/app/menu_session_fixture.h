#pragma once
// The workbench with the language as a session starts it, for the tests of
// its menus: the interpreter's hooks (user menus among them) on this
// workbench, a fresh session, an empty report history, paste-and-execute
// on; text windows holding what a person typed.
#include <string>

#include "app/interpreter_hooks.h"
#include "app/zolt_text_document.h"
#include "core/report/report_history.h"
#include "language/executor/reset_session.h"
#include "platform/recording_editing_control.h"
#include "tests/app/workbench_fixture.h"
#include "wizards/framework/paste_and_execute.h"

class MenuSessionFixture : public WorkbenchFixture {
 protected:
  void SetUp() override {
    WorkbenchFixture::SetUp();
    InstallInterpreterHooks(*app_);
    ResetSession(0);
    TheReportHistory().Clear();
    PasteAndExecute() = 1;
  }
  void TearDown() override {
    UserMenuRemove(0);
    app_->HandOff().Drop();
    TheReportHistory().Clear();
    WorkbenchFixture::TearDown();
  }
  // A new text window holding the text, unchanged and active.
  ZOLTTextDocument* OpenText(const std::string& text) {
    auto* w = new ZOLTTextDocument(*app_);
    w->InitNew();
    static_cast<platform::RecordingEditingControl*>(w->Control())->InsertText(0, text);
    w->SetTextFlag(0);
    w->Activate();
    return w;
  }
};
