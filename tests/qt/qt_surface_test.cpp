// Document windows of the Qt back end, offscreen: Qt's own input events and
// scroll-bar actions reach the window's handler as the framework's codes,
// invalidated areas are painted, pixel scrolling moves what was painted,
// and an int thrown in a paint leaves the loop running.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "gui/framework/idle_operations.h"
#include "gui/framework/windowed_application.h"
#include "language/interpreter/run_state.h"
#include "platform/gui_calls.h"
#include "platform/qt_module.h"
#include "tests/support/offscreen_qt.h"

namespace {

using platform::EventKind;
using platform::WindowEvent;
using platform::WindowId;

// Drives document windows with posted Qt events and direct calls on the platform interface, then
// compares what came out: the handler's log, the recorded paint rectangles and pixels read back
// from the screen. A test typically takes a handler from the fixture's deque, opens a document on
// it, finds the surface or scroll bar by window title, clears the records and acts. Posted events
// are delivered before Post returns, while paints are awaited with PollUntil, which is why the
// recorded paints are cleared before the step that should cause new ones. Windows have to be
// destroyed before the handlers they call.
constexpr int kLineHeight = 16;

// The colour of line n: distinct for neighbouring lines.
std::uint32_t LineColour(int n) {
  return 0xFF000000u | static_cast<std::uint32_t>((n * 53) % 256) << 16 | static_cast<std::uint32_t>((n * 97) % 256) << 8 |
         static_cast<std::uint32_t>((n * 29 + 40) % 256);
}

// Logs what reaches a document and paints lines of colour from line `top`.
class SurfaceHandler : public platform::WindowHandler {
 public:
  // Runs Record inside platform::Guarded, so the exception that throwInPaint raises passes through
  // the guard before it can reach the window code. The handlers near the end of the tests leave
  // the guard out on purpose.
  long Handle(WindowId window, const WindowEvent& e) override {
    return platform::Guarded([&] { return Record(window, e); });
  }
  std::vector<std::string> log;
  // Paint rectangles are kept apart from the log, because the moment and number of paints would
  // make exact log comparisons unstable.
  std::vector<platform::Rect> paints;
  // Number of the line shown in the topmost row. A test that scrolls sets it to match, since the
  // painted colour depends on top plus the row.
  int top = 0;
  int setCursors = 0;
  QPoint wheelAt;  // the last wheel's position
  // Returned for kMouseActivate, the one event whose answer a test can choose; the others are
  // answered with 0.
  long mouseActivateAnswer = 0;
  bool throwInPaint = false;
  enum { kColours, kText, kNothing, kEdges } drawing = kColours;
  // Last client size reported by kSize. It is stored instead of logged, so layout changes do not
  // disturb log comparisons.
  platform::Rect size;

 private:
  // Turns an event into a log line, a counter or a stored value. Numbers are written as they
  // arrive, so the expected strings in the tests show the raw codes.
  long Record(WindowId, const WindowEvent& e) {
    auto add = [&](std::string s) { log.push_back(std::move(s)); };
    const std::string keys = " keys " + std::to_string(e.keys);
    switch (e.kind) {
      case EventKind::kPaint:
        // Recorded before the throw below, so a test can tell from a non-empty list that a
        // throwing paint was reached.
        paints.push_back(e.rect);
        if (throwInPaint) throw InterruptException{1};
        if (drawing == kNothing) return 0;
        if (drawing == kEdges) {
          // Two cells side by side and a border line under them.
          e.painter->SetBrush({0xFFFF0000u});
          // The arguments are left, top, right and bottom edges, with right and bottom outside the
          // fill: this one covers columns 10 to 29 and rows 10 to 19, and the next cell starts at
          // column 30 without a gap.
          e.painter->FillRectangle(10, 10, 30, 20);
          e.painter->SetBrush({0xFF0000FFu});
          e.painter->FillRectangle(30, 10, 50, 20);
          // A pen one pixel wide: the line at y 20 is expected in row 20, columns 10 to 49, and
          // the one at x 50 in column 50, rows 10 to 19. Their end points are not covered, so
          // pixel 50,20 keeps the background.
          e.painter->SetPen({0xFF000000u, 1.0, {}});
          e.painter->MoveTo(10, 20);
          e.painter->LineTo(50, 20);
          e.painter->StrokePath();
          e.painter->MoveTo(50, 10);
          e.painter->LineTo(50, 20);
          e.painter->StrokePath();
          return 0;
        }
        if (drawing == kText) {
          e.painter->SetFont({"Courier New", 14.0});
          e.painter->SetPen({0xFF000000u, 1.0, {}});
          // Starts at the line that contains the top of the area, even if that line begins above
          // it. For y 86 and height 4, 86 / 16 * 16 is 80, so the line at 80 is drawn and the
          // next, at 96, is past the end at 90.
          for (int y = e.rect.y / kLineHeight * kLineHeight; y < e.rect.y + e.rect.height; y += kLineHeight)
            e.painter->DrawText(2, y, 0, "MMMMMMMMMMMM");
          return 0;
        }
        for (int y = e.rect.y / kLineHeight * kLineHeight; y < e.rect.y + e.rect.height; y += kLineHeight) {
          e.painter->SetBrush({LineColour(top + y / kLineHeight)});
          // The fill stops one row short of the next line, leaving each line's last row as
          // background. Checks of the colours therefore sample the middle of a line.
          e.painter->FillRectangle(0, y, 2000, y + kLineHeight - 1);
        }
        return 0;
      case EventKind::kSize: size = {0, 0, e.a, e.b}; return 0;
      case EventKind::kSetCursor: ++setCursors; return 0;
      case EventKind::kKeyDown: add("key " + std::to_string(e.a) + keys); return 0;
      case EventKind::kChar: add("char " + std::to_string(e.a)); return 0;
      case EventKind::kMouse:
        // Moves with no button or modifier held are left out, as plain pointer motion could arrive
        // at any time and upset an exact comparison. A drag has a non-zero keys value and is
        // logged.
        if (e.a != platform::kMouseMove || e.keys)
          add("mouse " + std::to_string(e.a) + " " + std::to_string(e.x) + "," + std::to_string(e.y) + keys);
        return 0;
      case EventKind::kWheel:
        add("wheel " + std::to_string(e.a));
        wheelAt = {e.x, e.y};
        return 0;
      case EventKind::kHScroll:
      case EventKind::kVScroll:
        add(std::string(e.kind == EventKind::kHScroll ? "hscroll " : "vscroll ") + std::to_string(e.a) + " " +
            std::to_string(e.b));
        return 0;
      case EventKind::kMouseActivate: add("mouseactivate " + std::to_string(e.a)); return mouseActivateAnswer;
      case EventKind::kActivate: add("activate " + std::to_string(e.a)); return 0;
      case EventKind::kContextMenu: add("contextmenu"); return 0;
      default: return 0;
    }
  }
};

// An application that records commands instead of running them. Menu and accelerator commands and
// toolbar clicks go to separate lists, so a test can show which route an id took. Both overrides
// report the command as handled.
class SurfaceOffscreenApplication : public EWindowedApplication {
 public:
  SurfaceOffscreenApplication() : EWindowedApplication("Offscreen Documents") {}
  int DoCommand(int id) override {
    commands.push_back(id);
    return 1;
  }
  bool DoToolbarCommand(int id) override {
    toolbar.push_back(id);
    return true;
  }
  std::vector<int> commands, toolbar;
};

// Opens a frame with a small menu for each test and keeps the documents and handlers the test
// makes. The menu carries the items that the accelerator and menu tests look up by id or text.
class QtSurfaceTest : public OffscreenFrameTest<SurfaceOffscreenApplication> {
 protected:
  void SetUp() override {
    OpenFrame({
        {platform::MenuEntry::kPopup, 0, "&File", ""},
        {platform::MenuEntry::kItem, 10005, "Close", "Ctrl+W"},
        {platform::MenuEntry::kItem, 10006, "&Save", "Ctrl+S"},
        {platform::MenuEntry::kItem, 70, "Uses Ctrl+G", "Ctrl+G"},
        {platform::MenuEntry::kEnd, 0, "", ""},
    });
  }
  // Documents go first, then the frame, and the last Process lets Qt finish what the closing has
  // queued. The handlers are fixture members, so they are still alive throughout. A test may
  // already have destroyed some of these ids itself.
  void TearDown() override {
    for (WindowId doc : docs_) system_->DestroyWindow(doc);
    CloseFrame();
    Process();
  }

