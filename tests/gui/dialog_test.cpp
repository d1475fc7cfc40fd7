// Dialogs on the recording window system: numbering, the run and its end,
// nesting, the field readers with their alerts, the writers, date fields
// and the pages of a "FolderTabs" control.
#include "gui/framework/dialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/app/window_requests.h"
#include "gui/framework/message_boxes.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "platform/dialog_units.h"
#include "platform/gui_calls.h"
#include "platform/key_codes.h"
#include "platform/painter/recording_painter.h"
#include "platform/recording_window_system.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/gui/recording_app_test.h"

namespace {

using platform::BoxAnswer;
using platform::ControlKind;
using platform::DialogControl;
using platform::RecordingDialogs;
using platform::WindowId;

// OK, Cancel, two edit fields (3, 4), a check box that sets no mark
// itself (5) and one that does (6), a combo box (7), an up-down (8).
platform::DialogTemplate FieldsTemplate() {
  // Rectangles are in dialog units. The ids follow EDialog's numbering, 1 and 2 for the buttons
  // and 1000 + n from control 3 on, so an order or id changed here breaks the numbers used
  // throughout the tests.
  platform::DialogTemplate t;
  t.title = "Fields";
  t.rect = {0, 0, 200, 120};
  t.controls = {
      {ControlKind::kPushButton, 1, "OK", platform::kStyleDefault, {80, 100, 50, 14}},
      {ControlKind::kPushButton, 2, "Cancel", platform::kStyleNone, {140, 100, 50, 14}},
      {ControlKind::kEdit, 1003, "", platform::kStyleNone, {10, 10, 80, 12}},
      {ControlKind::kEdit, 1004, "", platform::kStyleNone, {10, 26, 80, 12}},
      {ControlKind::kCheckBox, 1005, "Constant", platform::kStyleNone, {10, 42, 150, 10}},
      {ControlKind::kCheckBox, 1006, "Robust", platform::kStyleAuto, {10, 56, 150, 10}},
      {ControlKind::kComboBox, 1007, "", platform::kStyleNone, {100, 10, 80, 40}},
      {ControlKind::kUpDown, 1008, "", platform::kStyleNone, {92, 26, 8, 12}},
  };
  return t;
}

// Each override records its call for the test to check afterwards. The answers can be set from
// outside: validateAnswer decides whether OK may end the dialog, and onControl, when set, decides
// what a command answers.
class TestDialog : public EDialog {
 public:
  // n is the number of controls, 8 for FieldsTemplate; numbers outside 1 to n are ignored by the
  // dialog's field methods.
  TestDialog(WindowHost& host, platform::DialogTemplate t, int n) : EDialog(host, std::move(t), n) {}
  int Validate() override {
    // Counted before answering, so a refused OK is seen as well.
    ++validations;
    return validateAnswer;
  }
  void ApplyResults() override { ++applied; }
  int OnControl(int control, int message, int code) override {
    // Recorded before onControl runs, so the call is kept even when the callback ends the dialog
    // or opens another one inside it.
    controls.push_back({control, message, code});
    if (onControl) return onControl(control, message, code);
    // 1 leaves the dialog open; a 0 would end it as accepted.
    return 1;
  }
  void OnTabPageSelected(int page) override { pages.push_back(page); }
  struct Call {
    int control, message, code;
    bool operator==(const Call&) const = default;
  };
  int validateAnswer = 1, validations = 0, applied = 0;
  std::vector<Call> controls;
  std::vector<int> pages;
  std::function<int(int, int, int)> onControl;
};

class DialogTest : public RecordingAppTest {
 protected:
  RecordingDialogs& Dialogs() { return system_.RecordedDialogs(); }
  // Runs the dialog modally with the script; its result.
  int Run(EDialog& d, RecordingDialogs::Script script) {
    // The script has to be queued first: RunModal returns only when the dialog has ended, and it
    // is the script that ends it.
    Dialogs().ScriptModal(std::move(script));
    return d.RunModal();
  }
};

TEST_F(DialogTest, ControlNumbersMapToTemplateIds) {
  TestDialog d(*app_, FieldsTemplate(), 8);
  EXPECT_EQ(d.ControlToId(1), 1);
  EXPECT_EQ(d.ControlToId(2), 2);
  EXPECT_EQ(d.ControlToId(3), 1003);
  // 1000 itself is no shifted number and stays as it is; subtraction starts at 1001, which gives
  // 1.
  EXPECT_EQ(d.IdToControl(1000), 1000);
  EXPECT_EQ(d.IdToControl(1001), 1);
  EXPECT_EQ(d.IdToControl(1007), 7);
  // A command from id 1007 reaches OnControl as control 7.
  Run(d, [](RecordingDialogs& r, WindowId w) {
    r.Press(w, 1007);
    r.Press(w, 2);
  });
  // Two buttons were pressed but one call arrived: Cancel is handled by the dialog itself and
  // never reaches OnControl.
  ASSERT_EQ(d.controls.size(), 1u);
  EXPECT_EQ(d.controls[0], (TestDialog::Call{7, kControlCommand, platform::kNotifyClicked}));
}

TEST_F(DialogTest, OkValidatesCancelAndTheCloseBoxEndWithoutApplying) {
  {
    TestDialog d(*app_, FieldsTemplate(), 8);
    d.validateAnswer = 0;
    int resultWhileOpen = -1;
    bool openAfterOk = false;
    Run(d, [&](RecordingDialogs& r, WindowId w) {
      r.Press(w, 1);  // Validate answers 0: the dialog stays
      // Looked at while the script still runs, because the window is gone once Run returns.
      openAfterOk = !r.Get(w).ended && d.Window() == w;
      resultWhileOpen = d.Result();
      r.Press(w, 2);
    });
    EXPECT_TRUE(openAfterOk);
    // The refused OK has already set the result to 1. Cancel must set it back to 0, or the caller
    // would take the cancelled dialog for an accepted one.
    EXPECT_EQ(resultWhileOpen, 1);
    EXPECT_EQ(d.validations, 1);
    EXPECT_EQ(d.Result(), 0);
    EXPECT_EQ(d.applied, 0);
    // A finished dialog holds no window, although the object lives on.
    EXPECT_EQ(d.Window(), platform::kNoWindow);
  }
  {
    TestDialog d(*app_, FieldsTemplate(), 8);
    // Enter presses the default button, which is OK, and Validate's usual 1 lets the dialog end.
    EXPECT_EQ(Run(d, [](RecordingDialogs& r, WindowId w) { r.PressEnter(w); }), 1);
    EXPECT_EQ(d.applied, 1);
  }
  {
    TestDialog d(*app_, FieldsTemplate(), 8);
    EXPECT_EQ(Run(d, [](RecordingDialogs& r, WindowId w) { r.CloseBox(w); }), 0);
    EXPECT_EQ(d.applied, 0);
  }
  {
    // A command OnControl answers 0 for ends the dialog accepted.
    TestDialog d(*app_, FieldsTemplate(), 8);
    // This way out skips Validate but still runs ApplyResults, so a subclass that answers 0 must
    // have checked its fields itself.
    d.onControl = [](int, int, int) { return 0; };
    EXPECT_EQ(Run(d, [](RecordingDialogs& r, WindowId w) { r.Press(w, 1005); }), 1);
    EXPECT_EQ(d.applied, 1);
    EXPECT_EQ(d.validations, 0);
  }
}

TEST_F(DialogTest, ANestedModalIsOwnedByItsOpenerAndLaterBoxesByTheOuter) {
  TestDialog outer(*app_, FieldsTemplate(), 8);
  WindowId outerWindow = 0, innerOwner = 0, innerWindow = 0;
  // Held outside the callback so that the inner object outlives both runs and can be deleted at
  // the end of the test.
  std::unique_ptr<TestDialog> inner;
  outer.onControl = [&](int, int, int) {
    inner = std::make_unique<TestDialog>(*app_, FieldsTemplate(), 8);
    // Queued while the outer script is still running; the next RunModal, the inner one, takes it.
    Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
      innerWindow = w;
      innerOwner = r.Get(w).owner;
      EXPECT_EQ(CurrentDialogWindow(), w);
      r.Press(w, 1);
    });
    inner->RunModal();
    // The answer must be waiting before the box opens, as ShowAlertBox returns only once it is
    // answered.
    system_.ScriptAnswer(BoxAnswer::kOk);
    // By now the inner window has ended, so the box has to find the outer dialog as the current
    // window again.
    ShowAlertBox("after the inner one");
    // The outer dialog stays open for the Cancel that its own script presses next.
    return 1;
  };
  Run(outer, [&](RecordingDialogs& r, WindowId w) {
    outerWindow = w;
    // With no other dialog up, the owner is the application's frame.
    EXPECT_EQ(r.Get(w).owner, app_->Frame());
    r.Press(w, 1003);
    r.Press(w, 2);
  });
  EXPECT_EQ(innerOwner, outerWindow);
  ASSERT_EQ(system_.Boxes().size(), 1u);
  EXPECT_EQ(system_.Boxes()[0].owner, outerWindow);
  EXPECT_NE(innerWindow, outerWindow);
  // With both dialogs ended the current window falls back to the frame.
  EXPECT_EQ(CurrentDialogWindow(), app_->Frame());
  // The inner object, deleted after both ended, brings back no window.
  inner.reset();
  EXPECT_EQ(CurrentDialogWindow(), app_->Frame());
}

