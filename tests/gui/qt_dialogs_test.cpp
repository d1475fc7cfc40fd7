// Template dialogs on the Qt back end, offscreen: pixels from the real
// font's metrics, a modal run ended by a key press posted to it, list and
// combo operations, and a "DialogList" surface that paints and takes keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/dialog_units.h"
#include "platform/gui_calls.h"
#include "platform/qt_module.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/oracle.h"

// Named, so that the directive below reaches no other test file of the
// unity batch.
namespace qt_dialogs_test {

using namespace platform;

// Builds one template that the tests create, modeless or modal, through the Qt DialogSystem. A
// Handler passes dialog events to a lambda chosen by the test, and a Surface receives the window
// events of the list control. Both live on the test's stack, so a dialog has to be gone before its
// test returns. Input takes effect while events are dispatched: inside RunModal for modal dialogs,
// through PumpUntil for modeless ones. The tests address the controls by the plain id numbers
// given here, so changing an id means changing them too.
DialogTemplate Sample() {
  DialogTemplate t;
  t.title = "Offscreen Sample";
  t.rect = {0, 0, 200, 120};
  t.controls = {
      {ControlKind::kPushButton, kOkId, "OK", kStyleDefault, {90, 100, 50, 14}},
      {ControlKind::kPushButton, kCancelId, "Cancel", kStyleNone, {145, 100, 50, 14}},
      {ControlKind::kEdit, 1003, "start", kStyleNone, {10, 10, 80, 12}},
      {ControlKind::kListBox, 1004, "", kStyleNone, {10, 26, 80, 40}},
      {ControlKind::kDropDownList, 1005, "", kStyleNone, {100, 10, 90, 60}},
      {ControlKind::kDialogList, 1006, "", kStyleVScroll, {100, 30, 90, 40}},
      {ControlKind::kPushButton, 1010, "Apply", kStyleNone, {10, 100, 50, 14}},
      {ControlKind::kCheckBox, 1011, "Keep", kStyleAuto, {10, 70, 60, 10}},
      {ControlKind::kProgressBar, 1012, "", kStyleNone, {10, 84, 180, 8}},
  };
  return t;
}

// Without a lambda each event is answered with 0, which is enough for tests that only call the
// dialog system.
struct Handler : DialogHandler {
  std::function<long(WindowId, const DialogEvent&)> on;
  long Handle(WindowId dialog, const DialogEvent& e) override { return on ? on(dialog, e) : 0; }
};

// Records what reaches a bound control. dialogGone points to a flag owned by the test; left null,
// nothing is counted as late. The check comes before the event kind is looked at, so a late event
// of any kind counts.
struct Surface : WindowHandler {
  int paints = 0, key = 0;
  const bool* dialogGone = nullptr;  // events after it is set are counted
  int eventsAfterDialogGone = 0;
  long Handle(WindowId, const WindowEvent& e) override {
    if (dialogGone && *dialogGone) ++eventsAfterDialogGone;
    if (e.kind == EventKind::kPaint) {
      ++paints;
      e.painter->FillRectangle(0, 0, 10, 10);
    }
    if (e.kind == EventKind::kKeyDown) key = e.a;
    return 0;
  }
};

class QtDialogTest : public OffscreenQtTest {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, so the tests can use system_ without checking it.
    // Attaching it lets posted calls and kept exceptions go through this system.
    ASSERT_NE(system_, nullptr);
    GuiCalls::Instance().Attach(system_);
  }
  void TearDown() override { GuiCalls::Instance().Attach(nullptr); }
  // Dispatches until the condition holds, for at most five seconds.
  bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the time, so one that already holds succeeds without a
    // dispatch. False means the time ran out, and callers wrap the result in EXPECT_TRUE to report
    // it.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      system_->Dispatch(false);
    }
    return true;
  }
};


