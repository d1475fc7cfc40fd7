#pragma once
// The fixture of tests of dialogs and boxes on the recording window
// system: a windowed application with its frame, and its windowed
// requests installed as the workbench installs them.
#include <gtest/gtest.h>

#include <memory>

#include "core/app/window_requests.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "language/interpreter/run_state.h"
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

// The fixture of tests of document windows: the same application with its
// frame at a given size, no stop left from an earlier test, and every
// document closed before the application goes.
class RecordingDocumentsTest : public testing::Test {
 protected:
  explicit RecordingDocumentsTest(int frameWidth = 1200, int frameHeight = 900)
      : frameWidth_(frameWidth), frameHeight_(frameHeight) {}
  void SetUp() override {
    RunState().stopFlag.store(false);
    app_ = std::make_unique<EWindowedApplication>("Tests");
    ASSERT_TRUE(app_->SetUpMainWindow(&system_, {}));
    requests_ = std::make_unique<WindowedRequests>(*app_);
    InstallWindowRequests(requests_.get());
    system_.Resize(app_->Frame(), frameWidth_, frameHeight_);
  }
  void TearDown() override {
    app_->Documents().CloseDocuments(nullptr, 0);
    system_.Dispatch(false);
    app_->ReleaseWindowSystem();
    InstallWindowRequests(nullptr);
    requests_.reset();
    app_.reset();
  }

  platform::RecordingWindowSystem system_;
  std::unique_ptr<EWindowedApplication> app_;
  std::unique_ptr<WindowedRequests> requests_;

 private:
  int frameWidth_, frameHeight_;
};
