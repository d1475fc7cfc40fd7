#pragma once
// The workbench's application object on the recording window system, with
// the message file, the windowed requests and a folder of its own: the
// fixture of the Help menu's online commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/zolt_application.h"
#include "core/app/window_requests.h"
#include "core/messages/message_file.h"
#include "gui/framework/document.h"
#include "gui/framework/document_manager.h"
#include "app/windowed_requests.h"
#include "platform/recording_window_system.h"
#include "tests/support/alert_capture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

// The application, keeping the commands it was asked to run.
class CommandKeepingAppl : public ZOLTAppl {
 public:
  int PreCommand(int id) override {
    commands.push_back(id);
    return 0;
  }
  std::vector<int> commands;
};

class OnlineAppTest : public testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<CommandKeepingAppl>();
    ASSERT_TRUE(app_->SetUpMainWindow(&system_, {}));
    requests_ = std::make_unique<WindowedRequests>(*app_);
    InstallWindowRequests(requests_.get());
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
    alerts_ = std::make_unique<testsupport::AlertCapture>();
  }
  void TearDown() override {
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument()) d->SetTextFlag(0);
    app_->Documents().CloseDocuments(nullptr, 0);
    alerts_.reset();
    InstallWindowRequests(nullptr);
    app_->ReleaseWindowSystem();
    app_.reset();
    CloseMessageFile();
  }
  // The texts of the alerts shown since the test began.
  std::vector<std::string> Alerts() { return testsupport::AlertCapture::Texts(); }
  int DocumentCount() {
    int n = 0;
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument()) ++n;
    return n;
  }
  platform::RecordingDialogs& Dialogs() { return system_.RecordedDialogs(); }

  platform::RecordingWindowSystem system_;
  std::unique_ptr<CommandKeepingAppl> app_;
  std::unique_ptr<WindowedRequests> requests_;
  testsupport::TempDir folder_;
  std::unique_ptr<testsupport::AlertCapture> alerts_;
};