  // A shown document titled `title`, with its parts found as Qt widgets.
  WindowId Open(SurfaceHandler& handler, const std::string& title) {
    const WindowId doc = system_->CreateDocumentWindow(app_->Frame(), &handler);
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros need a function that returns
    // void.
    EXPECT_NE(doc, platform::kNoWindow);
    docs_.push_back(doc);
    system_->SetWindowTitle(doc, title);
    system_->ShowWindow(doc, platform::ShowMode::kShow);
    // Activated explicitly so that the newest document is the active one, which the activation
    // test relies on. This also logs events, so tests clear the log after opening.
    system_->ActivateDocument(doc);
    Process();
    return doc;
  }
  // Looks through every widget of the application for an MDI window with exactly this title, and
  // gives null if there is none. Titles within a test must differ for the result to be definite.
  static QMdiSubWindow* Sub(const std::string& title) {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->windowTitle() == QString::fromStdString(title))
        return sub;
    return nullptr;
  }
  // The title must belong to an open document, because the result of Sub is used without a check.
  // The child is found by its object name, and is null if no child has it.
  static QWidget* SurfaceOf(const std::string& title) { return Sub(title)->findChild<QWidget*>("surface"); }
  static QScrollBar* BarOf(const std::string& title, const char* name) {
    return Sub(title)->findChild<QScrollBar*>(name);
  }

  // Several rounds, because handling one event can post another that a single pass may leave
  // waiting. The fixed count keeps it bounded; work whose timing is uncertain is awaited with
  // PollUntil.
  static void Process() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  // Processes events until the condition holds (at most 10 s).
  static bool PollUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before any event is processed, so one that already holds returns at
    // once. Callers clear the paints or counters first, or an old paint would count as the new
    // one.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      // A short sleep keeps the loop from using a whole processor while it waits for timers or the
      // window system.
      QThread::msleep(2);
    }
    return true;
  }
  // Qt takes ownership of a posted event and deletes it after delivery, so the event must come
  // from new and must not be used again. The Process call delivers it before this returns.
  static void Post(QWidget* to, QEvent* event) {
    QCoreApplication::postEvent(to, event);
    Process();
  }
  static QMouseEvent* Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The same point serves as local and global position, so the global one is not a true screen
    // position. The held buttons include the button itself on a press but not on a release.
    return new QMouseEvent(type, QPointF(at), QPointF(at), button, held, modifiers);
  }
  // What the screen shows of the surface now.
  static QImage Shown(QWidget* surface) {
    // The grab takes coordinates within the top-level window, so the widget's corner is mapped
    // there first. Reading the screen shows the pixels as they stand; grabbing the widget would
    // make it draw itself afresh and hide a missing update.
    const QPoint at = surface->mapTo(surface->window(), QPoint(0, 0));
    return surface->screen()
        ->grabWindow(surface->window()->winId(), at.x(), at.y(), surface->width(), surface->height())
        .toImage();
  }

  // Documents for TearDown to destroy. A window whose handler is a local of the test must be
  // destroyed by the test itself, before that handler goes.
  std::vector<WindowId> docs_;
  // A deque keeps references to its elements valid when another is added at the end, so a test can
  // hold two handlers by reference. A vector could move the first one away from its window.
  std::deque<SurfaceHandler> handlers_;  // outlive the windows
};


