// Template dialogs on the recording window system: dialog units to pixels,
// scripted modal runs, what a handler throws, the custom controls'
// surfaces.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/dialog_units.h"
#include "platform/gui_calls.h"
#include "platform/recording_window_system.h"

namespace {

using namespace platform;

// A 9-point dialog on the recording measurer: the em is 12 px (9 * 96 / 72),
// a letter 0.55 em and a line 1.15 em. The 52 letters are 343.2 -> 343 px,
// so the base units are ((343 / 26) + 1) / 2 = 7 by round(13.8) = 14.
DialogTemplate SampleTemplate() {
  DialogTemplate t;
  t.title = "Sample";
  t.rect = {0, 0, 140, 60};
  // The ids are the ones the tests address, and the rectangles are in dialog units. OK's {20, 40,
  // 50, 14} becomes 35, 70, 88, 25 px: 20 * 7 / 4, 40 * 14 / 8, 87.5 and 24.5 rounded up.
  t.controls = {
      {ControlKind::kPushButton, kOkId, "OK", kStyleDefault, {20, 40, 50, 14}},
      {ControlKind::kPushButton, kCancelId, "Cancel", kStyleNone, {80, 40, 50, 14}},
      {ControlKind::kEdit, 1003, "", kStyleNone, {10, 10, 60, 12}},
      {ControlKind::kCheckBox, 1004, "Constant", kStyleAuto, {80, 10, 50, 10}},
      {ControlKind::kDialogList, 1005, "", kStyleVScroll, {10, 24, 60, 16}},
      {ControlKind::kComboBox, 1006, "", kStyleNone, {80, 24, 50, 12}},
      {ControlKind::kUpDown, 1007, "", kStyleNone, {70, 10, 8, 12}},
  };
  return t;
}

TEST(DialogUnits, BaseUnitsAndPixelsFollowTheFontAsWindowsComputesThem) {
  ProportionalTextMeasurer measurer;
  DialogTemplate t;
  t.pointSize = 9;
  EXPECT_EQ(DialogFont(t, 96).pixelSize, 12);
  EXPECT_EQ(MeasureBaseUnits(measurer, DialogFont(t, 96)), (DialogBaseUnits{7, 14}));
  // 8 points: 10.67 -> 11 px; 314.6 -> 315 px of letters: (12 + 1) / 2 = 6; round(12.65) = 13.
  t.pointSize = 8;
  EXPECT_EQ(MeasureBaseUnits(measurer, DialogFont(t, 96)), (DialogBaseUnits{6, 13}));

  // Halves go away from zero on both sides: 17.5 gives 18 and -2 * 7 / 4 = -3.5 gives -4, while
  // 5.25 falls to 5 and -8.75 to -9. A zero divisor answers -1 instead of dividing.
  struct Case {
    int a, b, c, expected;
  } cases[] = {{10, 7, 4, 18}, {50, 7, 4, 88}, {14, 14, 8, 25}, {3, 7, 4, 5}, {-2, 7, 4, -4}, {-5, 7, 4, -9}, {1, 1, 0, -1}};
  for (const Case& k : cases) EXPECT_EQ(MulDivRounded(k.a, k.b, k.c), k.expected) << k.a << "*" << k.b << "/" << k.c;
  // 10 * 7 / 4 = 17.5 -> 18; 20 * 14 / 8 = 35; 50 * 7 / 4 = 87.5 -> 88; 14 * 14 / 8 = 24.5 -> 25.
  EXPECT_EQ(DialogUnitsToPixels({10, 20, 50, 14}, {7, 14}), (Rect{18, 35, 88, 25}));
}

// Plays the dialog's own code: fills the fields at init, reads them back on OK and ends with 1, or
// ends with 0 on Cancel. It notes each event before acting on it, so even one whose handling
// throws is in the list.
class Handler : public DialogHandler {
 public:
  explicit Handler(DialogSystem& dialogs) : dialogs_(dialogs) {}
  long Handle(WindowId dialog, const DialogEvent& e) override {
    events.push_back(e);
    switch (e.kind) {
      case DialogEventKind::kInit:
        // These settings raise no command of their own: the scripted run below finds one change
        // from 1003 and one from 1006, both made by its script.
        dialogs_.SetText(dialog, 1003, "5");
        dialogs_.AddItem(dialog, 1006, "Linear");
        dialogs_.AddItem(dialog, 1006, "Log");
        dialogs_.SelectItem(dialog, 1006, 0);
        return 1;
      case DialogEventKind::kCommand:
        if (e.control == 1004 && throwOnCheck) throw 7;
        if (e.control == kOkId) {
          // The fields are copied out before the dialog ends, because its window is gone by the
          // time RunModal returns and the tests look at them.
          text = dialogs_.Text(dialog, 1003);
          checked = dialogs_.IsChecked(dialog, 1004);
          choice = dialogs_.ItemText(dialog, 1006, dialogs_.Selection(dialog, 1006));
          dialogs_.EndDialog(dialog, 1);
        }
        if (e.control == kCancelId) dialogs_.EndDialog(dialog, 0);
        return 1;
      // A nonzero answer holds the spinner where it is; 0 lets it move.
      case DialogEventKind::kSpin: return refuseSpin;
      default: return 0;
    }
  }
  std::vector<DialogEvent> events;
  std::string text, choice;
  bool checked = false, throwOnCheck = false;
  long refuseSpin = 0;

