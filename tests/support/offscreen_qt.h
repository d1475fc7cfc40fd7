#pragma once
// Test fixtures on the Qt window system offscreen: the window system loaded
// once for a suite, and a windowed application with its frame on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "graphics/printing/printer_state.h"
#include "app/windowed_requests.h"
#include "language/interpreter/run_state.h"
#include "platform/qt_module.h"

class OffscreenQtTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string reason;
    system_ = platform::LoadQtWindowSystem(reason);
    ASSERT_NE(system_, nullptr) << reason;
  }
  // The program's printers print into the PDF file on this window
  // system's printers, without dialogs, until StopPrintingIntoFile.
  static void PrintIntoFile(const std::string& pdf) {
    PrinterState().settings = {};
    PrinterState().settings.outputFile = pdf;
    PrinterState().dialogs = nullptr;
    PrinterState().findPrinters = [](PrinterAccess& access, std::string&) {
      access = {&system_->Printers(), &system_->Measurer()};
      return true;
    };
  }
  static void StopPrintingIntoFile() {
    PrinterState().findPrinters = nullptr;
    PrinterState().settings = {};
  }

  static inline platform::WindowSystem* system_ = nullptr;
};

// `App` is a windowed application; each test opens it with its frame (and
// its windowed requests, as the workbench does) and closes it again, with
// the run's stop flag clear on both sides.
template <class App>
class OffscreenFrameTest : public OffscreenQtTest {
 protected:
  void OpenFrame(const std::vector<platform::MenuEntry>& menu) {
    ASSERT_NE(system_, nullptr);
    RunState().stopFlag.store(false);
    app_ = std::make_unique<App>();
    ASSERT_TRUE(app_->SetUpMainWindow(system_, menu));
    requests_ = std::make_unique<WindowedRequests>(*app_);
    InstallWindowRequests(requests_.get());
  }
  void CloseFrame() {
    app_->ReleaseWindowSystem();
    requests_.reset();
    app_.reset();
    RunState().stopFlag.store(false);
  }

  std::unique_ptr<App> app_;
  std::unique_ptr<WindowedRequests> requests_;
};