TEST_F(QtSurfaceTest, KeysMouseAndWheelArriveAsTheFrameworksCodes) {
  SurfaceHandler& handler = handlers_.emplace_back();
  Open(handler, "Input");
  QWidget* surface = SurfaceOf("Input");
  ASSERT_NE(surface, nullptr);
  handler.log.clear();
  // A key with no text should produce a key entry and no char entry.
  Post(surface, new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
  Post(surface, new QKeyEvent(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier));
  Post(surface, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::ShiftModifier));
  Post(surface, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A"));
  Post(surface, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
  // Qt supplies the character 0x7F as this key's text, which must not reach the handler as a typed
  // character.
  Post(surface, new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F))));
  // The text is U+00E9, decimal 233. With no known key there is no key entry, and the character
  // arrives alone.
  Post(surface, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xC3\xA9")));
  Post(surface, Mouse(QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier));
  // The button is NoButton because a move is not caused by one; the held left button is what makes
  // the handler log it.
  Post(surface, Mouse(QEvent::MouseMove, {14, 40}, Qt::NoButton, Qt::LeftButton));
  Post(surface, Mouse(QEvent::MouseButtonRelease, {15, 41}, Qt::LeftButton, Qt::NoButton));
  Post(surface, Mouse(QEvent::MouseButtonDblClick, {15, 41}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier));
  Post(surface, Mouse(QEvent::MouseButtonPress, {3, 3}, Qt::RightButton, Qt::RightButton));  // no mouse action
  // The 120 is the vertical angle delta, one ordinary wheel notch; the empty point before it is
  // the pixel delta. The delta is expected to reach the handler unchanged, sign included.
  Post(surface, new QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                Qt::NoScrollPhase, false));
  Post(surface, new QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -240), Qt::NoButton,
                                Qt::NoModifier, Qt::NoScrollPhase, false));
  // The keys value is a sum of 1 for the left button, 4 for Shift and 8 for Control: the press
  // with Shift gives 5 and the double click with Control gives 9. The whole log is compared, so an
  // extra, missing or misplaced event fails, including one from the right button.
  const std::vector<std::string> expected = {
      "key 34 keys 0",   // Page Down
      "key 36 keys 8",   // Ctrl+Home
      "key 112 keys 4",  // Shift+F1
      "key 65 keys 4", "char 65",
      "key 13 keys 0", "char 13",
      "key 46 keys 0",   // Delete types nothing
      "char 233",        // a key without a code still types its character
      "mouse 1 10,20 keys 5",
      "mouse 0 14,40 keys 1",
      "mouse 3 15,41 keys 0",
      "mouse 2 15,41 keys 9",
      "wheel 120", "wheel -240",
  };
  EXPECT_EQ(handler.log, expected);
  EXPECT_GT(handler.setCursors, 0);  // the move asked for the cursor
}

TEST_F(QtSurfaceTest, ScrollBarsTakeTheFrameworksRangeAndReportItsCodes) {
  SurfaceHandler& handler = handlers_.emplace_back();
  const WindowId doc = Open(handler, "Bars");
  QScrollBar* v = BarOf("Bars", "verticalBar");
  QScrollBar* h = BarOf("Bars", "horizontalBar");
  ASSERT_TRUE(v && h);
  EXPECT_FALSE(v->isEnabled());  // nothing to scroll yet, but shown
  EXPECT_FALSE(v->isHidden());
  // Minimum, maximum, page and position come first in the braces. The maximum is the last visible
  // unit, whereas Qt's maximum is the last thumb position, so it becomes 99 - 10 + 1 = 90.
  system_->SetScrollBar(doc, platform::ScrollBar::kVertical, {0, 99, 10, 20, true});
  // Here 50 - 60 + 1 is below the minimum of 0, so there is no position to scroll to and the bar
  // must be disabled.
  system_->SetScrollBar(doc, platform::ScrollBar::kHorizontal, {0, 50, 60, 0, true});  // the page shows it all
  EXPECT_TRUE(v->isEnabled());
  EXPECT_EQ(v->minimum(), 0);
  EXPECT_EQ(v->maximum(), 90);  // the last page starts at 90
  EXPECT_EQ(v->pageStep(), 10);
  EXPECT_EQ(v->value(), 20);
  EXPECT_FALSE(h->isEnabled());
  handler.log.clear();
  // triggerAction performs the same step as a click on the bar's parts, without depending on where
  // the style draws them.
  v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  v->triggerAction(QAbstractSlider::SliderSingleStepSub);
  v->triggerAction(QAbstractSlider::SliderPageStepAdd);
  v->triggerAction(QAbstractSlider::SliderPageStepSub);
  v->triggerAction(QAbstractSlider::SliderToMinimum);
  v->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(v->value(), 20);  // the framework moves the thumb, not Qt
  // A thumb dragged to 77 and let go.
  v->setSliderDown(true);
  // Setting the position while the slider is down is what a drag does in Qt, so it is reported as
  // a move of the thumb. The release comes as a mouse event, since that is what ends the drag.
  v->setSliderPosition(77);
  Post(v, Mouse(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton));
  // The first six entries are the actions in order and carry 0, as they name a direction or an
  // end. The drag gives the last three: code 5 with the position while moving, 4 with the position
  // on release, and 8 to close.
  const std::vector<std::string> expected = {"vscroll 1 0", "vscroll 0 0", "vscroll 3 0", "vscroll 2 0",
                                             "vscroll 6 0", "vscroll 7 0", "vscroll 5 77", "vscroll 4 77",
                                             "vscroll 8 0"};
  EXPECT_EQ(handler.log, expected);
  // A wheel over a bar scrolls the document, at its place on the surface.
  handler.log.clear();
  Post(v, new QWheelEvent(QPointF(3, 7), QPointF(3, 7), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false));
  EXPECT_EQ(handler.log, std::vector<std::string>{"wheel -120"});
  QWidget* surface = SurfaceOf("Bars");
  // The position is carried over through global coordinates, because the bar and the surface have
  // different origins. The bar lies to the right of the surface, so x must come out larger than
  // the 3 it had on the bar.
  EXPECT_EQ(handler.wheelAt, surface->mapFromGlobal(v->mapToGlobal(QPoint(3, 7))));
  EXPECT_GT(handler.wheelAt.x(), 3);

  // Removing the vertical bar gives its width to the client area.
  const platform::Rect before = system_->ClientRect(doc);
  system_->ShowScrollBar(doc, platform::ScrollBar::kVertical, false);
  const platform::Rect after = system_->ClientRect(doc);
  // A hidden widget keeps its geometry in Qt, so the width of the bar can still be read here.
  EXPECT_EQ(after.width, before.width + v->width());
  EXPECT_EQ(after.height, before.height);
  // The test processes no events after hiding the bar, so the new size must have been reported by
  // the time ShowScrollBar returned.
  EXPECT_EQ(handler.size, after);  // reported as a size
  system_->ShowScrollBar(doc, platform::ScrollBar::kVertical, true);
  EXPECT_EQ(system_->ClientRect(doc), before);
}

