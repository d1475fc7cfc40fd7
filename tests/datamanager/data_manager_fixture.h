#pragma once
// The data manager on the recording window system, started as zoltdatav9
// starts (menus, alerts, the PRINTER unit), with its menu commands run as
// the frame runs them and alerts caught instead of shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datamanager/zolt_file_document.h"
#include "platform/common_dialogs.h"
#include "platform/recording_window_system.h"
#include "tests/datamanager/data_manager_session.h"
#include "tests/support/alert_capture.h"
#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

class DataManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    system_.SetScreen({0, 0, 1280, 1024});
    ASSERT_TRUE(session_.Start(&system_));
    app_ = &session_.App();
    system_.Resize(app_->Frame(), 1200, 900);
    alerts_ = std::make_unique<testsupport::AlertCapture>();
  }
  void TearDown() override {
    // Windows left with changes are closed without saving.
    for (int i = 0; i < 4; ++i) system_.ScriptAnswer(platform::BoxAnswer::kNo);
    if (app_) app_->Documents().CloseDocuments(nullptr, 0);
    system_.Dispatch(false);
    alerts_.reset();
    session_.Stop();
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
  // The values of the current window's series of that name.
  std::vector<double> Values(const char* name) {
    ZOLTFileDocument* w = Current();
    const int item = w->FindSeriesByName(name);
    if (item < 0) return {};
    std::vector<double> v(static_cast<std::size_t>(w->EntryObservations(item)));
    w->ReadSeriesValues(item, v.data(), static_cast<int>(v.size()));
    return v;
  }

  platform::RecordingWindowSystem system_;
  DataManagerSession session_;
  ZOLTDataAppl* app_ = nullptr;
  std::unique_ptr<testsupport::AlertCapture> alerts_;
  testsupport::ProgramFolder folder_;
};