TEST_F(QtDialogTest, ControlsArePlacedInPixelsOfTheRealFontsBaseUnits) {
  DialogSystem& dialogs = system_->TemplateDialogs();
  Handler handler;
  const DialogTemplate t = Sample();
  const WindowId dialog = dialogs.CreateModeless(kNoWindow, t, &handler);
  ASSERT_NE(dialog, kNoWindow);
  const DialogBaseUnits base = dialogs.BaseUnits(dialog);
  // Tahoma 9 points is drawn with a metric-compatible sans serif of 12 px:
  // letters of 5 to 8 px on average, lines of 13 to 16.
  EXPECT_EQ(base, MeasureBaseUnits(system_->Measurer(), DialogFont(t, 96)));
  EXPECT_GE(base.x, 5);
  EXPECT_LE(base.x, 8);
  EXPECT_GE(base.y, 13);
  EXPECT_LE(base.y, 16);
  // FreeType through PIL measures the 52 letters of the font Tahoma maps to
  // on its own; the average width rounds the same way.
  if (testsupport::PythonHas({"PIL"})) {
    const std::vector<double> pil = testsupport::ParseNumbers(testsupport::RunPython(
        "import subprocess\n"
        "from PIL import ImageFont\n"
        "path = subprocess.run(['fc-match', '-f', '%{file}', 'DejaVu Sans'], capture_output=True, text=True).stdout\n"
        "font = ImageFont.truetype(path, 12)\n"
        "print(font.getlength('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz'))\n"));
    ASSERT_EQ(pil.size(), 1u);
    const PainterFont font = DialogFont(t, 96);
    EXPECT_NEAR(system_->Measurer().Measure(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").width, pil[0], 1.5);
    // The sum over 52 letters divided by 26 is twice the average width; adding 1 and halving
    // rounds it. A sum of 345 gives 13, then 14 / 2 = 7, for an average of 6.6.
    EXPECT_EQ(base.x, (static_cast<int>(std::lround(pil[0])) / 26 + 1) / 2);
  }
  for (const DialogControl& c : t.controls) {
    if (c.kind == ControlKind::kDropDownList) continue;  // a closed combo box keeps its own height
    EXPECT_EQ(dialogs.ControlRect(dialog, c.id), DialogUnitsToPixels(c.rect, base)) << c.id;
  }
  // Horizontal units are quarters of base.x and vertical ones eighths of base.y. With a base of 7
  // by 14 the client area is 350 by 210 pixels.
  EXPECT_EQ(system_->ClientRect(dialog), (Rect{0, 0, MulDivRounded(200, base.x, 4), MulDivRounded(120, base.y, 8)}));
  // ResizeDialog takes pixels, so the width is converted first while the height is given as it is.
  // The check shows that the size means the client area, without the frame.
  dialogs.ResizeDialog(dialog, MulDivRounded(410, base.x, 4), 300);
  EXPECT_EQ(system_->ClientRect(dialog), (Rect{0, 0, MulDivRounded(410, base.x, 4), 300}));
  system_->DestroyWindow(dialog);
  EXPECT_FALSE(system_->IsWindow(dialog));
}

TEST_F(QtDialogTest, AModalRunEndsByAPostedKeyOnItsFocusedButtonAndRethrowsAnInt) {
  DialogSystem& dialogs = system_->TemplateDialogs();
  Handler handler;
  std::string typed;
  handler.on = [&](WindowId dialog, const DialogEvent& e) -> long {
    if (e.kind == DialogEventKind::kInit) {
      // The focus goes to "Apply" although "OK" is the default button, so the command for 1010
      // proves that Return pressed the focused one. The handler answers 0 here, where it sets the
      // focus itself.
      dialogs.FocusControl(dialog, 1010);
      // Posted because the dialog is still being set up during kInit; the key is sent once the
      // modal loop runs posted calls. The lambda can reach system_ without a capture because it is
      // static.
      GuiCalls::Instance().Post([] { system_->SendKey("Return"); });
      return 0;
    }
    if (e.kind == DialogEventKind::kCommand && e.control == 1010) {
      // The text is read before EndDialog, while the edit control surely still exists. Nothing is
      // typed in this test: "start" comes from the template.
      typed = dialogs.Text(dialog, 1003);
      dialogs.EndDialog(dialog, 5);
    }
    return 1;
  };
  EXPECT_EQ(dialogs.RunModal(kNoWindow, Sample(), &handler), 5);
  EXPECT_EQ(typed, "start");

  handler.on = [&](WindowId dialog, const DialogEvent& e) -> long {
    if (e.kind == DialogEventKind::kInit) GuiCalls::Instance().Post([] { system_->SendKey("Escape"); });
    // Escape arrives as the Cancel command. Qt's event loop is not made for exceptions passing
    // through it, so the int has to be held back and thrown again from RunModal.
    if (e.kind == DialogEventKind::kCommand && e.control == kCancelId) throw 9;
    return 1;
  };
  try {
    dialogs.RunModal(kNoWindow, Sample(), &handler);
    FAIL() << "the int did not come back";
  } catch (int e) {
    EXPECT_EQ(e, 9);
  }
}

TEST_F(QtDialogTest, AModalDialogDestroyedDuringItsRunEndsCancelled) {
  DialogSystem& dialogs = system_->TemplateDialogs();
  Handler handler;
  bool destroyed = false;
  handler.on = [&](WindowId dialog, const DialogEvent& e) -> long {
    // The dialog number is captured by value, since the posted call runs after this handler call
    // has returned.
    if (e.kind == DialogEventKind::kInit) GuiCalls::Instance().Post([dialog] { system_->DestroyWindow(dialog); });
    if (e.kind == DialogEventKind::kDestroy) destroyed = true;
    return 1;
  };
  // No EndDialog is called, so 0 is the result of the destruction itself. RunModal must notice
  // that its window is gone, or it would wait forever.
  EXPECT_EQ(dialogs.RunModal(kNoWindow, Sample(), &handler), 0);
  EXPECT_TRUE(destroyed);
}

TEST_F(QtDialogTest, WhatAModelessDialogThrowsIsKeptForTheLoop) {
  DialogSystem& dialogs = system_->TemplateDialogs();
  Handler handler;
  handler.on = [&](WindowId, const DialogEvent& e) -> long {
    if (e.kind == DialogEventKind::kCommand && e.control == kCancelId) throw 11;
    return 1;
  };
  const WindowId dialog = dialogs.CreateModeless(kNoWindow, Sample(), &handler);
  // The key goes to the window with the focus, so it is sent after the dialog has it; sent earlier
  // it could miss the dialog.
  EXPECT_TRUE(PumpUntil([&] { return system_->FocusWindow() == dialog; }));
  system_->SendKey("Escape");
  EXPECT_TRUE(PumpUntil([] { return GuiCalls::Instance().HasKept(); }));
  try {
    // A modeless dialog has no RunModal call to throw from. GuiCalls keeps the exception until the
    // code that runs the loop asks for it here.
    GuiCalls::Instance().RethrowKept();
    FAIL() << "nothing was kept";
  } catch (int e) {
    EXPECT_EQ(e, 11);
  }
  // The exception does not close the dialog, so the test has to destroy it.
  EXPECT_TRUE(system_->IsWindow(dialog));
  system_->DestroyWindow(dialog);
}

TEST_F(QtDialogTest, ListAndComboItemsChecksTextsAndProgress) {
  DialogSystem& d = system_->TemplateDialogs();
  Handler handler;
  const WindowId dialog = d.CreateModeless(kNoWindow, Sample(), &handler);
  for (int id : {1004, 1005}) {
    d.AddItem(dialog, id, "Linear");
    d.AddItem(dialog, id, "Log");
    d.AddItem(dialog, id, "Logit");
    EXPECT_EQ(d.ItemCount(dialog, id), 3) << id;
    // A Qt combo box makes the first item added to it current, so the back end has to undo that
    // for the drop-down list to agree with the list box.
    EXPECT_EQ(d.Selection(dialog, id), -1) << id;
    d.SelectItem(dialog, id, 2);
    EXPECT_EQ(d.Selection(dialog, id), 2) << id;
    EXPECT_EQ(d.ItemText(dialog, id, 1), "Log") << id;
    // An index past the last item gives an empty text, not an error.
    EXPECT_EQ(d.ItemText(dialog, id, 7), "") << id;
    d.ClearItems(dialog, id);
    EXPECT_EQ(d.ItemCount(dialog, id), 0) << id;
    EXPECT_EQ(d.Selection(dialog, id), -1) << id;
  }
  d.SetNumber(dialog, 1003, 250);
  long n = 0;
  EXPECT_TRUE(d.Number(dialog, 1003, n));
  EXPECT_EQ(n, 250);
  d.SetCheck(dialog, 1011, true);
  EXPECT_TRUE(d.IsChecked(dialog, 1011));
  d.SetRange(dialog, 1012, 0, 40);
  d.SetPosition(dialog, 1012, 90);
  // 90 is above the maximum of 40 and is clamped to it. QProgressBar by itself ignores a value out
  // of range, which would leave the old position.
  EXPECT_EQ(d.Position(dialog, 1012), 40);
  system_->DestroyWindow(dialog);
}

// Many items go in at once and mix with items added one by one: the
// selection stays where it was.
TEST_F(QtDialogTest, ItemsAddedInOneStepJoinTheListAndKeepItsSelection) {
  DialogSystem& d = system_->TemplateDialogs();
  Handler handler;
  const WindowId dialog = d.CreateModeless(kNoWindow, Sample(), &handler);
  for (int id : {1004, 1005}) {
    d.AddItems(dialog, id, {"A", "B"});
    EXPECT_EQ(d.Selection(dialog, id), -1) << id;
    d.SelectItem(dialog, id, 1);
    // The second batch arrives with "B" selected; adding it must neither move the selection nor
    // clear it.
    d.AddItems(dialog, id, {"C", "D"});
    d.AddItem(dialog, id, "E");
    EXPECT_EQ(d.ItemCount(dialog, id), 5) << id;
    EXPECT_EQ(d.Selection(dialog, id), 1) << id;
    // The letters follow the index, so this also checks that batches and the single item are
    // appended in call order, A to E.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d.ItemText(dialog, id, i), std::string(1, static_cast<char>('A' + i))) << id;
    d.ClearItems(dialog, id);
    EXPECT_EQ(d.ItemCount(dialog, id), 0) << id;
    // After a clear the control is empty again, the state in which a Qt combo box would select the
    // new item by itself.
    d.AddItems(dialog, id, {"F"});
    EXPECT_EQ(d.ItemCount(dialog, id), 1) << id;
    EXPECT_EQ(d.Selection(dialog, id), -1) << id;
  }
  system_->DestroyWindow(dialog);
}

TEST_F(QtDialogTest, ADialogListSurfaceGetsPaintAndKeyEvents) {
  DialogSystem& d = system_->TemplateDialogs();
  Handler handler;
  const WindowId dialog = d.CreateModeless(kNoWindow, Sample(), &handler);
  // The list control has a window number of its own, apart from the dialog's; painting, focus and
  // binding go by it.
  const WindowId list = d.ControlWindow(dialog, 1006);
  ASSERT_NE(list, kNoWindow);
  EXPECT_TRUE(system_->IsWindow(list));
  Surface surface;
  d.BindSurface(list, &surface);
  // Asks for a paint after the binding, because one that came before it would not have reached the
  // surface.
  system_->Invalidate(list, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return surface.paints > 0; }));
  d.FocusControl(dialog, 1006);
  EXPECT_TRUE(PumpUntil([&] { return system_->FocusWindow() == list; }));
  system_->SendKey("Down");
  EXPECT_TRUE(PumpUntil([&] { return surface.key == kVkDown; }));
  system_->DestroyWindow(dialog);
  // The control's window must go with its dialog, without a call of its own.
  EXPECT_FALSE(system_->IsWindow(list));
}