TEST_F(QtSurfaceTest, ActivationGoesToBothDocumentsAndAFirstClickMayBeEaten) {
  SurfaceHandler& a = handlers_.emplace_back();
  SurfaceHandler& b = handlers_.emplace_back();
  const WindowId docA = Open(a, "A");
  const WindowId docB = Open(b, "B");
  // The document opened last is active, so B is the starting point and activating A below is a
  // real change.
  EXPECT_EQ(system_->ActiveDocument(app_->Frame()), docB);
  a.log.clear();
  b.log.clear();
  system_->ActivateDocument(docA);
  Process();
  // Comparing the whole log also shows that each side hears of the change just once, with 1 for
  // gaining and 0 for losing.
  EXPECT_EQ(a.log, std::vector<std::string>{"activate 1"});
  EXPECT_EQ(b.log, std::vector<std::string>{"activate 0"});
  EXPECT_EQ(system_->ActiveDocument(app_->Frame()), docA);

  // A click on inactive B activates it and is dropped when B says so.
  a.log.clear();
  b.log.clear();
  b.mouseActivateAnswer = platform::kMouseActivateAndEat;
  QWidget* surfaceB = SurfaceOf("B");
  // The press point 7,8 must not appear in the log: B is asked, becomes active, and the press goes
  // no further.
  Post(surfaceB, Mouse(QEvent::MouseButtonPress, {7, 8}, Qt::LeftButton, Qt::LeftButton));
  EXPECT_EQ(b.log, (std::vector<std::string>{"mouseactivate 1", "activate 1"}));
  EXPECT_EQ(a.log, std::vector<std::string>{"activate 0"});
  // On the scroll bar of inactive A, answering 0 lets the click go on.
  b.log.clear();
  a.log.clear();
  // The question carries where the click fell, 7 on this bar against 1 on the surface. The bar was
  // given no range, so the press itself adds no scroll entry.
  Post(BarOf("A", "verticalBar"), Mouse(QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton));
  EXPECT_EQ(a.log, (std::vector<std::string>{"mouseactivate 7", "activate 1"}));
  // Now active: a click is a click.
  b.log.clear();
  // This press and release only make B active again, and the press is eaten because the answer is
  // still set. Only then can the next press test a document that is already active.
  Post(surfaceB, Mouse(QEvent::MouseButtonPress, {7, 8}, Qt::LeftButton, Qt::LeftButton));
  Post(surfaceB, Mouse(QEvent::MouseButtonRelease, {7, 8}, Qt::LeftButton, Qt::NoButton));
  EXPECT_EQ(b.log[0], "mouseactivate 1");  // B was inactive again after A's click
  a.log.clear();
  b.log.clear();
  // The eating answer is still in force, yet the press arrives: an active document is not asked,
  // so the answer has no effect.
  Post(surfaceB, Mouse(QEvent::MouseButtonPress, {7, 8}, Qt::LeftButton, Qt::LeftButton));
  EXPECT_EQ(b.log, std::vector<std::string>{"mouse 1 7,8 keys 1"});
}

TEST_F(QtSurfaceTest, InvalidAreasArePaintedAndScrolledPixelsMove) {
  SurfaceHandler& handler = handlers_.emplace_back();
  const WindowId doc = Open(handler, "Lines");
  QWidget* surface = SurfaceOf("Lines");
  ASSERT_TRUE(PollUntil([&] { return !handler.paints.empty(); }));  // the first paint
  const platform::Rect client = system_->ClientRect(doc);
  ASSERT_GE(client.height, 8 * kLineHeight);
  // Checks three columns in the middle row of each whole line and stops at the first wrong pixel.
  // A partly visible last line is skipped: at height 100 the rows 8, 24 and so on to 88 are read,
  // and 104 is not.
  auto showsLinesFrom = [&](const QImage& image, int first) {
    for (int y = kLineHeight / 2; y + kLineHeight / 2 <= image.height(); y += kLineHeight)
      for (int x : {2, image.width() / 2, image.width() - 3})
        if (image.pixel(x, y) != LineColour(first + y / kLineHeight)) {
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << image.pixel(x, y);
          return false;
        }
    return true;
  };
  handler.paints.clear();
  system_->Invalidate(doc, nullptr);
  ASSERT_TRUE(PollUntil([&] { return !handler.paints.empty(); }));
  // A null rectangle stands for the whole client area, so the paint must cover exactly that.
  EXPECT_EQ(handler.paints.back(), client);
  EXPECT_TRUE(showsLinesFrom(Shown(surface), 0));

  // An invalidated rectangle is what the next paint covers; a validated
  // one is not painted.
  handler.paints.clear();
  const platform::Rect line3{0, 3 * kLineHeight, client.width, kLineHeight};
  const platform::Rect line5{0, 5 * kLineHeight, client.width, kLineHeight};
  system_->Invalidate(doc, &line5);
  system_->Validate(doc, &line5);
  system_->Invalidate(doc, &line3);
  ASSERT_TRUE(PollUntil([&] { return !handler.paints.empty(); }));
  EXPECT_EQ(handler.paints, std::vector<platform::Rect>{line3});

  // Three lines scroll up: the pixels move and only the uncovered strip is
  // painted.
  handler.paints.clear();
  handler.top = 3;
  // A negative distance moves the content up and uncovers the bottom. With a client height of 200
  // the strip would start at 152 and be 48 high. The test invalidates the returned area itself.
  const std::vector<platform::Rect> uncovered = system_->ScrollPixels(doc, client, 0, -3 * kLineHeight);
  const platform::Rect strip{0, client.height - 3 * kLineHeight, client.width, 3 * kLineHeight};
  EXPECT_EQ(uncovered, std::vector<platform::Rect>{strip});
  system_->Invalidate(doc, &strip);
  ASSERT_TRUE(PollUntil([&] { return !handler.paints.empty(); }));
  // Repainting everything would also give the right colours, so this check is what proves that the
  // upper pixels were moved and not drawn again.
  for (const platform::Rect& r : handler.paints) EXPECT_GE(r.y, strip.y) << "painted above the strip";
  EXPECT_TRUE(showsLinesFrom(Shown(surface), 3));
}

