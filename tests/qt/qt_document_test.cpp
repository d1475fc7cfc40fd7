// A document window of a million rows on the Qt back end, offscreen: after
// each scroll by the wheel, the bar's own actions and the movement keys,
// what the screen shows (moved pixels plus the painted strip) is exactly
// what a fresh paint of the whole window shows. Ctrl+W, typed into a
// document, closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/command_ids.h"
#include "gui/framework/windowed_application.h"
#include "language/interpreter/run_state.h"
#include "platform/qt_module.h"
#include "tests/gui/row_document.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/qt_poll.h"

namespace {

class OffscreenApplication : public EWindowedApplication {
 public:
  OffscreenApplication() : EWindowedApplication("Offscreen Rows") {}
};

class QtDocumentTest : public OffscreenFrameTest<OffscreenApplication> {
 protected:
  void SetUp() override {
    OpenFrame({
        {platform::MenuEntry::kPopup, 0, "&File", ""},
        {platform::MenuEntry::kItem, 10005, "Close", "Ctrl+W"},
        {platform::MenuEntry::kEnd, 0, "", ""},
    });
  }
  void TearDown() override {
    app_->Documents().CloseDocuments(nullptr, 0);
    Process();
    CloseFrame();
    Process();
  }

  static void Process() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      system_->Dispatch(false);
    }
  }
  // Processes events until the condition holds (at most 10 s).
  static bool PollUntil(const std::function<bool()>& done) { return QtPollUntil(*system_, done); }
  static QMdiSubWindow* Sub() {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->windowTitle() == "Rows") return sub;
    return nullptr;
  }
  static QImage Shown(QWidget* surface) {
    const QPoint at = surface->mapTo(surface->window(), QPoint(0, 0));
    return surface->screen()
        ->grabWindow(surface->window()->winId(), at.x(), at.y(), surface->width(), surface->height())
        .toImage();
  }
  // What the window shows once the paints the last input asked for ran.
  QImage Settled(QWidget* surface) {
    Process();
    return Shown(surface);
  }
  // What a paint of the whole window shows, its focus box taken afresh
  // from the focus.
  QImage Fresh(RowDocument* d, QWidget* surface) {
    const int before = d->paints;
    d->RedrawFocusBox(1);
    d->InvalidateAll();
    EXPECT_TRUE(PollUntil([&] { return d->paints > before; }));
    Process();
    return Shown(surface);
  }

};


TEST_F(QtDocumentTest, MillionRowsScrolledByWheelBarAndKeysShowWhatAFreshPaintShows) {
  auto* d = new RowDocument(*app_, 1000000, 16);
  d->PlaceInRect(0, 0, 640, 420);
  d->Activate();
  ASSERT_TRUE(PollUntil([&] { return d->IsReady() && d->paints > 0; }));
  QMdiSubWindow* sub = Sub();
  ASSERT_NE(sub, nullptr);
  QWidget* surface = sub->findChild<QWidget*>("surface");
  QScrollBar* bar = sub->findChild<QScrollBar*>("verticalBar");
  ASSERT_TRUE(surface && bar);
  ASSERT_GT(d->VViewScroll::PageSize(), 5);
  const int page = d->VViewScroll::PageSize();
  auto wheel = [&](int delta) {
    QCoreApplication::postEvent(surface, new QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta),
                                                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
  };
  auto key = [&](int qtKey) {
    QCoreApplication::postEvent(surface, new QKeyEvent(QEvent::KeyPress, qtKey, Qt::NoModifier));
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    int position;  // where the view starts afterwards
  };
  const Step steps[] = {
      {"wheel down", [&] { wheel(-120); }, 1},
      {"wheel down twice", [&] { wheel(-120), wheel(-120); }, 3},
      {"wheel up", [&] { wheel(120); }, 2},
      {"bar line down", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, 3},
      {"bar page down", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }, 3 + page},
      {"bar page up", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepSub); }, 3},
      {"Home", [&] { key(Qt::Key_Home); }, 0},
      {"Page Down", [&] { key(Qt::Key_PageDown); }, page},
      {"Down", [&] { key(Qt::Key_Down); }, page},  // the focus moves within the page
      {"bar to the end", [&] { bar->triggerAction(QAbstractSlider::SliderToMaximum); }, d->VViewScroll::LastStart()},
      {"bar line up", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepSub); },
       d->VViewScroll::LastStart() - 1},
      {"End", [&] { key(Qt::Key_End); }, d->VViewScroll::LastStart()},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    const QImage scrolled = Settled(surface);
    EXPECT_EQ(d->VViewScroll::Position(), step.position);
    EXPECT_EQ(bar->value(), step.position);
    const QImage fresh = Fresh(d, surface);
    ASSERT_FALSE(fresh.isNull());
    EXPECT_TRUE(scrolled == fresh);
    if (!(scrolled == fresh) && std::getenv("ZOLT_DIFF")) {
      scrolled.save((std::string(std::getenv("ZOLT_DIFF")) + "_scrolled.png").c_str());
      fresh.save((std::string(std::getenv("ZOLT_DIFF")) + "_fresh.png").c_str());
    }
  }
  // A thumb dragged half way and let go.
  bar->setSliderDown(true);
  bar->setSliderPosition(500000);
  bar->setSliderDown(false);
  const QImage scrolled = Settled(surface);
  EXPECT_EQ(d->VViewScroll::Position(), 500000);
  EXPECT_TRUE(scrolled == Fresh(d, surface));
  if (const char* out = std::getenv("ZOLT_SCREENSHOT")) scrolled.save(out);
}