// The readers on what a person typed: each failure shows one alert owned
// by the dialog, selects the whole text and focuses the control.
TEST_F(DialogTest, RealFieldsReadDecimalsWithinBounds) {
  // out is the value expected in the caller's variable, which is preset to 99. A 99 thus means
  // that the reader left it alone.
  struct Case {
    const char* text;
    bool required;
    double min, max;
    int result;
    double out;
    const char* alert;  // "" none
  };
  const double none = kNoNumberBound;
  // Ill-formed texts and a missing required value leave the variable unwritten, an optional empty
  // field writes 0, and a number out of bounds is written even though it is refused: "3" with a
  // lowest of 4 gives 3 and -1.
  const Case cases[] = {
      {" 12.5 ", false, none, none, 0, 12.5, ""},
      {"1e3", false, none, none, -1, 99, "Ill-Formatted Number"},
      {"1.2.3", false, none, none, -1, 99, "Ill-Formatted Number"},
      {"- 5", false, none, none, -1, 99, "Ill-Formatted Number"},
      {"12 34", false, none, none, -1, 99, "Ill-Formatted Number"},
      {"-", false, none, none, -1, 99, "Ill-Formatted Number"},
      {".", false, none, none, -1, 99, "Ill-Formatted Number"},
      {"", true, none, none, -1, 99, "Value must be provided"},
      {"", false, none, none, 1, 0, ""},
      {"  ", false, none, none, 1, 0, ""},
      {"3", false, 4, none, -1, 3, "Value is too Small"},
      {"12", false, none, 10, -1, 12, "Value is too Large"},
  };
  TestDialog d(*app_, FieldsTemplate(), 8);
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    for (const Case& c : cases) {
      r.Type(w, 1004, c.text);
      // Focus is moved to the other field first; otherwise the check that a failure brings it to
      // 1004 could not fail.
      r.FocusControl(w, 1003);
      // Boxes pile up over the cases, so each one is judged by the growth from this count.
      const std::size_t boxes = system_.Boxes().size();
      if (*c.alert) system_.ScriptAnswer(BoxAnswer::kOk);
      double out = 99;
      // The reader answers 0 for a number, 1 for an empty field that may be empty and -1 after an
      // alert.
      EXPECT_EQ(d.GetRealField(4, &out, c.max, c.required, c.min), c.result) << '"' << c.text << '"';
      EXPECT_DOUBLE_EQ(out, c.out) << '"' << c.text << '"';
      if (*c.alert) {
        ASSERT_EQ(system_.Boxes().size(), boxes + 1) << c.text;
        EXPECT_EQ(system_.Boxes().back().text, c.alert);
        EXPECT_EQ(system_.Boxes().back().title, "Alert");
        EXPECT_EQ(system_.Boxes().back().owner, w);
        EXPECT_EQ(r.Get(w).focus, 1004) << c.text;
        EXPECT_EQ(d.FocusedControl(), 4);
        EXPECT_EQ(r.GetControl(w, 1004).selStart, 0);
        // The selection covers the text as typed, blanks included.
        EXPECT_EQ(r.GetControl(w, 1004).selEnd, static_cast<int>(std::string(c.text).size()));
      } else {
        EXPECT_EQ(system_.Boxes().size(), boxes) << c.text;
        // Without an alert the reader moves no focus.
        EXPECT_EQ(r.Get(w).focus, 1003) << c.text;
      }
    }
    r.Press(w, 2);
  });
}