TEST_F(QtSurfaceTest, FillsAndLinesCoverExactlyThePixelsTheyName) {
  SurfaceHandler& handler = handlers_.emplace_back();
  const WindowId doc = Open(handler, "Edges");
  QWidget* surface = SurfaceOf("Edges");
  // Set after opening, so the surface may still show coloured lines. The first area below is large
  // enough to replace them wherever this test reads pixels.
  handler.drawing = SurfaceHandler::kEdges;
  // The blue cell alone repaints too: the red one must not spill into it.
  for (const platform::Rect& area : {platform::Rect{0, 0, 100, 100}, platform::Rect{30, 10, 20, 10}}) {
    handler.paints.clear();
    system_->Invalidate(doc, &area);
    ASSERT_TRUE(PollUntil([&] { return !handler.paints.empty(); }));
    const QImage shown = Shown(surface);
    // A point inside the first area but away from the cells and lines, so it gives the background
    // colour to compare with.
    const QRgb white = shown.pixel(80, 80);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x) {
        // The expected picture is the same on both passes, because the second repaints only the
        // blue cell and must leave its neighbours as they were. The order of the conditions does
        // not matter, as cells and lines do not overlap.
        QRgb want = white;
        if (y >= 10 && y < 20 && x >= 10 && x < 30) want = 0xFFFF0000u;
        if (y >= 10 && y < 20 && x >= 30 && x < 50) want = 0xFF0000FFu;
        if ((y == 20 && x >= 10 && x < 50) || (x == 50 && y >= 10 && y < 20)) want = 0xFF000000u;
        // ASSERT stops at the first wrong pixel; otherwise a shift of the picture could report
        // hundreds of the 1800 compared here.
        ASSERT_EQ(shown.pixel(x, y), want) << "pixel " << x << "," << y << " after painting " << area.x << ","
                                           << area.y;
      }
  }
}

TEST_F(QtSurfaceTest, AScrollBarShowsWhereItsThumbIsAfterEveryMove) {
  SurfaceHandler& handler = handlers_.emplace_back();
  // Set before opening, so the document itself draws nothing and the bars are what matters.
  handler.drawing = SurfaceHandler::kNothing;
  const WindowId doc = Open(handler, "Thumb");
  // Moves of less than a pixel, jumps, the ends, and back: what the screen
  // shows is what a full repaint of the bar draws.
  for (const auto which : {platform::ScrollBar::kVertical, platform::ScrollBar::kHorizontal}) {
    for (const int position : {0, 1, 70, 500000, 500001, 999930, 999000, 0, 250000, 999930, 3}) {
      QScrollBar* bar = BarOf("Thumb", which == platform::ScrollBar::kVertical ? "verticalBar" : "horizontalBar");
      // The last thumb position is 999999 - 70 + 1 = 999930, which is why that value stands for
      // the end in the list. With so wide a range, a step from 500000 to 500001 moves the thumb by
      // far less than a pixel.
      system_->SetScrollBar(doc, which, {0, 999999, 70, position, true});
      Process();
      ASSERT_EQ(bar->value(), position);
      // grab renders the bar anew into a pixmap, while Shown reads what earlier updates left on
      // the screen. A difference means that a move failed to refresh some part of the bar.
      const QImage fresh = bar->grab().toImage();
      const QImage shown = Shown(bar);
      ASSERT_EQ(shown.size(), fresh.size());
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
          ASSERT_EQ(shown.pixel(x, y), fresh.pixel(x, y)) << "pixel " << x << "," << y << " at position " << position;
    }
  }
}

TEST_F(QtSurfaceTest, TextMeetingAPartOfALineIsDrawnThere) {
  SurfaceHandler& handler = handlers_.emplace_back();
  const WindowId doc = Open(handler, "Text");
  QWidget* surface = SurfaceOf("Text");
  handler.drawing = SurfaceHandler::kNothing;
  handler.paints.clear();
  // Clears away the coloured lines from opening by painting the whole surface with nothing on it,
  // so that any ink found later must come from the text.
  system_->Invalidate(doc, nullptr);
  ASSERT_TRUE(PollUntil([&] { return !handler.paints.empty(); }));
  // Only the middle rows of line 5's glyphs are to be painted.
  handler.drawing = SurfaceHandler::kText;
  handler.paints.clear();
  const platform::Rect middle{0, 5 * kLineHeight + 6, 120, 4};
  system_->Invalidate(doc, &middle);
  ASSERT_TRUE(PollUntil([&] { return !handler.paints.empty(); }));
  const QImage shown = Shown(surface);
  // Column 300 lies outside the invalidated area, so this pixel is still the blank background.
  const QRgb white = shown.pixel(300, 3);
  int inked = 0;
  for (int y = 0; y < 8 * kLineHeight; ++y)
    for (int x = 0; x < 120; ++x) {
      const bool inside = y >= middle.y && y < middle.y + middle.height;
      if (shown.pixel(x, y) != white) {
        EXPECT_TRUE(inside) << "ink at " << x << "," << y;
        ++inked;
      }
    }
  // Without a lower bound the test would pass if no text were drawn at all. The area holds 480
  // pixels, so 40 asks for real strokes without depending on the exact glyph shapes.
  EXPECT_GT(inked, 40);
}

TEST_F(QtSurfaceTest, AcceleratorsActBeforeTheFocusedDocument) {
  SurfaceHandler& handler = handlers_.emplace_back();
  const WindowId doc = Open(handler, "Keys");
  system_->SetFocus(doc);
  QWidget* surface = SurfaceOf("Keys");
  // Focus may arrive only after some events, and the keys below are meant for a document that has
  // it.
  ASSERT_TRUE(PollUntil([&] { return surface->hasFocus(); }));
  handler.log.clear();
  // Typed as a person would, through Qt's shortcut map.
  QTest::keyClick(surface, Qt::Key_W, Qt::ControlModifier);  // the menu item's key, also the MDI window's
  QTest::keyClick(surface, Qt::Key_F1);                       // no menu item
  QTest::keyClick(surface, Qt::Key_G, Qt::ControlModifier);   // the table's Find Next over the item's 70
  system_->EnableMenuItem(app_->Frame(), 10006, false);
  QTest::keyClick(surface, Qt::Key_S, Qt::ControlModifier);  // a greyed item runs nothing
  QTest::keyClick(surface, Qt::Key_PageDown);
  Process();
  // W, F1 and G give one command each, in that order. Ctrl+G gives 10032 and not the 70 of the
  // menu item, and the disabled 10006 is absent.
  EXPECT_EQ(app_->commands, (std::vector<int>{10005, 10083, 10032}));
  // The document saw only the keys no accelerator took.
  for (const std::string& line : handler.log) EXPECT_EQ(line.find("key 87"), std::string::npos) << line;
  // Shows that the document does receive keys here; otherwise the loop above would pass on an
  // empty log.
  EXPECT_NE(std::find(handler.log.begin(), handler.log.end(), "key 34 keys 0"), handler.log.end());
}

