#pragma once
// The data manager on the recording window system, started as zoltdatav9
// starts (menus, alerts, the PRINTER unit), with its menu commands run as
// the frame runs them and alerts caught instead of shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "core/messages/message_file.h"
#include "core/messages/message_mode.h"
#include "datamanager/data_manager_startup.h"
#include "datamanager/zolt_data_appl.h"
#include "datamanager/zolt_file_document.h"
#include "gui/windowed_requests.h"
#include "language/interpreter/run_state.h"
#include "platform/common_dialogs.h"
#include "platform/recording_window_system.h"
#include "tests/support/alert_capture.h"
#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

class DataManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    RunState().stopFlag.store(false);
    system_.SetScreen({0, 0, 1280, 1024});
    PrepareDataManager();
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
    app_ = std::make_unique<ZOLTDataAppl>();
    ASSERT_TRUE(SetUpDataManagerWindow(*app_, &system_));
    requests_ = std::make_unique<WindowedRequests>(*app_);
    InstallWindowRequests(requests_.get());
    system_.Resize(app_->Frame(), 1200, 900);
    alerts_ = std::make_unique<testsupport::AlertCapture>();
  }
  void TearDown() override {
    // Windows left with changes are closed without saving.
    for (int i = 0; i < 4; ++i) system_.ScriptAnswer(platform::BoxAnswer::kNo);
    app_->Documents().CloseDocuments(nullptr, 0);
    system_.Dispatch(false);
    alerts_.reset();
    app_->ReleaseWindowSystem();
    InstallWindowRequests(nullptr);
    requests_.reset();
    app_.reset();
    SetMessageHook(DefaultMessageHook);
    SetMessageMode(kMessageNormal);
  }

  // A menu command as the frame runs it; then the menus as a menu that
  // opens sees them.
  void Command(int id) {
    system_.Inject(app_->Frame(), {platform::EventKind::kCommand, id});
    RefreshMenus();
  }
  void RefreshMenus() { system_.Inject(app_->Frame(), {platform::EventKind::kInitMenu, 0}); }
  bool Enabled(int id) {
    const auto& disabled = system_.Get(app_->Frame()).disabled;
    const auto it = disabled.find(id);
    return it == disabled.end() || !it->second;
  }
  void ScriptFile(const std::string& path) {
    system_.Dialogs().Script(platform::FileDialogAnswer{false, {path}, 0});
  }
  void ScriptCancelledFile() { system_.Dialogs().Script(platform::FileDialogAnswer{}); }
  static std::vector<std::string>& Alerts() { return testsupport::AlertCapture::Texts(); }
  ZOLTFileDocument* Current() { return app_->CurrentDataWindow(); }

  platform::RecordingWindowSystem system_;
  std::unique_ptr<ZOLTDataAppl> app_;
  std::unique_ptr<WindowedRequests> requests_;
  std::unique_ptr<testsupport::AlertCapture> alerts_;
  testsupport::ProgramFolder folder_;
};