TEST_F(DialogTest, NameFieldsReadUpperCasedNamesOfSixteenCharacters) {
  // A null name means that the contents of out are not checked for that case, only the result and
  // the alert.
  struct Case {
    const char* text;
    bool required;
    int result;
    const char* name;
    const char* alert;
  };
  // Only the first 16 characters count, so "abcdefghijklmnop q" raises no alert about its blank,
  // which is the 17th. Blanks around a name are dropped before the rules apply.
  const Case cases[] = {
      {" abc ", false, 0, "ABC", ""},
      {"ab cd", false, -1, nullptr, "Blank within Name"},
      {"1x", false, -1, nullptr, "Start Name with Letter"},
      {"%x", false, 0, "%X", ""},
      {"a-b", false, -1, nullptr, "Illegal Character in Name"},
      {"abcdefghijklmnopq", false, 0, "ABCDEFGHIJKLMNOP", ""},  // 17 typed, 16 read
      {"abcdefghijklmnop q", false, 0, "ABCDEFGHIJKLMNOP", ""},
      {"", true, -1, "", "Name must be provided"},
      {"", false, 1, "", ""},
  };
  TestDialog d(*app_, FieldsTemplate(), 8);
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    for (const Case& c : cases) {
      r.Type(w, 1003, c.text);
      const std::size_t boxes = system_.Boxes().size();
      if (*c.alert) system_.ScriptAnswer(BoxAnswer::kOk);
      // Room for 16 characters and the terminator; a shorter buffer would be overrun by the
      // longest names.
      char out[17] = "unchanged";
      EXPECT_EQ(d.GetNameField(3, out, c.required), c.result) << c.text;
      if (c.name) {
        EXPECT_STREQ(out, c.name) << c.text;
      }
      // Also catches an alert that nobody expected, as the count must then be unchanged.
      ASSERT_EQ(system_.Boxes().size(), boxes + (*c.alert ? 1 : 0)) << c.text;
      if (*c.alert) {
        EXPECT_EQ(system_.Boxes().back().text, c.alert);
      }
    }
    // A field of blanks counts as empty, while a single letter after a blank does not.
    r.Type(w, 1003, "  ");
    EXPECT_EQ(d.IsFieldEmpty(3), 1);
    r.Type(w, 1003, " x");
    EXPECT_EQ(d.IsFieldEmpty(3), 0);
    r.Press(w, 2);
  });
}