TEST_F(QtSurfaceTest, ToolbarButtonsShowTheirPictureAndStateAndClicksSendTheirIds) {
  // A picture of a single colour, so one pixel from its middle is enough to tell which picture a
  // button shows.
  auto filled = [](std::uint32_t argb) { return platform::ToolbarImage{27, 21, std::vector<std::uint32_t>(27 * 21, argb)}; };
  const platform::ToolbarButton undo{12, filled(0xFFFF0000), {}, "Undo", ""};
  // Carries a second picture and a second tip, used when the button is switched to its other
  // state. The undo button leaves both empty.
  const platform::ToolbarButton mode{30, filled(0xFF00FF00), filled(0xFF0000FF), "Switch to Local Edit Mode",
                                     "Switch to Ready Mode"};
  // A default ToolbarButton takes a place in the list as a separator, so mode has index 2.
  system_->SetToolbarButtons(app_->Frame(), {undo, platform::ToolbarButton{}, mode});
  QToolBar* bar = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* t = qobject_cast<QToolBar*>(w); t && t->isVisible()) bar = t;
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 3);
  EXPECT_TRUE(bar->actions()[1]->isSeparator());
  auto button = [&](int i) { return qobject_cast<QToolButton*>(bar->widgetForAction(bar->actions()[i])); };
  // Asks for the icon in its normal mode, which is why a greyed button can still be compared by
  // exact colour.
  auto shown = [&](int i) { return bar->actions()[i]->icon().pixmap(QSize(27, 21)).toImage().pixel(13, 10); };
  EXPECT_EQ(shown(0), 0xFFFF0000u);
  EXPECT_EQ(bar->actions()[0]->toolTip(), "Undo");
  QTest::mouseClick(button(0), Qt::LeftButton);
  QTest::mouseClick(button(2), Qt::LeftButton);
  // The button is addressed by its index, not its id. The first flag enables it and the second
  // selects the other picture and tip, so here it is greyed and shows blue.
  system_->SetToolbarButtonState(app_->Frame(), 2, false, true);
  QTest::mouseClick(button(2), Qt::LeftButton);  // greyed
  Process();
  // The third click, on the greyed button, must have added nothing.
  EXPECT_EQ(app_->toolbar, (std::vector<int>{12, 30}));
  EXPECT_EQ(shown(2), 0xFF0000FFu);
  EXPECT_EQ(bar->actions()[2]->toolTip(), "Switch to Ready Mode");
  system_->SetToolbarButtonState(app_->Frame(), 2, true, false);
  EXPECT_EQ(shown(2), 0xFF00FF00u);
  QTest::mouseClick(button(2), Qt::LeftButton);
  Process();
  EXPECT_EQ(app_->toolbar, (std::vector<int>{12, 30, 30}));
  // Toolbar clicks arrive through DoToolbarCommand and must not also run as ordinary commands.
  EXPECT_TRUE(app_->commands.empty());
  // An empty list removes the buttons but leaves the toolbar, which is still read on the next
  // line.
  system_->SetToolbarButtons(app_->Frame(), {});
  EXPECT_TRUE(bar->actions().isEmpty());
}

TEST_F(QtSurfaceTest, TheSurfaceUnderTheMouseChoosesTheCursorAgainWhenAsked) {
  SurfaceHandler& handler = handlers_.emplace_back();
  Open(handler, "Cursor");
  QWidget* surface = SurfaceOf("Cursor");
  QCursor::setPos(surface->mapToGlobal(QPoint(surface->width() / 2, surface->height() / 2)));
  Process();
  // A precondition for the rest: the request goes to whatever is under the pointer, so another
  // widget there would make the count meaningless.
  ASSERT_EQ(QApplication::widgetAt(QCursor::pos()), surface);
  // Taken after the pointer has moved and its events are processed, since those may ask for the
  // cursor too. Only the explicit request below should add to it.
  const int before = handler.setCursors;
  RefreshCursorShape(*app_);
  EXPECT_EQ(handler.setCursors, before + 1);
  // Its answer sets the surface's cursor.
  system_->SetCursorShape(platform::CursorShape::kNoDrop);
  // SetCursorShape names no window, so the shape is expected on the surface that was asked last.
  EXPECT_EQ(surface->cursor().shape(), Qt::ForbiddenCursor);
  system_->SetCursorShape(platform::CursorShape::kDropFiles);
  EXPECT_EQ(surface->cursor().shape(), Qt::DragCopyCursor);
}

