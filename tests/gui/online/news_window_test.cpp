// Help/News against recorded feeds of a server on 127.0.0.1, on the
// recording window system: the text and styles of two items, a click on a
// headline handing its address on and one elsewhere doing nothing, only
// web addresses reaching the browser, a feed that is no XML or cannot be
// fetched opening nothing and saying nothing, a feed without its root
// giving an empty window, and typing changing nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/app/window_requests.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/document.h"
#include "gui/online/news_document.h"
#include "gui/online/show_news.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "platform/recording_editing_control.h"
#include "platform/recording_window_system.h"
#include "tests/support/alert_capture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::LoopbackServer;
using testsupport::TempDir;

// The tests drive the news command end to end. The fixture writes a feed into a temporary
// directory that a loopback server serves, and ShowNews fetches the address returned here from the
// feed field, so a test has to set that field first. Clicks on the recording control then end up
// in the fixture's opened_ list or, once a test clears the link opener, in a program found on the
// PATH.
class NewsApplication : public EWindowedApplication {
 public:
  NewsApplication() : EWindowedApplication("News") {}
  std::string GetNewsFeedURL() const override { return feed; }
  std::string feed;
};

// The arguments go into the XML unescaped, so a '<' or '&' in one would become markup.
std::string NewsItem(const char* date, const char* lead, const char* url, const char* details) {
  return std::string("<item><date>") + date + "</date><lead>" + lead + "</lead><url>" + url + "</url><details>" +
         details + "</details></item>";
}

class NewsWindowTest : public testing::Test {
 protected:
  // The link opener is static to ENewsDocument and captures this fixture, so it would outlive the
  // test if TearDown did not clear it.
  void SetUp() override {
    app_ = std::make_unique<NewsApplication>();
    ASSERT_TRUE(app_->SetUpMainWindow(&system_, {}));
    requests_ = std::make_unique<WindowedRequests>(*app_);
    InstallWindowRequests(requests_.get());
    ServeNewsCommand(*app_);
    server_ = std::make_unique<LoopbackServer>(site_.path());
    ASSERT_TRUE(server_->started());
    alerts_ = std::make_unique<testsupport::AlertCapture>();
    ENewsDocument::SetLinkOpener([this](const std::string& url) { opened_.push_back(url); });
  }
  // The order matters: documents are closed and events dispatched while the application still
  // exists. The requests object is uninstalled before it is destroyed, so no dangling pointer
  // stays installed, and it goes before the application it was built on.
  void TearDown() override {
    ENewsDocument::SetLinkOpener(nullptr);
    alerts_.reset();
    app_->Documents().CloseDocuments(nullptr, 0);
    system_.Dispatch(false);
    InstallWindowRequests(nullptr);
    app_->ReleaseWindowSystem();
    requests_.reset();
    app_.reset();
  }
  // The feed served, then Help/News.
  int ShowFeed(const std::string& feed) {
    site_.Write("news/zoltnews.xml", feed);
    app_->feed = server_->Url("/news/zoltnews.xml");
    // A result of 0 does not prove that no window opened: a feed without its root gives 0 and an
    // empty window. Tests therefore check the documents as well.
    return ShowNews(*app_);
  }
  // Null when there is no document or the first one is of another type, so callers assert on it
  // before use.
  ENewsDocument* News() { return dynamic_cast<ENewsDocument*>(app_->Documents().FirstDocument()); }
  // The unchecked cast holds because the windows are created on the recording window system.
  static platform::RecordingEditingControl& Control(ENewsDocument* w) {
    return *static_cast<platform::RecordingEditingControl*>(w->Control());
  }
  int DocumentCount() {
    int n = 0;
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument()) ++n;
    return n;
  }

  platform::RecordingWindowSystem system_;
  std::unique_ptr<NewsApplication> app_;
  std::unique_ptr<WindowedRequests> requests_;
  // Declared before the server, so the directory is removed only after the server reading from it
  // is gone.
  TempDir site_;
  std::unique_ptr<LoopbackServer> server_;
  std::unique_ptr<testsupport::AlertCapture> alerts_;
  std::vector<std::string> opened_;
};