TEST_F(DialogTest, IntegerFieldsStepWithinTheirBounds) {
  // empty is the number put into an empty field, and after is the text the field must then show.
  struct Case {
    const char* text;
    int step, min, max, empty;
    const char* after;
  };
  const int none = kNoIntegerBound;
  // The text is read, cut towards zero, stepped and then held within the bounds: "4.9" becomes 4
  // and then 5, "-4.9" becomes -4 and then -5. An empty field takes its given value without the
  // step, so 7 stays 7. A number too large for an int stops at 2147483647, and the step does not
  // wrap it round.
  const Case cases[] = {
      {"", 1, none, none, 7, "7"},         // empty: the given value
      {"10", 1, none, 10, 0, "10"},        // stays at the highest
      {"0", -1, none, none, 0, "-1"},      // no lowest bound
      {"2", -1, 2, none, 0, "2"},
      {" 4.9 ", 1, none, none, 0, "5"},    // truncated, then stepped
      {"-4.9", -1, none, none, 0, "-5"},
      {"99999999999999999999", 1, none, none, 0, "2147483647"},
  };
  TestDialog d(*app_, FieldsTemplate(), 8);
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    for (const Case& c : cases) {
      r.Type(w, 1004, c.text);
      // The answer is 1 even when a bound keeps the number where it was; 0 is kept for text that
      // is no number.
      EXPECT_EQ(d.StepIntegerField(4, c.step, c.min, c.max, c.empty), 1) << c.text;
      EXPECT_EQ(r.GetControl(w, 1004).text, c.after) << c.text;
    }
    // Not a number: one alert, the field left as it was.
    r.Type(w, 1004, "4x");
    system_.ScriptAnswer(BoxAnswer::kOk);
    // The reader's alert is the only one shown, and the field is not rewritten.
    EXPECT_EQ(d.StepIntegerField(4, 1, none, none, 0), 0);
    EXPECT_EQ(r.GetControl(w, 1004).text, "4x");
    EXPECT_EQ(system_.Boxes().back().text, "Ill-Formatted Number");
    r.Press(w, 2);
  });
}

// An up-down's step reaches OnControl with the step, kept in the
// control's data; a subclass steps its buddy field with it.
TEST_F(DialogTest, AnUpDownStepsItsBuddyField) {
  TestDialog d(*app_, FieldsTemplate(), 8);
  d.onControl = [&](int control, int message, int step) {
    // Testing the message as well as the control keeps other notifications of the up-down from
    // being taken for steps. The bounds are 0 and 12, and 4 would fill an empty field.
    if (control == 8 && message == kControlStep) d.StepIntegerField(4, step, 0, 12, 4);
    return 1;
  };
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    r.Type(w, 1004, "11");
    // 11 + 1 reaches the highest value, the second step up changes nothing, and the step down
    // gives 11 again.
    r.Spin(w, 1008, 1);
    EXPECT_EQ(r.GetControl(w, 1004).text, "12");
    EXPECT_EQ(d.GetControlData(8), 1);
    r.Spin(w, 1008, 1);
    EXPECT_EQ(r.GetControl(w, 1004).text, "12");
    r.Spin(w, 1008, -1);
    EXPECT_EQ(r.GetControl(w, 1004).text, "11");
    EXPECT_EQ(d.GetControlData(8), -1);
    r.Press(w, 2);
  });
  // The last call recorded is the step down, as the Cancel after it is not passed on.
  EXPECT_EQ(d.controls.back(), (TestDialog::Call{8, kControlStep, -1}));
}