TEST_F(QtSurfaceTest, DocumentsTakeTheirClientSizeFocusTimersAndCapture) {
  SurfaceHandler& a = handlers_.emplace_back();
  SurfaceHandler& b = handlers_.emplace_back();
  const WindowId docA = Open(a, "Sized");
  const WindowId docB = Open(b, "Other");
  system_->ShowWindow(docA, platform::ShowMode::kRestore);
  // This sets the inner area, without title or scroll bars, and both the query and the handler's
  // last size must agree with it.
  system_->SizeClient(docA, 300, 200);
  Process();
  EXPECT_EQ(system_->ClientRect(docA), (platform::Rect{0, 0, 300, 200}));
  EXPECT_EQ(a.size, (platform::Rect{0, 0, 300, 200}));
  // Position followed by width and height, and it applies to the whole window with its frame,
  // unlike the client size above.
  const platform::Rect moved{30, 40, 350, 260};
  system_->MoveWindow(docA, moved, true);
  EXPECT_EQ(system_->FrameRect(docA), moved);
  system_->ShowWindow(docA, platform::ShowMode::kMinimize);
  EXPECT_TRUE(system_->IsMinimized(docA));
  system_->ShowWindow(docA, platform::ShowMode::kRestore);
  EXPECT_FALSE(system_->IsMinimized(docA));

  // The focus moves between the surfaces and each hears of it.
  system_->SetFocus(docA);
  ASSERT_TRUE(PollUntil([&] { return system_->FocusWindow() == docA; }));
  system_->SetFocus(docB);
  ASSERT_TRUE(PollUntil([&] { return system_->FocusWindow() == docB; }));
  int focusIn = 0;
  struct Counting : platform::WindowHandler {
    int* in;
    long Handle(WindowId, const WindowEvent& e) override {
      if (e.kind == EventKind::kFocus && e.a == 1) ++*in;
      return 0;
    }
  } counting;
  // Set before the window is created, because the handler writes through this pointer as soon as a
  // focus event arrives.
  counting.in = &focusIn;
  const WindowId docC = system_->CreateDocumentWindow(app_->Frame(), &counting);
  docs_.push_back(docC);
  system_->ShowWindow(docC, platform::ShowMode::kShow);
  system_->ActivateDocument(docC);
  system_->SetFocus(docC);
  ASSERT_TRUE(PollUntil([&] { return focusIn > 0; }));

  // A document's timer fires on the document.
  struct Ticking : platform::WindowHandler {
    int ticks = 0;
    long Handle(WindowId, const WindowEvent& e) override {
      if (e.kind == EventKind::kTimer && e.a == 1) ++ticks;
      return 0;
    }
  } ticking;
  // The document is never shown or activated, so its timer has to work without that.
  const WindowId docD = system_->CreateDocumentWindow(app_->Frame(), &ticking);
  docs_.push_back(docD);
  system_->SetTimer(docD, 1, 10);
  ASSERT_TRUE(PollUntil([&] { return ticking.ticks >= 2; }));
  system_->KillTimer(docD, 1);
  // Lets any tick already on its way arrive before the count is taken. The sleep that follows
  // lasts four timer periods, enough to expose a timer that still runs.
  Process();
  const int ticks = ticking.ticks;
  QThread::msleep(40);
  Process();
  EXPECT_EQ(ticking.ticks, ticks);
  // Both handlers are locals that end with this test, before TearDown, so their windows must go
  // now.
  system_->DestroyWindow(docD);
  system_->DestroyWindow(docC);
  EXPECT_FALSE(system_->IsWindow(docD));

  system_->SetCapture(docB);
  EXPECT_EQ(system_->CaptureWindow(), docB);
  system_->ReleaseCapture();
  EXPECT_EQ(system_->CaptureWindow(), platform::kNoWindow);
}

TEST_F(QtSurfaceTest, MenuItemsAreRelabelledAndCheckedAndAPopupAnswersTheChosenCommand) {
  QAction* save = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Offscreen Documents")
      for (QAction* a : w->findChildren<QAction*>())
        if (a->text() == "&Save\tCtrl+S") save = a;
  ASSERT_NE(save, nullptr);
  // An item shows its key; the key itself is the frame's, which refreshes
  // the menu states before it runs the item's command.
  EXPECT_TRUE(save->shortcut().isEmpty());
  // An empty key argument keeps the key the item was created with; a given one, as in the next
  // call, replaces what is shown.
  system_->SetMenuItemText(app_->Frame(), 10006, "&Save Lines", "");
  EXPECT_EQ(save->text(), "&Save Lines\tCtrl+S");  // its own key still shows
  system_->SetMenuItemText(app_->Frame(), 10006, "&Undo Typing", "Ctrl+Z");
  EXPECT_EQ(save->text(), "&Undo Typing\tCtrl+Z");  // shown, not bound
  system_->CheckMenuItem(app_->Frame(), 10006, true);
  EXPECT_TRUE(save->isChecked());
  system_->CheckMenuItem(app_->Frame(), 10006, false);
  EXPECT_FALSE(save->isChecked());

  SurfaceHandler& handler = handlers_.emplace_back();
  const WindowId doc = Open(handler, "Popup");
  // A person picks the second item once the menu shows.
  QTimer pick;
  // TrackPopupMenu does not return until the menu is closed, so the choice is made from a timer
  // started beforehand. It tries every 5 ms until the menu is up, then stops itself so the key is
  // sent once.
  QObject::connect(&pick, &QTimer::timeout, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      pick.stop();
      // The separator counts as an action, so index 2 is Paste.
      menu->setActiveAction(menu->actions()[2]);
      QTest::keyClick(menu, Qt::Key_Return);
    }
  });
  pick.start(5);
  const std::vector<platform::MenuEntry> entries = {
      {platform::MenuEntry::kItem, 10024, "&Copy", "Ctrl+C"},
      {platform::MenuEntry::kSeparator, 0, "", ""},
      {platform::MenuEntry::kItem, 10026, "&Paste", ""},
  };
  // The id of the chosen entry comes back as the return value.
  EXPECT_EQ(system_->TrackPopupMenu(doc, entries, 20, 30), 10026);
}

TEST_F(QtSurfaceTest, ColoursComeFromThePaletteAndTextIsMeasuredAsPainted) {
  const QPalette palette = QApplication::palette();
  // The window role means the background of a document, so it matches the palette's Base and not
  // its Window colour.
  EXPECT_EQ(system_->SystemColour(platform::ColourRole::kWindow), palette.color(QPalette::Base).rgba());
  EXPECT_EQ(system_->SystemColour(platform::ColourRole::kHighlightText),
            palette.color(QPalette::HighlightedText).rgba());
  EXPECT_EQ(system_->SystemColour(platform::ColourRole::kMid), palette.color(QPalette::Mid).rgba());
  EXPECT_EQ(system_->PixelsPerInch(), 96);
  // Courier New maps to a monospaced face: ten characters measure ten
  // times one, and more than nothing.
  const PainterFont courier{"Courier New", 16.0};
  const double one = system_->Measurer().Measure(courier, "M").width;
  EXPECT_GT(one, 5.0);
  // The narrow letter i is compared with the wide M, which would differ greatly in a proportional
  // face. The small tolerance allows for rounding.
  EXPECT_NEAR(system_->Measurer().Measure(courier, "iiiiiiiiii").width, 10 * one, 0.01);
}

