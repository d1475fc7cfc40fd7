// The Haver DLX browser on the Qt back end, offscreen, over the fake
// client library (tests/dataio/vendor/fake_haver.c): the command's window
// appears as an MDI window titled "DLX - Main Categories" and paints the
// database's series.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QScreen>
#include <string>

#include "dataio/vendor/vendor_settings.h"
#include "gui/browsers/dlx_series_browser.h"
#include "gui/framework/windowed_application.h"
#include "tests/support/alert_capture.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/qt_poll.h"
#include "tests/support/temp_dir.h"

namespace {

class DLXBrowserApplication : public EWindowedApplication {
 public:
  DLXBrowserApplication() : EWindowedApplication("Offscreen DLX") {}
};

class QtDLXBrowserTest : public OffscreenFrameTest<DLXBrowserApplication> {
 protected:
  void SetUp() override {
    saved_ = CurrentVendorSettings();
    CurrentVendorSettings().haverLibrary = std::string(ZOLT_FAKE_VENDOR_DIR) + "/lib/libdlxapi.so";
    CurrentVendorSettings().haverRoot = folder_.path();
    OpenFrame({});
  }
  void TearDown() override {
    app_->Documents().CloseDocuments(nullptr, 0);
    QtPollUntil(*system_, [] { return false; }, 200);
    CloseFrame();
    CurrentVendorSettings() = saved_;
  }
  testsupport::TempDir folder_;
  VendorSettings saved_;
};

TEST_F(QtDLXBrowserTest, TheBrowserOpensAsAnMdiWindowShowingTheSeries) {
  // The fake's damaged record is warned of in an alert box.
  testsupport::AlertCapture alerts;
  DLXSeriesBrowser* browser = OpenDLXBrowser(*app_);
  ASSERT_NE(browser, nullptr);
  QMdiSubWindow* sub = nullptr;
  ASSERT_TRUE(QtPollUntil(*system_,
      [&] {
        for (QWidget* w : QApplication::allWidgets())
          if (auto* s = qobject_cast<QMdiSubWindow*>(w); s && s->windowTitle() == "DLX - Main Categories") sub = s;
        return sub != nullptr && browser->IsReady();
      }));
  EXPECT_EQ(app_->Documents().GetActiveDocument(), browser);
  EXPECT_EQ(browser->Items().Count(), 5);
  QWidget* surface = sub->findChild<QWidget*>("surface");
  ASSERT_NE(surface, nullptr);
  // The rows drawn: pixels darker than the background, in the top rows
  // where the five series are listed.
  QtPollUntil(*system_, [] { return false; }, 300);
  const QPoint at = surface->mapTo(surface->window(), QPoint(0, 0));
  const QImage shown = surface->screen()
                           ->grabWindow(surface->window()->winId(), at.x(), at.y(), surface->width(),
                                        surface->height())
                           .toImage();
  int dark = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (qGray(shown.pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 100);
  EXPECT_EQ(alerts.Texts().size(), 1u);
}

}  // namespace