TEST_F(DialogTest, WritersFitCheckBoxesThatSetNoMarkToTheirText) {
  TestDialog d(*app_, FieldsTemplate(), 8);
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    const platform::DialogBaseUnits base = r.BaseUnits(w);
    // The expected width in pixels: the text measured without its last character, then 16
    // horizontal dialog units and 4 pixels more. A unit is a quarter of base.x, so a base.x of 8
    // adds 16 * 8 / 4 + 4 = 36.
    const auto fitted = [&](const std::string& text) {
      return r.TextWidth(w, text.substr(0, text.size() - 1)) + platform::MulDivRounded(16, base.x, 4) + 4;
    };
    // Fitted when bound, and again when its text changes.
    EXPECT_EQ(r.GetControl(w, 1005).rect.width, fitted("Constant"));
    d.SetFieldText(5, "Include a constant term");
    EXPECT_EQ(r.GetControl(w, 1005).rect.width, fitted("Include a constant term"));
    // The automatic one keeps its template width.
    const int templateWidth = platform::DialogUnitsToPixels({10, 56, 150, 10}, base).width;
    d.SetFieldText(6, "Robust errors");
    EXPECT_EQ(r.GetControl(w, 1006).rect.width, templateWidth);
    d.SetFieldTextF(3, "%d lags of %s", 4, "GDP");
    EXPECT_EQ(r.GetControl(w, 1003).text, "4 lags of GDP");
    d.ClearFieldText(3);
    EXPECT_EQ(r.GetControl(w, 1003).text, "");
    // A null text empties the field, just as ClearFieldText does.
    d.SetFieldText(3, nullptr);
    EXPECT_EQ(r.GetControl(w, 1003).text, "");
    r.Press(w, 2);
  });
}

TEST_F(DialogTest, FieldTextIsCopiedDirectlyOrPaddedToItsLength) {
  TestDialog d(*app_, FieldsTemplate(), 8);
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    r.Type(w, 1003, "abcdef");
    // A limit of 4 writes four characters and a terminator, so the buffer needs at least one byte
    // more than the limit.
    char direct[8];
    d.GetFieldText(3, direct, 4);
    EXPECT_STREQ(direct, "abcd");
    char padded[10];
    // The filling of 'x' shows how far the next call writes.
    std::memset(padded, 'x', sizeof padded);
    // With false the six characters are followed by zero bytes up to the length of 9. A text as
    // long as the length would leave no room for a terminator.
    d.GetFieldText(3, padded, 9, false);
    // The explicit length of 9 keeps the zero bytes in the comparison; a plain C string would stop
    // at the first.
    EXPECT_EQ(std::string(padded, 9), std::string("abcdef\0\0\0", 9));
    EXPECT_EQ(padded[9], 'x');  // exactly length bytes
    r.Press(w, 2);
  });
}