 private:
  DialogSystem& dialogs_;
};

class RecordingDialogTest : public testing::Test {
 protected:
  // Must stay the first member: dialogs_ and handler_ are both initialised from it, and members
  // are built in the order they are declared.
  RecordingWindowSystem system_;
  RecordingDialogs& dialogs_ = system_.RecordedDialogs();
  Handler handler_{system_.TemplateDialogs()};
};

TEST_F(RecordingDialogTest, TemplateBecomesPixelsByTheFontsBaseUnits) {
  WindowId seen = kNoWindow;
  // The script is only stored here. It runs inside the RunModal call below, after the handler's
  // init, and stands in for the user.
  dialogs_.ScriptModal([&](RecordingDialogs& d, WindowId dialog) {
    seen = dialog;
    const auto& r = d.Get(dialog);
    EXPECT_EQ(r.base, (DialogBaseUnits{7, 14}));
    // 8 * 6.6 = 52.8, with the fraction dropped.
    EXPECT_EQ(d.TextWidth(dialog, "Constant"), 52);  // 8 letters of 0.55 * 12 px
    // 140 x 60 units: 245 x 105 px; with borders and caption 253 x 135,
    // centred on 1280 x 1024.
    EXPECT_EQ(r.client, (Rect{0, 0, 245, 105}));
    // Borders and caption add 8 px across and 30 px down. Centring gives (1280 - 253) / 2 = 513.5
    // and (1024 - 135) / 2 = 444.5, both cut to whole pixels.
    EXPECT_EQ(r.frame, (Rect{513, 444, 253, 135}));
    EXPECT_EQ(d.ControlRect(dialog, kOkId), (Rect{35, 70, 88, 25}));
    // 10 units are 17.5 px both across (* 7 / 4) and down (* 14 / 8), so both become 18.
    EXPECT_EQ(d.ControlRect(dialog, 1003), (Rect{18, 18, 105, 21}));
    EXPECT_EQ(d.ControlRect(dialog, 1005), (Rect{18, 42, 105, 28}));
    // A script has to end its dialog in some way, or RunModal throws std::logic_error.
    d.PressEscape(dialog);
  });
  EXPECT_EQ(system_.TemplateDialogs().RunModal(kNoWindow, SampleTemplate(), &handler_), 0);
  EXPECT_FALSE(system_.IsWindow(seen));
  EXPECT_EQ(handler_.events.back().kind, DialogEventKind::kDestroy);
}

TEST_F(RecordingDialogTest, ScriptedModalRunGivesTheResultAndTheFields) {
  dialogs_.ScriptModal([](RecordingDialogs& d, WindowId dialog) {
    EXPECT_EQ(d.Text(dialog, 1003), "5");  // set by the handler's init
    d.Type(dialog, 1003, "12");
    d.Press(dialog, 1004);  // an automatic check box takes its mark
    d.Choose(dialog, 1006, 1);
    d.Spin(dialog, 1007, 1);
    d.PressEnter(dialog);  // the default button
  });
  EXPECT_EQ(system_.TemplateDialogs().RunModal(kNoWindow, SampleTemplate(), &handler_), 1);
  EXPECT_EQ(handler_.text, "12");
  EXPECT_TRUE(handler_.checked);
  EXPECT_EQ(handler_.choice, "Log");
  std::vector<std::pair<int, int>> commands;
  // Init, destroy and the other kinds are left out. What remains must match the script's order
  // exactly; for a spin the code is the step, for Enter on the default button it is 0.
  for (const DialogEvent& e : handler_.events)
    if (e.kind == DialogEventKind::kCommand || e.kind == DialogEventKind::kSpin) commands.push_back({e.control, e.code});
  EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{
                          {1003, kNotifyChange}, {1004, kNotifyClicked}, {1006, kNotifySelChange}, {1007, 1}, {kOkId, 0}}));
}

