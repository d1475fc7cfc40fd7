// Report windows and the report history in the workbench, on the
// recording window system: titled reports open windows and fill the
// "Report Windows" popup newest first, an item opens its report again
// after its window closed and after END, "Restore Report" is grey until
// the first report, and Close All Reports closes report windows only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program_commands.h"
#include "app/zolt_application.h"
#include "core/app/window_requests.h"
#include "core/memory/ememory.h"
#include "core/report/output_report.h"
#include "core/report/report_history.h"
#include "core/report/spread_report.h"
#include "gui/framework/document_manager.h"
#include "gui/report/report_history_menu.h"
#include "gui/report/zolt_report.h"
#include "gui/text/text_document.h"
#include "app/windowed_requests.h"
#include "platform/recording_window_system.h"
#include "tests/app/recording_workbench.h"

namespace {

using platform::MenuEntry;

class ReportWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The history is reached through a free function and is not part of the workbench, so reports
    // of an earlier test would still be in it. It is emptied before the frame opens, since the
    // popup and the grey state are read from a fresh start.
    TheReportHistory().Clear();
    OpenRecordingWorkbench(system_, app_, requests_);
  }
  void TearDown() override {
    CloseRecordingWorkbench(app_, requests_);
    TheReportHistory().Clear();
  }
  // A titled report of one cell, shown as the instructions show theirs.
  static void ShowReport(const std::string& title, int value) {
    // The report comes from the permanent pool, the one the END step of the first test frees. It
    // is deleted as soon as it has been shown, so whatever the windows and the history show later
    // must be their own copies.
    SPREADREPORT* report = CreateReport(kPoolPermanent, 1);
    report->SetTitle(title.c_str());
    report->AddInteger(0, 0, kCellRight, value);
    OutputReport(report, title.c_str());
    delete report;
  }
  // Walks the frame's documents in list order and keeps those the cast recognises, so text windows
  // drop out. The newest report comes last, the reverse of the popup's order.
  std::vector<ZOLTReport*> ReportWindows() {
    std::vector<ZOLTReport*> windows;
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument())
      if (auto* r = dynamic_cast<ZOLTReport*>(d)) windows.push_back(r);
    return windows;
  }
  const platform::RecordingWindowSystem::Window& Frame() const { return system_.Get(app_->Frame()); }
  // An id that was never recorded as disabled counts as enabled, so false can also mean that
  // nothing has touched the item yet.
  bool Grey(int id) const {
    const auto it = Frame().disabled.find(id);
    return it != Frame().disabled.end() && it->second;
  }

  // Declared first and so destroyed last: the application is given a pointer to this system and
  // must not outlive it.
  platform::RecordingWindowSystem system_;
  std::unique_ptr<ZOLTAppl> app_;
  std::unique_ptr<WindowedRequests> requests_;
};

TEST_F(ReportWindowsTest, SixteenReportsFillThePopupNewestFirstAndTheThirdItemReopensR14AfterEnd) {
  for (int n = 1; n <= 16; ++n) ShowReport("R" + std::to_string(n), n);
  ASSERT_EQ(ReportWindows().size(), 16u);
  EXPECT_EQ(ReportWindows().back()->Report().Title(), std::string("R16"));

  const auto popup = Frame().itemPopups.find(command::kRestoreReport);
  ASSERT_NE(popup, Frame().itemPopups.end());
  EXPECT_EQ(popup->second.caption, "Report Windows");
  const std::vector<MenuEntry>& items = popup->second.items;
  ASSERT_EQ(items.size(), 15u);
  // The popup holds 15 items, so of 16 reports the oldest, R1, has none. Position 0 is "&1 R16"
  // with the first id plus 14, and position 14 is "&15 R2" with the first id itself: captions
  // count up while ids count down.
  for (int p = 0; p < 15; ++p) {
    EXPECT_EQ(items[p].caption, "&" + std::to_string(p + 1) + " R" + std::to_string(16 - p));
    EXPECT_EQ(items[p].id, command::kFirstReportWindow + 14 - p);
  }
  EXPECT_EQ(items.front().id, 27014);
  EXPECT_EQ(items.back().id, 27000);

  // Every window closed, then END: the history keeps its copies.
  app_->Documents().CloseDocuments(nullptr, 0);
  // With no report window left, the single one found after the command can only come from the
  // history.
  ASSERT_TRUE(ReportWindows().empty());
  // Plays the part of END by releasing the permanent pool the reports were created in.
  MemFreePermAll(0);
  // Item 2 is the third one, "&3 R14", with id 27014 - 2 = 27012.
  app_->RunFrameCommand(items[2].id);
  ASSERT_EQ(ReportWindows().size(), 1u);
  ZOLTReport* reopened = ReportWindows().front();
  EXPECT_EQ(reopened->Report().Title(), std::string("R14"));
  EXPECT_EQ(app_->Documents().GetActiveDocument(), reopened);
  ReportCell cell;
  ASSERT_TRUE(reopened->Report().GetCell(0, 0, cell));
  // ShowReport put n in the cell, so 14 proves that the contents came back and not just the title.
  EXPECT_EQ(cell.integer, 14);
  int context = 0;
  const char* topic = nullptr;
  ASSERT_TRUE(reopened->GetHelpTopic(&context, &topic));
  EXPECT_EQ(context, 4070);
  EXPECT_STREQ(topic, "reportwindow");
}

TEST_F(ReportWindowsTest, RestoreReportIsGreyBeforeTheFirstReportAndThePopupAfterIt) {
  // Called by hand, as no user opens a menu here; the grey states are read after it.
  app_->OnInitMenu();
  EXPECT_TRUE(Grey(command::kRestoreReport));
  EXPECT_EQ(Frame().itemPopups.count(command::kRestoreReport), 0u);
  EXPECT_FALSE(Grey(command::kCloseAllReports));
  ShowReport("Only", 1);
  app_->OnInitMenu();
  EXPECT_FALSE(Grey(command::kRestoreReport));
  // Asserted before the lookup below, because at() throws on a missing key.
  ASSERT_EQ(Frame().itemPopups.count(command::kRestoreReport), 1u);
  EXPECT_EQ(Frame().itemPopups.at(command::kRestoreReport).items.size(), 1u);
}

TEST_F(ReportWindowsTest, CloseAllReportsClosesReportWindowsAndLeavesTheOthers) {
  // The text window is opened before the reports, so it heads the document list and must be the
  // only document left at the end.
  app_->NewTextWindow();
  ShowReport("A", 1);
  ShowReport("B", 2);
  ASSERT_EQ(ReportWindows().size(), 2u);
  app_->RunFrameCommand(command::kCloseAllReports);
  EXPECT_TRUE(ReportWindows().empty());
  ASSERT_NE(app_->Documents().FirstDocument(), nullptr);
  EXPECT_NE(dynamic_cast<ETextDocument*>(app_->Documents().FirstDocument()), nullptr);
  EXPECT_EQ(app_->Documents().FirstDocument()->NextDocument(), nullptr);
  // The history is untouched by closing.
  EXPECT_EQ(TheReportHistory().Count(), 2);
}

}  // namespace