TEST_F(DialogTest, ButtonsAndCombosReadAndWriteTheirControls) {
  TestDialog d(*app_, FieldsTemplate(), 8);
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    // A group of two controls starting at 5, with the choice counted from 0: choice 1 marks
    // control 6 and clears 5.
    d.SetRadioGroup(5, 2, 1);
    EXPECT_EQ(d.IsChecked(5), 0);
    EXPECT_EQ(d.IsChecked(6), 1);
    // Toggling changes this one control and leaves the rest of the group alone.
    d.ToggleCheck(5);
    EXPECT_EQ(d.IsChecked(5), 1);
    d.AddComboItems(7, "Levels\nDifferences\n");
    // The newline at the end starts one more item, so two names give three entries, the last one
    // empty.
    EXPECT_EQ(r.GetControl(w, 1007).items, (std::vector<std::string>{"Levels", "Differences", ""}));
    d.ResetCombo(7);
    d.AddComboItems(7, nullptr);  // one empty item
    EXPECT_EQ(d.GetComboCount(7), 1);
    d.ResetCombo(7);
    struct Months {
      // Called with indices from 0 until it answers 0. With a count of 3 the indices 0 to 2 give
      // M1 to M3, and index 3 ends the list.
      static int Next(int index, void* context, char* buffer) {
        if (index >= *static_cast<int*>(context)) return 0;
        std::snprintf(buffer, 256, "M%d", index + 1);
        return 1;
      }
    };
    int count = 3;
    d.FillComboFromEnumerator(7, &Months::Next, &count);
    EXPECT_EQ(r.GetControl(w, 1007).items, (std::vector<std::string>{"M1", "M2", "M3"}));
    d.SetComboSelection(7, 2);
    EXPECT_EQ(d.GetComboSelection(7), 2);
    // The import dialogs grow to 410 units wide.
    d.ResizeClientArea(100);
    // Only the height is passed in; the width of 410 dialog units comes from the dialog, and both
    // are turned into pixels with its base units.
    EXPECT_EQ(r.Get(w).client, platform::DialogUnitsToPixels({0, 0, 410, 100}, r.BaseUnits(w)));
    // Hiding a control disables it too, whereas disabling control 3 below leaves it visible.
    d.SetControlShown(4, false);
    EXPECT_FALSE(r.GetControl(w, 1004).shown);
    EXPECT_FALSE(r.GetControl(w, 1004).enabled);
    EXPECT_EQ(d.IsControlShown(4), 0);
    d.EnableControl(3, false);
    EXPECT_EQ(d.IsControlEnabled(3), 0);
    EXPECT_EQ(d.IsControlShown(3), 1);
    // Out-of-range numbers do nothing.
    d.SetFieldText(9, "x");
    d.SetControlShown(0, false);
    EXPECT_EQ(d.IsControlShown(9), 0);
    r.Press(w, 2);
  });
}

// Quarters from 1990:1: entry (year - 1990) * 4 + quarter.
TEST_F(DialogTest, DateFieldsShowReadAndStepEntries) {
  // By the formula above, 1991:1 is 1 * 4 + 1 = 5 and 1995:2 is 5 * 4 + 2 = 22, the two bounds
  // used below.
  const CalendarScheme q = calendartest::Quarterly(1990, 1);
  TestDialog d(*app_, FieldsTemplate(), 8);
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    // Entry 2 would be 1990:2; the lowest allowed is 5, so the field shows the first quarter of
    // 1991.
    d.SetDateField(3, q, 2, 5, 22, 1);  // below the lowest: the lowest
    EXPECT_EQ(r.GetControl(w, 1003).text, "1991:01");
    int entry = 0;
    EXPECT_EQ(d.GetDateField(3, q, 5, kNoIntegerBound, &entry, false), 0);
    EXPECT_EQ(entry, 5);
    r.Type(w, 1003, "");
    // The last argument allows an empty field. The answer is then 1 and the entry is set to
    // kNoIntegerBound, which a caller must test for before using it as a date.
    EXPECT_EQ(d.GetDateField(3, q, 5, 22, &entry, true), 1);
    EXPECT_EQ(entry, kNoIntegerBound);
    system_.ScriptAnswer(BoxAnswer::kOk);
    // The field is still empty, but may not be now, so the same call ends in an alert and the
    // focus goes to it.
    EXPECT_EQ(d.GetDateField(3, q, 5, 22, &entry, false), -1);
    EXPECT_EQ(system_.Boxes().back().text, "Illegal Date");
    EXPECT_EQ(d.FocusedControl(), 3);
    r.Type(w, 1003, "1995:2");
    EXPECT_EQ(d.StepDateField(3, q, 1, 5, 22, 10, 1), 1);  // at the highest, +1 stays
    EXPECT_EQ(r.GetControl(w, 1003).text, "1995:02");
    r.Type(w, 1003, "1995:x");
    system_.ScriptAnswer(BoxAnswer::kOk);
    // Stepping has its own alert text, different from the one GetDateField shows.
    EXPECT_EQ(d.StepDateField(3, q, 1, 5, 22, 10, 1), 0);
    EXPECT_EQ(system_.Boxes().back().text, "Bad Date Field");
    r.Press(w, 2);
  });
}

// A worker's modal dialog runs on the GUI thread, which serves it while
// it waits on the worker.
TEST_F(DialogTest, AWorkersModalDialogRunsOnTheGuiThread) {
  struct Initialised : TestDialog {
    using TestDialog::TestDialog;
    // Runs while the dialog is being set up, so the id noted here tells which thread the dialog
    // lives on.
    void InitDialog() override { thread = std::this_thread::get_id(); }
    std::thread::id thread;
  } d(*app_, FieldsTemplate(), 8);
  Dialogs().ScriptModal([](RecordingDialogs& r, WindowId w) { r.PressEnter(w); });
  // -1 is neither of the results a dialog gives, so it can stand for "not finished yet". The
  // variable is atomic because the worker writes it while this thread reads it.
  std::atomic<int> result{-1};
  std::thread worker([&] {
    result = d.RunModal();
    // Wakes the wait below to test its condition again; the result has to be stored before this
    // call.
    platform::GuiCalls::Instance().Notify();
  });
  // The worker's RunModal cannot proceed until this thread serves it, so the wait must come before
  // join. Joining first would leave each thread waiting for the other.
  platform::GuiCalls::Instance().ServeUntil([&] { return result != -1; });
  worker.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(d.thread, std::this_thread::get_id());
  EXPECT_EQ(d.applied, 1);
}