TEST_F(RecordingDialogTest, SpinnerMovesOnlyWhenTheHandlerLetsIt) {
  dialogs_.ScriptModal([&](RecordingDialogs& d, WindowId dialog) {
    // From 2 in the range 0..3 the first step reaches 3 and the second is held there. The step
    // down would give 2, but the handler refuses it, so 3 stands.
    d.SetRange(dialog, 1007, 0, 3);
    d.SetPosition(dialog, 1007, 2);
    d.Spin(dialog, 1007, 1);
    d.Spin(dialog, 1007, 1);  // held at the top
    EXPECT_EQ(d.Position(dialog, 1007), 3);
    handler_.refuseSpin = 1;
    d.Spin(dialog, 1007, -1);
    EXPECT_EQ(d.Position(dialog, 1007), 3);
    d.CloseBox(dialog);
    d.EndDialog(dialog, 0);
  });
  EXPECT_EQ(system_.TemplateDialogs().RunModal(kNoWindow, SampleTemplate(), &handler_), 0);
}

TEST_F(RecordingDialogTest, AnIntThrownByAHandlerEndsTheRunAndComesBackAfterIt) {
  handler_.throwOnCheck = true;
  bool pressedAfter = false;
  dialogs_.ScriptModal([&](RecordingDialogs& d, WindowId dialog) {
    d.Press(dialog, 1004);
    // This line is reached only because Press does not let the handler's int through. The throw
    // has already marked the dialog as ended, and the int waits until RunModal is done.
    pressedAfter = d.Get(dialog).ended;
  });
  try {
    system_.TemplateDialogs().RunModal(kNoWindow, SampleTemplate(), &handler_);
    FAIL() << "the int did not come back";
  } catch (int e) {
    EXPECT_EQ(e, 7);
  }
  EXPECT_TRUE(pressedAfter);
  // Once rethrown, the exception must not stay kept, or a later call could meet it.
  EXPECT_FALSE(GuiCalls::Instance().HasKept());
}

TEST_F(RecordingDialogTest, AModalDialogDestroyedDuringItsRunEndsCancelled) {
  // Nobody calls EndDialog here. Losing the window counts as an end, so RunModal gives 0, the same
  // as Cancel, and does not complain of a dialog left open.
  dialogs_.ScriptModal([&](RecordingDialogs&, WindowId dialog) { system_.DestroyWindow(dialog); });
  EXPECT_EQ(system_.TemplateDialogs().RunModal(kNoWindow, SampleTemplate(), &handler_), 0);
  EXPECT_EQ(handler_.events.back().kind, DialogEventKind::kDestroy);
}

TEST_F(RecordingDialogTest, AnUnscriptedDialogOrOneLeftOpenFailsTheTest) {
  // No script is waiting for this run. The second run below has one, but it returns without ending
  // the dialog.
  EXPECT_THROW(system_.TemplateDialogs().RunModal(kNoWindow, SampleTemplate(), &handler_), std::logic_error);
  dialogs_.ScriptModal([](RecordingDialogs&, WindowId) {});
  EXPECT_THROW(system_.TemplateDialogs().RunModal(kNoWindow, SampleTemplate(), &handler_), std::logic_error);
}

// Listens to a custom control's surface. Its paint makes exactly one drawing, so the number of
// drawings tells how often it was asked to paint.
class SurfaceHandler : public WindowHandler {
 public:
  long Handle(WindowId, const WindowEvent& e) override {
    kinds.push_back(e.kind);
    if (e.kind == EventKind::kPaint) {
      paintRect = e.rect;
      e.painter->DrawText(2, 12, 0, "row 1");
    }
    if (e.kind == EventKind::kKeyDown) key = e.a;
    return 0;
  }
  std::vector<EventKind> kinds;
  Rect paintRect;
  int key = 0;
};

