// A table document on the Qt back end, offscreen: Select All and Copy, run
// as the frame's menu commands, leave the table on the system clipboard
// as tab-separated lines, read back through Qt's own clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "gui/framework/command_ids.h"
#include "gui/framework/windowed_application.h"
#include "tests/gui/table/numeric_table_document.h"
#include "tests/support/offscreen_qt.h"

namespace {

class TableApplication : public EWindowedApplication {
 public:
  TableApplication() : EWindowedApplication("Offscreen Tables") {}
};

class QtTableTest : public OffscreenFrameTest<TableApplication> {
 protected:
  void SetUp() override { OpenFrame({}); }
  void TearDown() override {
    app_->Documents().CloseDocuments(nullptr, 0);
    QtTableProcess();
    CloseFrame();
    QtTableProcess();
  }
  static void QtTableProcess() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      system_->Dispatch(false);
    }
  }
};

TEST_F(QtTableTest, SelectAllAndCopyLeaveTabSeparatedLinesOnTheClipboard) {
  auto* d = new NumericTableDocument(*app_, 40, 3);
  d->Activate();
  system_->SizeClient(d->GetFrameWindow(), 600, 400);
  QtTableProcess();
  QGuiApplication::clipboard()->clear();
  app_->RunFrameCommand(command::kSelectAll);
  app_->RunFrameCommand(command::kCopy);
  QtTableProcess();
  const std::string text = QGuiApplication::clipboard()->text().toStdString();
  // Row r, column c holds (r + 1)(c + 1) / 7 to four decimals.
  std::string expected;
  char cell[40];
  for (int r = 1; r <= 40; ++r)
    for (int c = 1; c <= 3; ++c) {
      std::snprintf(cell, sizeof cell, "%.4f", r * c / 7.0);
      expected += cell;
      expected += c < 3 ? '\t' : '\n';
    }
  EXPECT_EQ(text, expected);
  EXPECT_EQ(text.substr(0, 21), "0.1429\t0.2857\t0.4286\n");
}

}  // namespace