TEST_F(DialogTest, WithoutAWindowSystemAModalDialogShowsNothingAndAnswersZero) {
  // Released before the dialog runs; no script is queued because no window will appear to run one.
  app_->ReleaseWindowSystem();
  TestDialog d(*app_, FieldsTemplate(), 8);
  EXPECT_EQ(d.RunModal(), 0);
  EXPECT_EQ(d.applied, 0);
}

// While instructions run, a modal dialog pauses the run's refusal to
// close windows, and only for as long as it is up.
TEST_F(DialogTest, AModalDialogPausesABusyRun) {
  // Opens the busy state that EndRun closes at the end of the test.
  app_->BeginRun();
  TestDialog d(*app_, FieldsTemplate(), 8);
  // Starts as true, so a script that never ran would fail the check too.
  bool busyWhileUp = true;
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    busyWhileUp = app_->IsBusy();
    r.Press(w, 1);
  });
  EXPECT_FALSE(busyWhileUp);
  // The run is busy again once the dialog has gone, without a second BeginRun.
  EXPECT_TRUE(app_->IsBusy());
  app_->EndRun();
}

TEST_F(DialogTest, AModelessDialogIsOwnedByTheFrameAndGoesWhenFinishedOrDeleted) {
  // Held by pointer so that the test can delete the object while its window is still open.
  auto d = std::make_unique<TestDialog>(*app_, FieldsTemplate(), 8);
  d->ShowModeless();
  const WindowId w = d->Window();
  ASSERT_TRUE(Dialogs().IsDialog(w));
  EXPECT_EQ(Dialogs().Get(w).owner, app_->Frame());
  EXPECT_FALSE(Dialogs().Get(w).modal);
  // OK ends a modeless dialog at once: the window is destroyed during the press and the results
  // have been applied.
  Dialogs().Press(w, 1);
  EXPECT_FALSE(system_.IsWindow(w));
  EXPECT_EQ(d->applied, 1);
  // The same object can be shown again after it has finished, and gets a new window.
  d->ShowModeless();
  const WindowId again = d->Window();
  ASSERT_TRUE(system_.IsWindow(again));
  // Deleting the object takes its open window along, so no window is left that refers to a dead
  // dialog.
  d.reset();
  EXPECT_FALSE(system_.IsWindow(again));
  EXPECT_EQ(CurrentDialogWindow(), app_->Frame());
}

// Pages: a "FolderTabs" control (3) over three pages of two controls each
// (4-5, 6-7, 8-9) and an unused fourth.
class PagedDialog : public TestDialog {
 public:
  // Template() is static because it is called for the base class before this object's own members
  // exist.
  explicit PagedDialog(WindowHost& host) : TestDialog(host, Template(), 9), tabs(kPages) {}
  static platform::DialogTemplate Template() {
    platform::DialogTemplate t;
    t.title = "Pages";
    t.rect = {0, 0, 240, 160};
    t.controls = {
        {ControlKind::kPushButton, 1, "OK", platform::kStyleDefault, {120, 140, 50, 14}},
        {ControlKind::kPushButton, 2, "Cancel", platform::kStyleNone, {180, 140, 50, 14}},
        {ControlKind::kFolderTabs, 1003, "", platform::kStyleNone, {4, 4, 232, 130}},
    };
    // Even ids lie at 30 and odd ones at 50, so the three pages occupy the same two places and
    // only hiding keeps them apart.
    for (int id = 1004; id <= 1009; ++id)
      t.controls.push_back({ControlKind::kEdit, id, "", platform::kStyleNone, {20, 30 + (id % 2) * 20, 80, 12}});
    return t;
  }
  void InitDialog() override {
    // Attaching comes first, since SelectTabPage does nothing on a control that has no tabs.
    // Selecting page 0 then hides the controls of the other pages, which the template creates
    // visible.
    AttachTabControl(3, &tabs);
    SelectTabPage(3, 0);
  }
  // Each page names its first and last control number. The unused one has the range 0 to -1, which
  // is empty and so covers no control.
  static constexpr DialogTabPage kPages[4] = {
      {"General", 4, 5, 0}, {"Sample", 6, 7, 0}, {"Output", 8, 9, 0}, {"", 0, -1, 0}};
  DialogTabSet tabs;
};

