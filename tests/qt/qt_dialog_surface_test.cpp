// A dialog's custom control on the Qt back end, offscreen: its surface
// fills exactly the pixels a cell names, on a whole paint and on a paint
// of one cell alone, and types characters as a document does.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/qt_module.h"

namespace {

// Named one by one: a directive would make the platform's ToolbarButton
// clash with the framework's in a batch that includes this file first.
using platform::ControlKind;
using platform::DialogEvent;
using platform::DialogHandler;
using platform::DialogSystem;
using platform::DialogTemplate;
using platform::EventKind;
using platform::LoadQtWindowSystem;
using platform::Rect;
using platform::WindowEvent;
using platform::WindowHandler;
using platform::WindowId;
using platform::WindowSystem;
using platform::kNoWindow;
using platform::kStyleNone;

// Each pass paints through the handler, grabs the window's pixels and compares them one by one
// with the colours the two cells should have.
TEST(QtDialogSurface, FillsExactlyThePixelsItNames) {
  struct Cells : WindowHandler {
    int paints = 0;
    long Handle(WindowId, const WindowEvent& e) override {
      if (e.kind != EventKind::kPaint) return 0;
      ++paints;
      e.painter->SetBrush({0xFFFF0000u});
      // The arguments are edges, not a size, with right and bottom left out: 4, 4, 20, 12 covers
      // columns 4 to 19 and rows 4 to 11. The blue cell starts at column 20, so a fill one pixel
      // too wide or too narrow shows at the seam.
      e.painter->FillRectangle(4, 4, 20, 12);
      e.painter->SetBrush({0xFF0000FFu});
      e.painter->FillRectangle(20, 4, 36, 12);
      return 0;
    }
  } cells;
  // Qt picks its platform plugin when the application object is built, so this has to come before
  // the window system is loaded.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string reason;
  WindowSystem* system = LoadQtWindowSystem(reason);
  ASSERT_NE(system, nullptr) << reason;
  // The condition is tested before the clock, so one that already holds succeeds without
  // dispatching. After five seconds it gives up and returns false.
  const auto pumpUntil = [system](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done())
      if (std::chrono::steady_clock::now() > end) return false;
      else system->Dispatch(false);
    return true;
  };
  DialogTemplate sample;
  sample.title = "Cells";
  sample.rect = {0, 0, 120, 80};
  sample.controls = {{ControlKind::kDialogList, 1006, "", kStyleNone, {10, 10, 90, 50}}};
  DialogSystem& d = system->TemplateDialogs();
  struct : DialogHandler {
    long Handle(WindowId, const DialogEvent&) override { return 0; }
  } handler;
  const WindowId dialog = d.CreateModeless(kNoWindow, sample, &handler);
  const WindowId list = d.ControlWindow(dialog, 1006);
  d.BindSurface(list, &cells);
  // A whole paint, then the blue cell's alone.
  for (const Rect& area : {Rect{0, 0, 60, 30}, Rect{20, 4, 16, 8}}) {
    // Reset for each pass, or the first pass's count would end the second wait at once.
    cells.paints = 0;
    // A Rect holds x, y, width and height: {20, 4, 16, 8} is the blue cell, columns 20 to 35. The
    // handler still draws both cells, and the red one must look the same afterwards.
    system->Invalidate(list, &area);
    ASSERT_TRUE(pumpUntil([&] { return cells.paints > 0; }));
    for (int i = 0; i < 5; ++i) system->Dispatch(false);
    QWidget* view = nullptr;
    for (QWidget* w : QApplication::allWidgets())
      if (auto* s = qobject_cast<QAbstractScrollArea*>(w); s && s->window()->windowTitle() == "Cells")
        view = s->viewport();
    ASSERT_NE(view, nullptr);
    // The grab is taken from the top-level window, so the viewport's origin is first turned into
    // that window's coordinates.
    const QPoint at = view->mapTo(view->window(), QPoint(0, 0));
    const QImage shown =
        view->screen()->grabWindow(view->window()->winId(), at.x(), at.y(), view->width(), view->height()).toImage();
    // Pixel (50, 25) lies outside both cells but inside the first pass's area.
    const QRgb background = shown.pixel(50, 25);
    // The scan runs four pixels past the cells, to column 39 and row 15, so spill on any side is
    // caught.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 40; ++x) {
        QRgb want = background;
        if (y >= 4 && y < 12 && x >= 4 && x < 20) want = 0xFFFF0000u;
        if (y >= 4 && y < 12 && x >= 20 && x < 36) want = 0xFF0000FFu;
        ASSERT_EQ(shown.pixel(x, y), want) << "pixel " << x << "," << y << " after painting " << area.x;
      }
  }
  // The dialog goes while the local handlers it was given by address still exist.
  system->DestroyWindow(dialog);
}

TEST(QtDialogSurface, TypesControlCharactersButNotDelete) {
  // As in documents: Ctrl+A types character 1, Delete types none.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string reason;
  WindowSystem* system = LoadQtWindowSystem(reason);
  ASSERT_NE(system, nullptr) << reason;
  struct Chars : WindowHandler {
    std::vector<int> typed;
    long Handle(WindowId, const WindowEvent& e) override {
      // For a character event, field a carries the character's code.
      if (e.kind == EventKind::kChar) typed.push_back(e.a);
      return 0;
    }
  } chars;
  struct : DialogHandler {
    long Handle(WindowId, const DialogEvent&) override { return 0; }
  } handler;
  DialogTemplate sample;
  sample.title = "Typing";
  sample.rect = {0, 0, 120, 80};
  sample.controls = {{ControlKind::kDialogList, 1006, "", kStyleNone, {10, 10, 90, 50}}};
  DialogSystem& d = system->TemplateDialogs();
  const WindowId dialog = d.CreateModeless(kNoWindow, sample, &handler);
  d.BindSurface(d.ControlWindow(dialog, 1006), &chars);
  QAbstractScrollArea* area = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* s = qobject_cast<QAbstractScrollArea*>(w); s && s->window()->windowTitle() == "Typing") area = s;
  ASSERT_NE(area, nullptr);
  QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
  QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
  // sendEvent delivers before it returns and leaves ownership with the caller, so events on the
  // stack will do and no pumping is needed.
  for (QKeyEvent* e : {&ctrlA, &del, &back}) QCoreApplication::sendEvent(area, e);
  // Backspace's 8 must arrive while Delete's 0x7F is dropped, though both events carry text.
  EXPECT_EQ(chars.typed, (std::vector<int>{1, 8}));
  system->DestroyWindow(dialog);
}

}  // namespace
