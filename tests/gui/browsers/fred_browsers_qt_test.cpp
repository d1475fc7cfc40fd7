// The FRED browser on the Qt back end, offscreen, against recorded
// replies served on 127.0.0.1: Data Browsers/FRED(online) shows the main
// categories laid out by the real fonts, and Return on the first line
// opens its series and its subcategories in windows of their own.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataio/sources/web_service_settings.h"
#include "gui/browsers/fred_list_windows.h"
#include "gui/browsers/fred_series_window.h"
#include "gui/framework/windowed_application.h"
#include "tests/gui/browsers/fred_browser_replies.h"
#include "tests/support/alert_capture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/temp_dir.h"

namespace {

// Drives the category browser through a running event loop, so window sizes and key handling come
// from the toolkit. The fixture opens a frame, starts a loopback server over a temporary folder
// and points the global web settings at it; teardown undoes this. The test writes a reply file,
// opens a window that fetches it, then dispatches events until the window reaches the expected
// state. Replies must be on disk before the command or key that requests them.
class FREDQtApplication : public EWindowedApplication {
 public:
  FREDQtApplication() : EWindowedApplication("FRED") {}
};

class FREDBrowsersQtTest : public OffscreenFrameTest<FREDQtApplication> {
 protected:
  void SetUp() override {
    OpenFrame({});
    fredbrowsertest::MakeFREDFolders(root_);
    testsupport::LoopbackServer::Options options;
    options.fredKey = fredbrowsertest::kKey;
    server_ = std::make_unique<testsupport::LoopbackServer>(root_.path(), options);
    ASSERT_TRUE(server_->started());
    saved_ = CurrentWebServiceSettings();
    CurrentWebServiceSettings().fredAddress = server_->Url("/");
    CurrentWebServiceSettings().fredKey = fredbrowsertest::kKey;
    alerts_ = std::make_unique<testsupport::AlertCapture>();
  }
  void TearDown() override {
    // The capture goes first, while the frame it was made after still exists. The settings are
    // global to the process, so they are put back even when there is no application to close.
    alerts_.reset();
    CurrentWebServiceSettings() = saved_;
    if (app_) {
      app_->Documents().CloseDocuments(nullptr, 0);
      system_->Dispatch(false);
      CloseFrame();
    }
  }
  // Runs the loop until the condition holds (at most 10 s).
  static bool FREDQtPollUntil(const std::function<bool()>& done) {
    // The condition is tested before the deadline and before any dispatch, so one that already
    // holds returns true without running the loop. The limit is checked only between dispatches.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      system_->Dispatch(false);
    }
    return true;
  }
  EDocument* Named(const std::string& title) {
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument())
      if (d->GetName() == title) return d;
    return nullptr;
  }

  testsupport::TempDir root_;
  std::unique_ptr<testsupport::LoopbackServer> server_;
  WebServiceSettings saved_;
  // Made after the frame, whose requests install the alert box.
  std::unique_ptr<testsupport::AlertCapture> alerts_;
};

TEST_F(FREDBrowsersQtTest, ReturnOnACategoryOpensItsSeriesAndSubcategories) {
  using fredbrowsertest::ListReply;
  root_.Write("fred/category/children", ListReply("categories", "category", {{"32991", "Money"}, {"22", "Leaf"}}));
  OpenFREDBrowser(*app_);
  auto* root = dynamic_cast<FREDCategoryWindow*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(root, nullptr);
  // A page of more than two lines means the layout has given the list room for both categories
  // before the key is sent.
  ASSERT_TRUE(FREDQtPollUntil([&] { return root->IsReady() && root->VViewScroll::PageSize() > 2; }));
  EXPECT_EQ(root->GetName(), "FRED - Main Categories");
  EXPECT_EQ(root->GetItemCount(), 2);

  root_.Write("fred/category/series",
              fredbrowsertest::SeriesReply({{"GDPC1", "Real Gross Domestic Product", "1947-04-01", "1948-01-01", "Q"}}));
  // The server ignores the query, so this overwrites the root list's reply at the same path. One
  // item instead of two shows that the new window fetched again.
  root_.Write("fred/category/children", ListReply("categories", "category", {{"5", "Banking"}}));
  system_->SendKey("Return");
  // The subcategories window opens after the series window, so once it is found the series window
  // can be looked up without polling.
  ASSERT_TRUE(FREDQtPollUntil([&] { return Named("FRED - Subcategories of Money") != nullptr; }))
      << server_->Requests();
  auto* series = dynamic_cast<FREDSeriesWindow*>(Named("FRED - Series from Money"));
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(series->EntryCount(), 1);
  auto* sub = dynamic_cast<FREDCategoryWindow*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetName(), "FRED - Subcategories of Money");
  ASSERT_TRUE(FREDQtPollUntil([&] { return sub->IsReady(); }));
  EXPECT_EQ(sub->GetItemCount(), 1);
  EXPECT_TRUE(testsupport::AlertCapture::Texts().empty());
}

}  // namespace