TEST_F(QtDialogTest, ASurfaceHandlerHearsNothingOnceItsDialogIsDestroyed) {
  // The framework frees a control's handler when its dialog hears that it
  // is destroyed; the control's last focus, paint or size events must not
  // reach it.
  DialogSystem& d = system_->TemplateDialogs();
  bool gone = false;
  Handler handler;
  handler.on = [&](WindowId, const DialogEvent& e) {
    if (e.kind == DialogEventKind::kDestroy) gone = true;
    return 0L;
  };
  const WindowId dialog = d.CreateModeless(kNoWindow, Sample(), &handler);
  const WindowId list = d.ControlWindow(dialog, 1006);
  Surface surface;
  surface.dialogGone = &gone;
  d.BindSurface(list, &surface);
  // With the focus on the list, destroying the dialog has to take it away, which provokes the kind
  // of late event this test looks for.
  d.FocusControl(dialog, 1006);
  EXPECT_TRUE(PumpUntil([&] { return system_->FocusWindow() == list; }));
  system_->DestroyWindow(dialog);
  // The test expects that nothing happens, so there is no condition to wait for; a fixed number of
  // dispatches gives queued events the chance to arrive.
  for (int i = 0; i < 20; ++i) system_->Dispatch(false);
  // Without this check a count of zero would prove nothing, since the surface starts counting when
  // the flag is set.
  EXPECT_TRUE(gone);
  EXPECT_EQ(surface.eventsAfterDialogGone, 0);
}

}  // namespace qt_dialogs_test