TEST_F(QtDocumentTest, CtrlWTypedIntoADocumentClosesIt) {
  auto* kept = new RowDocument(*app_, 10, 16);
  auto* closed = new RowDocument(*app_, 10, 16);
  kept->Activate();
  closed->Activate();
  ASSERT_TRUE(PollUntil([&] { return closed->IsReady() && system_->FocusWindow() == closed->GetFrameWindow(); }));
  const platform::WindowId w = closed->GetFrameWindow();
  system_->SendKey("Ctrl+W");
  ASSERT_TRUE(PollUntil([&] { return app_->Documents().FindByWindow(w) == nullptr; }));
  EXPECT_EQ(app_->Documents().GetActiveDocument(), kept);
  EXPECT_TRUE(PollUntil([&] { return !system_->IsWindow(w); }));
}

// A drag asks which document is under the pointer: the window and the
// pointer in its client pixels; none over the frame's other parts.
TEST_F(QtDocumentTest, TheDocumentUnderThePointerWithThePointInItsClientPixels) {
  auto* d = new RowDocument(*app_, 100, 16);
  d->PlaceInRect(0, 0, 400, 300);
  d->Activate();
  ASSERT_TRUE(PollUntil([&] { return d->IsReady() && d->paints > 0; }));
  QMdiSubWindow* sub = Sub();
  ASSERT_NE(sub, nullptr);
  QWidget* surface = sub->findChild<QWidget*>("surface");
  ASSERT_NE(surface, nullptr);
  QCursor::setPos(surface->mapToGlobal(QPoint(37, 21)));
  Process();
  int x = -1, y = -1;
  EXPECT_EQ(system_->DocumentAtPointer(&x, &y), d->GetFrameWindow());
  EXPECT_EQ(x, 37);
  EXPECT_EQ(y, 21);
  // The menu bar is no document.
  QCursor::setPos(sub->window()->mapToGlobal(QPoint(2, 2)));
  Process();
  EXPECT_EQ(system_->DocumentAtPointer(&x, &y), platform::kNoWindow);
}

// Tile Vertical with three windows: side by side, each a third of the MDI
// area wide and its full height (ZOLT_SCREENSHOT_TILE keeps the picture).
TEST_F(QtDocumentTest, TileVerticalPutsThreeWindowsSideBySide) {
  std::vector<RowDocument*> docs;
  for (int i = 0; i < 3; ++i) {
    docs.push_back(new RowDocument(*app_, 50, 16));
    docs.back()->Activate();
  }
  ASSERT_TRUE(PollUntil([&] { return docs.back()->IsReady() && docs.back()->paints > 0; }));
  ASSERT_EQ(app_->DoCommand(command::kTileVertical), 1);
  Process();
  const platform::Rect client = app_->GetMDIClientRect();
  ASSERT_GT(client.width, 300);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const platform::Rect r = system_->FrameRect(docs[i]->GetFrameWindow());
    EXPECT_EQ(r.x, client.width * i / 3);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, client.width * (i + 1) / 3 - client.width * i / 3);
    EXPECT_EQ(r.height, client.height);
  }
  if (const char* out = std::getenv("ZOLT_SCREENSHOT_TILE")) {
    QWidget* frame = Sub()->window();
    frame->screen()->grabWindow(frame->winId(), 0, 0, frame->width(), frame->height()).save(out);
  }
}

}  // namespace