TEST_F(RecordingDialogTest, CustomControlsAreSurfacesWithTheirOwnWindows) {
  // A modeless dialog needs no script: the call returns with the dialog open, and the test drives
  // it directly.
  const WindowId dialog = system_.TemplateDialogs().CreateModeless(kNoWindow, SampleTemplate(), &handler_);
  const WindowId list = system_.TemplateDialogs().ControlWindow(dialog, 1005);
  ASSERT_NE(list, kNoWindow);
  EXPECT_EQ(system_.TemplateDialogs().ControlWindow(dialog, 1003), kNoWindow);  // an edit field is no surface
  // 105 x 28 px less the vertical bar.
  EXPECT_EQ(system_.ClientRect(list), (Rect{0, 0, 89, 28}));
  // Before binding nobody hears the surface.
  SurfaceHandler surface;
  system_.Invalidate(list, nullptr);
  EXPECT_TRUE(system_.PaintPending(list).empty());
  system_.TemplateDialogs().BindSurface(list, &surface);
  const Rect row{0, 0, 89, 14};
  // Only the upper half of the 28 px is marked. The paint rectangle must equal it, so the
  // whole-surface Invalidate made before binding may not linger and widen it.
  system_.Invalidate(list, &row);
  const auto drawings = system_.PaintPending(list);
  ASSERT_EQ(drawings.size(), 1u);
  EXPECT_EQ(surface.paintRect, row);
  system_.SetScrollBar(list, ScrollBar::kVertical, {0, 9, 2, 3, true});
  EXPECT_EQ(system_.Calls().back(), "ScrollBar " + std::to_string(list) + " V 0..9 page 2 pos 3");
  system_.TemplateDialogs().FocusControl(dialog, 1005);
  EXPECT_EQ(system_.FocusWindow(), list);
  // The key code travels in the event's first value, which the handler reads as e.a.
  WindowEvent key(EventKind::kKeyDown, kVkDown);
  system_.Inject(list, key);
  EXPECT_EQ(surface.key, kVkDown);
  // The surface goes with its dialog.
  system_.DestroyWindow(dialog);
  EXPECT_FALSE(system_.IsWindow(list));
  EXPECT_EQ(surface.kinds.back(), EventKind::kDestroy);
}

TEST_F(RecordingDialogTest, ModelessDialogTakesTimersAndListOperations) {
  const WindowId dialog = system_.TemplateDialogs().CreateModeless(kNoWindow, SampleTemplate(), &handler_);
  DialogSystem& d = system_.TemplateDialogs();
  // Init has already put Linear and Log in the list and chosen the first, so both the items and
  // the choice have to go.
  d.ClearItems(dialog, 1006);
  EXPECT_EQ(d.ItemCount(dialog, 1006), 0);
  EXPECT_EQ(d.Selection(dialog, 1006), -1);
  d.AddItem(dialog, 1006, "a");
  d.AddItem(dialog, 1006, "b");
  d.SelectItem(dialog, 1006, 1);
  EXPECT_EQ(d.Text(dialog, 1006), "b");
  d.SelectItem(dialog, 1006, 5);  // no such item: none chosen
  EXPECT_EQ(d.Selection(dialog, 1006), -1);
  d.SetNumber(dialog, 1003, -42);
  long value = 0;
  EXPECT_TRUE(d.Number(dialog, 1003, value));
  EXPECT_EQ(value, -42);
  // Digits at the front are not enough: the text as a whole must be a number.
  d.SetText(dialog, 1003, " 4x");
  EXPECT_FALSE(d.Number(dialog, 1003, value));
  d.SetTimer(dialog, 3, 100);
  // A 100 ms timer fires at 100 and 200 within these 250 ms, hence two events.
  system_.AdvanceClock(250);
  int timers = 0;
  for (const DialogEvent& e : handler_.events) timers += e.kind == DialogEventKind::kTimer && e.code == 3;
  EXPECT_EQ(timers, 2);
  // A preview grows the dialog: the client is 410 x 200 units, its place kept.
  const DialogBaseUnits base = d.BaseUnits(dialog);
  const Rect before = d.DialogRect(dialog);
  // 410 * 7 / 4 = 717.5 gives 718, and 200 * 14 / 8 = 350. The size passed is that of the client;
  // the frame grows by 8 and 30 around it.
  d.ResizeDialog(dialog, MulDivRounded(410, base.x, 4), MulDivRounded(200, base.y, 8));
  EXPECT_EQ(system_.ClientRect(dialog), (Rect{0, 0, 718, 350}));
  EXPECT_EQ(d.DialogRect(dialog), (Rect{before.x, before.y, 718 + 8, 350 + 30}));
  system_.DestroyWindow(dialog);
  // Time runs on after the dialog is gone. A timer that outlived it would add an event behind
  // kDestroy, which must remain the last.
  system_.AdvanceClock(250);
  EXPECT_EQ(handler_.events.back().kind, DialogEventKind::kDestroy);
}

}  // namespace