TEST_F(NewsWindowTest, TwoItemsShowHeadlineDateAndDetailsAndAClickOnAHeadlineOpensItsAddress) {
  ASSERT_EQ(mkdir((site_.path() + "/news").c_str(), 0700), 0);
  ASSERT_EQ(ShowFeed("<?xml version=\"1.0\"?>\n<news>" +
                     NewsItem("1 May", "Version 9.2", "https://example.org/one", "New estimators.") +
                     "<!-- a comment is no item -->" +
                     NewsItem("2 June", "Course", "https://example.org/two", "Ten days.") + "</news>"),
            1);
  // Equality with a single line also shows that the feed was fetched just once.
  EXPECT_EQ(server_->Requests(), "/news/zoltnews.xml\n");
  ENewsDocument* w = News();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetName(), "News Update");
  platform::RecordingEditingControl& c = Control(w);
  // The headline takes positions 0 to 10, its line end is 11 and the date line starts at 12. With
  // 23 characters and two line ends after that, the second headline starts at 37.
  const std::string first = "Version 9.2\n1 May - New estimators.\n\n";
  EXPECT_EQ(c.Text(), first + "Course\n2 June - Ten days.\n\n");
  // Headlines in style 12, dates and details in 11, line ends plain.
  const long second = static_cast<long>(first.size());
  EXPECT_EQ(c.StyleAt(0), kNewsHeadlineStyle);
  EXPECT_EQ(c.StyleAt(second + 5), kNewsHeadlineStyle);
  EXPECT_EQ(c.StyleAt(12), kNewsDetailStyle);
  EXPECT_EQ(c.StyleAt(11), 0);
  for (const int style : {kNewsDetailStyle, kNewsHeadlineStyle}) {
    const platform::TextStyleLook* look = c.StyleLook(style);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->fontFace, "Arial");
    EXPECT_EQ(look->fontSize, 16);
    EXPECT_EQ(look->hotspot, style == kNewsHeadlineStyle);
  }
  EXPECT_TRUE(c.WordWrap());
  EXPECT_FALSE(c.MarkerMarginShown());
  EXPECT_EQ(w->SelectionEnd(), 0);
  // A click inside the second headline, then on a date line.
  c.Click(second + 3);
  // Position 12 is the start of the first date line and second + 9 = 46 lies in "June", so only
  // the click at 40, inside "Course", may add an address.
  c.Click(12);
  c.Click(second + 9);
  EXPECT_EQ(opened_, std::vector<std::string>{"https://example.org/two"});
  // Typing changes nothing; the window has nothing to save.
  c.Type("xy");
  EXPECT_EQ(c.Text().substr(0, first.size()), first);
  EXPECT_EQ(w->GetTextFlag(), 0);
  EXPECT_TRUE(testsupport::AlertCapture::Texts().empty());
}

TEST_F(NewsWindowTest, OnlyWebAddressesReachTheBrowser) {
  // Clearing the fixture's opener makes clicks take the default route, which runs xdg-open.
  ENewsDocument::SetLinkOpener(nullptr);
  TempDir bin;
  const std::string seen = bin.path() + "/seen.txt";
  const std::string fake = bin.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + seen + "'\n");
  chmod(fake.c_str(), 0755);
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Putting the directory first makes the script win over an installed xdg-open, while other
  // programs are still found.
  setenv("PATH", (bin.path() + ":" + saved).c_str(), 1);
  ASSERT_EQ(mkdir((site_.path() + "/news").c_str(), 0700), 0);
  ASSERT_EQ(ShowFeed("<news>" + NewsItem("d", "File", "file:///etc/passwd", "x") +
                     NewsItem("d", "Mail", "mailto:a@b", "x") + NewsItem("d", "Web", "http://example.org/w", "x") +
                     "</news>"),
            1);
  ENewsDocument* w = News();
  ASSERT_NE(w, nullptr);
  for (const ENewsDocument::Item& item : w->Items()) Control(w).Click(item.first);
  std::string got;
  // The script runs in another process, so the file is polled for up to 100 x 50 ms = 5 seconds.
  for (int i = 0; i < 100 && (got = testsupport::ReadFile(seen)).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // A wrongly launched file or mail address gets time to write its line too, which the exact
  // comparison below would catch.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(testsupport::ReadFile(seen), "http://example.org/w\n");
}

TEST_F(NewsWindowTest, AFeedThatIsNoXmlOrCannotComeOpensNothingAndAFeedWithoutItsRootAnEmptyWindow) {
  ASSERT_EQ(mkdir((site_.path() + "/news").c_str(), 0700), 0);
  EXPECT_EQ(ShowFeed("<news><item><lead>open"), 0);
  EXPECT_EQ(DocumentCount(), 0);
  // Nothing was written under this name, so the fetch itself fails, unlike the unclosed XML above.
  app_->feed = server_->Url("/news/missing.xml");
  EXPECT_EQ(ShowNews(*app_), 0);
  app_->feed.clear();
  EXPECT_EQ(ShowNews(*app_), 0);
  EXPECT_EQ(DocumentCount(), 0);
  EXPECT_TRUE(testsupport::AlertCapture::Texts().empty());
  EXPECT_EQ(ShowFeed("<feed>" + NewsItem("d", "Lead", "https://x", "y") + "</feed>"), 0);
  ENewsDocument* w = News();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetName(), "News Update");
  EXPECT_EQ(Control(w).Text(), "");
  // Shown as the feed with its root is: the active window, read-only.
  system_.Dispatch(false);
  EXPECT_EQ(system_.ActiveDocument(app_->Frame()), w->GetFrameWindow());
  EXPECT_EQ(w->GetReadOnly(), 1);
  // The menu command reaches it, and each empty window is shown in turn.
  EXPECT_EQ(app_->DoCommand(command::kNews), 1);
  // The feed address still points to the rootless feed, and the command opens a second window
  // instead of reusing the first.
  EXPECT_EQ(DocumentCount(), 2);
  system_.Dispatch(false);
  EXPECT_NE(system_.ActiveDocument(app_->Frame()), w->GetFrameWindow());
  // Without this check the one above would also pass if no window were active at all.
  EXPECT_NE(system_.ActiveDocument(app_->Frame()), platform::kNoWindow);
}

}  // namespace