TEST_F(DialogTest, FolderTabsShowOnePageAtATime) {
  PagedDialog d(*app_);
  // Set before the run, so the unused page is blocked from the first layout on.
  d.tabs.blocked[3] = 1;
  Run(d, [&](RecordingDialogs& r, WindowId w) {
    // Collects the page controls that are visible at the moment of the call, by control number.
    const auto shown = [&] {
      std::vector<int> on;
      for (int n = 4; n <= 9; ++n)
        if (r.GetControl(w, platform::DialogControlId(n)).shown) on.push_back(n);
      return on;
    };
    EXPECT_EQ(shown(), (std::vector<int>{4, 5}));
    EXPECT_EQ(d.tabs.currentPage, 0);
    // The one call so far comes from the selection in InitDialog.
    EXPECT_EQ(d.pages, (std::vector<int>{0}));
    // The page controls sit a caption's height lower than the template says.
    const platform::DialogBaseUnits base = r.BaseUnits(w);
    const int templateTop = platform::DialogUnitsToPixels({20, 30, 80, 12}, base).y;
    EXPECT_GT(r.GetControl(w, 1004).rect.y, templateTop);
    // 1004 and 1006 share a template position, so equal shifts show that hidden pages are moved
    // down along with the visible one.
    EXPECT_EQ(r.GetControl(w, 1006).rect.y - templateTop, r.GetControl(w, 1004).rect.y - templateTop);
    // A paint lays the tabs out; a click on the second shows its page.
    const WindowId strip = r.ControlWindow(w, 1003);
    // The tab rectangles are filled in by painting. Without this paint there would be nothing for
    // the click to hit.
    RecordingPainter painter;
    platform::WindowEvent paint(platform::EventKind::kPaint);
    paint.painter = &painter;
    system_.Inject(strip, paint);
    const platform::Rect second = d.tabs.tabs[1];
    // An empty rectangle would make the click below meaningless, so the test stops here.
    ASSERT_GT(second.width, 0);
    EXPECT_GT(second.x, d.tabs.tabs[0].x);
    platform::WindowEvent click(platform::EventKind::kMouse, platform::kMouseDown);
    // The middle of the tab, so the hit does not depend on how its edges are counted.
    click.x = second.x + second.width / 2;
    click.y = second.y + second.height / 2;
    EXPECT_EQ(system_.Inject(strip, click), 1);
    EXPECT_EQ(shown(), (std::vector<int>{6, 7}));
    EXPECT_EQ(d.pages, (std::vector<int>{0, 1}));
    // The current tab clicked calls nothing; a click beside the tabs hits none.
    EXPECT_EQ(system_.Inject(strip, click), 1);
    // Far to the right of all the tabs; the 0 says that the click was not handled.
    click.x = 2000;
    EXPECT_EQ(system_.Inject(strip, click), 0);
    EXPECT_EQ(d.pages, (std::vector<int>{0, 1}));
    // -1 is the current page; out-of-range pages and controls do nothing.
    d.SelectTabPage(3, -1);
    d.SelectTabPage(3, 7);
    d.SelectTabPage(12, 0);
    d.SelectTabPage(4, 0);
    EXPECT_EQ(shown(), (std::vector<int>{6, 7}));
    EXPECT_EQ(d.pages, (std::vector<int>{0, 1}));
    // A blocked page shows none and leaves no page current.
    d.tabs.blocked[2] = 1;
    d.SelectTabPage(3, 2);
    EXPECT_EQ(shown(), std::vector<int>{});
    // The page shown before is hidden all the same, and OnTabPageSelected is not called for the
    // blocked one.
    EXPECT_EQ(d.tabs.currentPage, -1);
    EXPECT_EQ(d.pages, (std::vector<int>{0, 1}));
    // A selection by number still works when no page is current.
    d.SelectTabPage(3, 0);
    EXPECT_EQ(shown(), (std::vector<int>{4, 5}));
    // The tabs take no keys: Escape on them cancels the dialog.
    EXPECT_EQ(system_.Inject(strip, {platform::EventKind::kKeyDown, platform::kVkEscape}), 1);
    EXPECT_TRUE(r.Get(w).ended);
  });
  // Escape ends the dialog as Cancel does, with the result 0.
  EXPECT_EQ(d.Result(), 0);
}

}  // namespace
