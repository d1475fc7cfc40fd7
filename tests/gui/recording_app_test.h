#pragma once
// The fixture of tests of dialogs and boxes on the recording window
// system: a windowed application with its frame, and its windowed
// requests installed as the workbench installs them.
#include <gtest/gtest.h>

#include <memory>

#include "core/app/window_requests.h"
#include "gui/windowed_application.h"
#include "gui/windowed_requests.h"
#include "platform/recording_window_system.h"

class RecordingAppTest : public testing::Test {
 protected:
  void SetUp() override {
    system_.SetScreen({0, 0, 1280, 1024});
    app_ = std::make_unique<EWindowedApplication>("Tests");
    ASSERT_TRUE(app_->SetUpMainWindow(&system_, {}));
    requests_ = std::make_unique<WindowedRequests>(*app_);
    InstallWindowRequests(requests_.get());
  }
  void TearDown() override {
    InstallWindowRequests(nullptr);
    app_->ReleaseWindowSystem();
    app_.reset();
  }

  platform::RecordingWindowSystem system_;
  std::unique_ptr<EWindowedApplication> app_;
  std::unique_ptr<WindowedRequests> requests_;
};
