#pragma once
// The workbench on the recording window system without a worker: the
// program's application object with its frame and menus and its window
// requests, interactive, the interpreter set up as for a batch run.
// Windows left open close unasked at the end.
#include <gtest/gtest.h>

#include <memory>

#include "app/application_menu.h"
#include "app/workbench_requests.h"
#include "app/zolt_application.h"
#include "core/app/window_requests.h"
#include "language/interpreter/run_state.h"
#include "platform/recording_window_system.h"
#include "tests/app/batch_session_fixture.h"

// The frame's menu item is not greyed.
inline bool MenuItemEnabled(const platform::RecordingWindowSystem& system, platform::WindowId frame, int id) {
  const auto& disabled = system.Get(frame).disabled;
  const auto found = disabled.find(id);
  return found == disabled.end() || !found->second;
}

class WorkbenchFixture : public BatchSessionFixture {
 protected:
  void SetUp() override {
    BatchSessionFixture::SetUp();
    RunState().stopFlag.store(false);
    RunState().interactiveFlag = 1;
    system_.SetScreen({0, 0, 1280, 1024});
    app_ = std::make_unique<ZOLTAppl>();
    ASSERT_TRUE(app_->SetUpMainWindow(&system_, ApplicationMenu()));
    requests_ = std::make_unique<WorkbenchRequests>(*app_);
    InstallWindowRequests(requests_.get());
    system_.Resize(app_->Frame(), 1200, 900);
  }
  void TearDown() override {
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument()) d->SetTextFlag(0);
    app_->Documents().CloseDocuments(nullptr, 0);
    system_.Dispatch(false);
    app_->ReleaseWindowSystem();
    InstallWindowRequests(nullptr);
    requests_.reset();
    app_.reset();
    RunState().interactiveFlag = 0;
    RunState().stopFlag.store(false);
    BatchSessionFixture::TearDown();
  }
  bool MenuEnabled(int id) const { return MenuItemEnabled(system_, app_->Frame(), id); }

  platform::RecordingWindowSystem system_;
  std::unique_ptr<ZOLTAppl> app_;
  std::unique_ptr<WorkbenchRequests> requests_;
};