TEST_F(QtSurfaceTest, RememberedTextWidthsFollowTheFontTheyWereMeasuredIn) {
  // Measured in turn, each font answers for itself: larger, bold and
  // another face measure wider than the plain font, and the plain font
  // measures as it did before the others.
  TextMeasurer& measurer = system_->Measurer();
  const PainterFont plain{"Verdana", 12.0};
  // The third value selects bold. Each of these differs from the plain font in one way or more, so
  // a width remembered for the text alone would show up.
  const PainterFont others[] = {{"Verdana", 24.0}, {"Verdana", 12.0, true}, {"Courier New", 16.0}};
  for (const char* text : {"0", "123.4567"}) {
    const double first = measurer.Measure(plain, text).width;
    EXPECT_GT(first, 0.0);
    for (const PainterFont& other : others) {
      EXPECT_GT(measurer.Measure(other, text).width, first) << other.face << " " << other.pixelSize << " " << text;
      // Measured again after each other font and compared exactly: the answer must be the plain
      // font's own width, not the one just measured for the same text.
      EXPECT_EQ(measurer.Measure(plain, text).width, first) << text;
    }
  }
}

TEST_F(QtSurfaceTest, AnIntThrownInAPaintLeavesTheLoopRunning) {
  SurfaceHandler& handler = handlers_.emplace_back();
  const WindowId doc = Open(handler, "Throws");
  // Switched on after opening, so that the throw comes from a paint inside the loop below.
  handler.throwInPaint = true;
  handler.paints.clear();
  bool after = false;
  // Queued instead of called, so the invalidation happens once Run is under way. The captured
  // locals outlive it, because Run returns within this test.
  platform::GuiCalls::Instance().Post([&] { system_->Invalidate(doc, nullptr); });
  // Once the paint threw, the loop still runs what comes next.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // The handler records a paint before it throws, so a non-empty list means the throw has
    // already happened when this timer fires.
    if (handler.paints.empty()) return;
    poll.stop();
    after = true;
    // Ends Run, which would otherwise go on waiting for events. Reaching this point is the proof
    // that the loop survived.
    app_->RequestQuit();
  });
  poll.start(5);
  EXPECT_EQ(app_->Run(), 0);
  EXPECT_FALSE(handler.paints.empty());
  EXPECT_TRUE(after);
}

TEST_F(QtSurfaceTest, AThrowFromAnUnguardedHandlerIsKeptForTheLoop) {
  // A handler that lets an int out on a key: it never crosses Qt's event
  // dispatch but waits for the framework's loop, and the window lives on.
  struct Throws : platform::WindowHandler {
    int keys = 0;
    long Handle(WindowId, const WindowEvent& e) override {
      // The first key throws and later ones do not, so the second key can show that the window
      // still works.
      if (e.kind == EventKind::kKeyDown && ++keys == 1) throw 23;
      return 0;
    }
  } throws;
  // Not added to docs_, because its handler ends with this test, before TearDown would destroy the
  // window.
  const WindowId doc = system_->CreateDocumentWindow(app_->Frame(), &throws);
  system_->SetWindowTitle(doc, "Unguarded");
  system_->ShowWindow(doc, platform::ShowMode::kShow);
  Process();
  Post(SurfaceOf("Unguarded"), new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
  // Post has already delivered the key, so the exception did not come out of the event processing
  // and must be stored.
  ASSERT_TRUE(platform::GuiCalls::Instance().HasKept());
  try {
    platform::GuiCalls::Instance().RethrowKept();
    // Reached only if RethrowKept returns normally; the expected way out is the catch below.
    FAIL() << "nothing was kept";
  } catch (int e) {
    EXPECT_EQ(e, 23);
  }
  Post(SurfaceOf("Unguarded"), new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
  EXPECT_EQ(throws.keys, 2);
  EXPECT_TRUE(system_->IsWindow(doc));
  system_->DestroyWindow(doc);  // before its handler goes
}

TEST_F(QtSurfaceTest, AThrowFromAFramesHandlerIsKeptForTheLoop) {
  // A frame whose handler lets an int out of a menu command and a toolbar
  // click: both wait for the framework's loop instead of crossing Qt.
  struct Throws : platform::WindowHandler {
    int commands = 0;
    long Handle(WindowId, const WindowEvent& e) override {
      // The count is never zero after the increment, so every command throws, with a new number
      // each time: 41 for the first and 42 for the second. The number tells which throw was kept.
      if (e.kind == EventKind::kCommand && ++commands) throw 40 + commands;
      return 0;
    }
  } throws;
  const WindowId frame = system_->CreateFrame("Unguarded frame", &throws);
  ASSERT_NE(frame, platform::kNoWindow);
  system_->SetMenuBar(frame, {{platform::MenuEntry::kPopup, 0, "&File", ""},
                              {platform::MenuEntry::kItem, 60, "Throwing", ""},
                              {platform::MenuEntry::kEnd, 0, "", ""}});
  const platform::ToolbarImage red{8, 8, std::vector<std::uint32_t>(64, 0xFFFF0000)};
  system_->SetToolbarButtons(frame, {platform::ToolbarButton{7, red, {}, "Seven", ""}});
  QAction* item = nullptr;
  QToolBar* bar = nullptr;
  // The application's own frame is open as well, with its own menu, so the search is limited to
  // the window with this title.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->windowTitle() != "Unguarded frame") continue;
    for (QAction* a : w->findChildren<QAction*>())
      if (a->text() == "Throwing") item = a;
    bar = w->findChild<QToolBar*>();
  }
  ASSERT_NE(item, nullptr);
  ASSERT_NE(bar, nullptr);
  // Gives the kept int, 0 if nothing was kept, or -1 if the rethrow returned without throwing. The
  // results differ from 41 and 42, so each failure can be told apart.
  auto kept = [] {
    if (!platform::GuiCalls::Instance().HasKept()) return 0;
    try {
      platform::GuiCalls::Instance().RethrowKept();
    } catch (int e) {
      return e;
    }
    return -1;
  };
  // trigger runs the action's handlers directly, so the exception is either kept or loose by the
  // time it returns, and no events need processing.
  item->trigger();
  EXPECT_EQ(kept(), 41);
  bar->actions()[0]->trigger();
  // Getting 42 shows that the toolbar click also reached the handler as a command and that the
  // earlier 41 is no longer the one kept.
  EXPECT_EQ(kept(), 42);
  EXPECT_TRUE(system_->IsWindow(frame));
  system_->DestroyWindow(frame);  // before its handler goes
  Process();
}

}  // namespace
