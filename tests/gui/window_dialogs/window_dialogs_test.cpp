// The window dialogs on the recording window system, run as a person would
// fill them in: the new series' calendar, the value to find, the export
// organisation, a report's number format, a window's properties and the
// series-form panel, with the values each remembers between runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "core/calendar/day_numbers.h"
#include "core/text/na_value.h"
#include "gui/window_dialogs/date_dialog.h"
#include "gui/window_dialogs/export_dialog.h"
#include "gui/window_dialogs/panel_dialog.h"
#include "gui/window_dialogs/properties_dialog.h"
#include "gui/window_dialogs/report_format_dialog.h"
#include "gui/window_dialogs/value_find_dialog.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "platform/recording_window_system.h"

namespace {

using platform::BoxAnswer;
using platform::RecordingDialogs;
using platform::WindowId;
using Date = DateDialogClass;
using Export = ExportDialogClass;
using Find = ValueFindDialogClass;
using Format = ReportFormatDialogClass;
using Panel = PanelDialogClass;
using Properties = PropertiesDialogClass;

// Each test follows the same order: ScriptModal takes a lambda first, then a Run...Dialog function
// or RunModal opens the dialog, and the lambda plays the user inside it through the window id it
// is given. The lambdas capture by reference, so what they use must live until that call returns.
// What the dialog returned, wrote back and alerted is checked afterwards.
class WindowDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<EWindowedApplication>("Window dialogs");
    // A fatal failure here makes gtest skip the test body, but TearDown still runs, so TearDown
    // has to cope with requests that were never installed.
    ASSERT_TRUE(app_->SetUpMainWindow(&system_, {}));
    requests_ = std::make_unique<WindowedRequests>(*app_);
    // Only the raw pointer is handed over. The fixture keeps ownership, which is why TearDown has
    // to take the pointer back.
    InstallWindowRequests(requests_.get());
  }
  void TearDown() override {
    // The installed pointer is cleared first, so nothing can reach this fixture's requests once it
    // is gone. The window system is released next, while the application that was given it still
    // exists.
    InstallWindowRequests(nullptr);
    app_->ReleaseWindowSystem();
    app_.reset();
  }
  RecordingDialogs& Dialogs() { return system_.RecordedDialogs(); }
  // The alerts shown since the test began.
  std::vector<std::string> Alerts() {
    // The list covers the whole test and is not emptied between dialog runs, so an expected list
    // must also name the alerts of earlier runs, in the order shown. Titles are left out; a test
    // that needs one reads system_.Boxes() itself.
    std::vector<std::string> texts;
    for (const auto& box : system_.Boxes()) texts.push_back(box.text);
    return texts;
  }
  // The controls of a dialog (ids 1003 on) shown, by control number.
  static std::vector<int> ShownControls(RecordingDialogs& r, WindowId w, int from, int to) {
    // Both ends of the range count, and the result holds control numbers rather than window ids,
    // in ascending order. A hidden control is simply left out, so an empty vector means the whole
    // group is hidden.
    std::vector<int> on;
    for (int n = from; n <= to; ++n)
      if (r.GetControl(w, platform::DialogControlId(n)).shown) on.push_back(n);
    return on;
  }

  // Declared before the application because members are destroyed in reverse order: the
  // application was given this object's address in SetUp, so the window system has to outlive it.
  platform::RecordingWindowSystem system_;
  std::unique_ptr<EWindowedApplication> app_;
  std::unique_ptr<WindowedRequests> requests_;
};

TEST_F(WindowDialogsTest, TheValueToFindIsANumberOrNaInAnyCase) {
  struct Case {
    const char* text;
    double value;  // NA: the missing value
  };
  // Blanks around the text are ignored and the missing value is accepted in lower or mixed case.
  // Each text runs in a dialog of its own, closed by Enter.
  for (const Case c : {Case{" 12.5 ", 12.5}, Case{"na", NAValue}, Case{" Na ", NAValue}, Case{"-3", -3.0}}) {
    // 99 is none of the expected results, so a dialog that returned 1 without storing a value
    // would be noticed.
    double value = 99;
    Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
      EXPECT_EQ(r.Get(w).title, "Data Value Find");
      EXPECT_EQ(r.Get(w).focus, platform::DialogControlId(Find::kValueField));
      r.Type(w, platform::DialogControlId(Find::kValueField), c.text);
      r.PressEnter(w);
    });
    EXPECT_EQ(RunValueFindDialog(*app_, &value), 1) << c.text;
    if (IsNA(c.value)) EXPECT_TRUE(IsNA(value)) << c.text;
    else EXPECT_EQ(value, c.value) << c.text;
  }
  // No alert may have come from the accepted texts. This also means that the list compared at the
  // end of the test holds just the three refusals below.
  EXPECT_TRUE(Alerts().empty());
  // Nothing, or what is no number, keeps the dialog open; Cancel leaves the value.
  double value = 99;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    // The C library's strtod would read both 1e3 and nan as numbers. The dialog takes neither, so
    // its number format is narrower than the library's.
    for (const char* text : {"", "1e3", "nan"}) {
      // The answer is queued before Enter, because the alert opens and needs its answer while the
      // key press is still being handled. Three refused texts take three answers.
      system_.ScriptAnswer(BoxAnswer::kOk);
      r.Type(w, platform::DialogControlId(Find::kValueField), text);
      r.PressEnter(w);
      EXPECT_FALSE(r.Get(w).ended) << text;
    }
    r.PressEscape(w);
  });
  EXPECT_EQ(RunValueFindDialog(*app_, &value), 0);
  EXPECT_EQ(value, 99);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Value must be provided", "Ill-Formatted Number",
                                                "Ill-Formatted Number"}));
}

TEST_F(WindowDialogsTest, TheExportOrganisationIsRememberedOnlyWhenAccepted) {
  // Down the page with dates at first; across without dates after an OK.
  CopyOptions options;
  // A value that is no organisation, so the check after the run proves that the dialog wrote the
  // field.
  options.organization = -1;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Export Organization");
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Export::kDownPage)).checked);
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(Export::kAcrossPage)).checked);
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Export::kDateLabels)).checked);
    // Pressing one radio button must clear the other, while pressing the date check flips it. The
    // three expectations that follow read both effects before Enter accepts them.
    r.Press(w, platform::DialogControlId(Export::kAcrossPage));
    r.Press(w, platform::DialogControlId(Export::kDateLabels));
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(Export::kDownPage)).checked);
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Export::kAcrossPage)).checked);
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(Export::kDateLabels)).checked);
    r.PressEnter(w);
  });
  EXPECT_EQ(RunExportDialog(*app_, options), 1);
  // Across the page comes back as kCopyRows, and down the page, accepted in the third run, as
  // kCopyColumns.
  EXPECT_EQ(options.organization, kCopyRows);
  EXPECT_EQ(options.withDates, 0);
  // The next run starts there; a cancelled change is forgotten.
  CopyOptions untouched;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Export::kAcrossPage)).checked);
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(Export::kDateLabels)).checked);
    r.Press(w, platform::DialogControlId(Export::kDownPage));
    r.Press(w, platform::DialogControlId(Export::kDateLabels));
    r.PressEscape(w);
  });
  EXPECT_EQ(RunExportDialog(*app_, untouched), 0);
  // These are the values a fresh CopyOptions starts with, so Escape wrote nothing. Writing the
  // cancelled choice would have given kCopyColumns with dates 1, and writing the remembered one
  // kCopyRows with dates 0; the pair checked here matches neither.
  EXPECT_EQ(untouched.organization, kCopyColumns);
  EXPECT_EQ(untouched.withDates, 0);
  // The third run still opens on across, which shows that the cancelled press of down the page was
  // not kept. Pressing the date check now turns it from off to on, hence withDates 1 at the end.
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Export::kAcrossPage)).checked);
    r.Press(w, platform::DialogControlId(Export::kDownPage));
    r.Press(w, platform::DialogControlId(Export::kDateLabels));
    r.PressEnter(w);
  });
  EXPECT_EQ(RunExportDialog(*app_, options), 1);
  EXPECT_EQ(options.organization, kCopyColumns);
  EXPECT_EQ(options.withDates, 1);
}

// F1 in a dialog opens its own page; the test program's folder has no
// help pages, so the alert names the page looked for.
TEST_F(WindowDialogsTest, F1InTheExportAndValueFindDialogsOpensTheirPages) {
  // Queues the script for one run, so it is called again before each dialog. The queued answer
  // closes the alert that F1 raises; the dialog itself stays open after F1, and Escape then ends
  // it with 0.
  const auto f1 = [&] {
    Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
      system_.ScriptAnswer(BoxAnswer::kOk);
      r.PressF1(w);
      r.PressEscape(w);
    });
  };
  CopyOptions options;
  f1();
  EXPECT_EQ(RunExportDialog(*app_, options), 0);
  double value = 0;
  f1();
  EXPECT_EQ(RunValueFindDialog(*app_, &value), 0);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"The help page dialogdataexport.html is not installed",
                                                "The help page dialogdatavaluefind.html is not installed"}));
}

TEST_F(WindowDialogsTest, AMonthlyCalendarShowsItsStartWithoutADay) {
  CalendarScheme monthly;
  // Twelve periods a year starting at 1995, period 3. The dialog has to recognise this as its
  // Monthly choice and also check the matching scheme button, so one calendar sets a button in
  // both groups.
  monthly.scheme = kSchemePeriodsPerYear;
  monthly.periods = 12;
  monthly.startYear = 1995;
  monthly.startPeriod = 3;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "New Series Date");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Date::kTitleText)).text, "GDP");
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Date::kFirstStandard + Date::kMonthly)).checked);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Date::kYear)).text, "1995");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Date::kPeriod)).text, "3");
    // A date field takes three controls: its label, the field and its spin. The year and the
    // period therefore fill 12 to 17, and the day's 18 to 20 stay hidden.
    EXPECT_EQ(ShownControls(r, w, 12, 20), (std::vector<int>{12, 13, 14, 15, 16, 17}));
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Date::kFirstScheme + kSchemePeriodsPerYear)).checked);  // Periods per Year
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Date::kCount)).text, "12");
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Date::kFirstStructure + kPanelNone)).checked);
    // These controls belong to the panel size. They appear once a panel structure is chosen, as
    // the daily panel test shows.
    EXPECT_EQ(ShownControls(r, w, 34, 36), std::vector<int>{});
    // The period steps within 1 and 12.
    r.Type(w, platform::DialogControlId(Date::kPeriod), "12");
    // At the upper limit the spin stays at 12 instead of wrapping round to 1; the step down then
    // gives 11, the start period expected in the result.
    r.Spin(w, platform::DialogControlId(Date::kPeriodSpin), 1);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Date::kPeriod)).text, "12");
    r.Spin(w, platform::DialogControlId(Date::kPeriodSpin), -1);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Date::kPeriod)).text, "11");
    r.PressEnter(w);
  });
  CalendarScheme result = monthly;
  // The same calendar is input and output: the last argument, 1, makes the dialog start from it,
  // and Enter overwrites it. With 0 the dialog starts from the last accepted calendar instead.
  EXPECT_EQ(RunDateDialog(*app_, "GDP", &result, 1), 1);
  EXPECT_EQ(result.scheme, kSchemePeriodsPerYear);
  EXPECT_EQ(result.periods, 12);
  EXPECT_EQ(result.startYear, 1995);
  EXPECT_EQ(result.startPeriod, 11);
  // The start of this calendar is held as a year and a period, and base stays 0. In the daily test
  // below it is base that carries the start, as a day number.
  EXPECT_EQ(result.base, 0);
  EXPECT_EQ(result.panelKind, kPanelNone);
}

TEST_F(WindowDialogsTest, EachSchemeShowsTheDateFieldsItHas) {
  // Radio, then the date fields shown.
  struct Case {
    int radio;
    std::vector<int> fields;
  };
  const Case cases[] = {
      {platform::DialogControlId(Date::kFirstStandard + Date::kQuarterly), {Date::kYear, Date::kPeriod}},  // Quarterly
      {platform::DialogControlId(Date::kFirstStandard + Date::kAnnual), {Date::kYear}},  // Annual
      {platform::DialogControlId(Date::kFirstStandard + Date::kDaily), {Date::kYear, Date::kPeriod, Date::kDay}},  // Daily
      {platform::DialogControlId(Date::kFirstScheme + kSchemeUndated), {}},  // Undated
      {platform::DialogControlId(Date::kFirstScheme + kSchemeUndatedAlt), {}},  // Irregular Periods
      {platform::DialogControlId(Date::kFirstScheme + kSchemeEveryNYears), {Date::kYear}},  // Years per Period
      {platform::DialogControlId(Date::kFirstScheme + kSchemeEveryNDays), {Date::kYear, Date::kPeriod, Date::kDay}},  // Days per Period
  };
  // The buttons are all pressed in one dialog, so each case also proves that fields left by the
  // case before are hidden again: Daily shows three fields, and Undated, pressed next, must show
  // none.
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    for (const Case& c : cases) {
      r.Press(w, c.radio);
      std::vector<int> fields;
      // Collected in the order year, period, day, because the vectors are compared element by
      // element and the cases list their fields in that order.
      for (int n : {Date::kYear, Date::kPeriod, Date::kDay})
        if (r.GetControl(w, platform::DialogControlId(n)).shown) fields.push_back(n);
      EXPECT_EQ(fields, c.fields) << c.radio;
      // A field, its label and its spin go together.
      for (int n : {Date::kYear, Date::kPeriod, Date::kDay}) {
        // The label is numbered one below its field and the spin one above. Renumbering the
        // dialog's controls must keep these three adjacent, or this check reads unrelated
        // controls.
        EXPECT_EQ(r.GetControl(w, platform::DialogControlId(n - 1)).shown, r.GetControl(w, platform::DialogControlId(n)).shown) << c.radio;
        EXPECT_EQ(r.GetControl(w, platform::DialogControlId(n + 1)).shown, r.GetControl(w, platform::DialogControlId(n)).shown) << c.radio;
      }
      // For a button of the scheme group the difference is the scheme's code. For a standard
      // frequency it is no scheme at all, and the test relies on it matching neither undated code.
      const int scheme = platform::DialogControlNumber(c.radio) - Date::kFirstScheme;
      const bool count = scheme != kSchemeUndated && scheme != kSchemeUndatedAlt;
      EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Date::kCount)).shown, count) << c.radio;
    }
    // Other with Years per Period: the scheme radio checked, Other chosen.
    r.Press(w, platform::DialogControlId(Date::kFirstScheme + kSchemeEveryNYears));
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Date::kFirstStandard + Date::kOther)).checked);
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Date::kFirstScheme + kSchemeEveryNYears)).checked);
    r.PressEscape(w);
  });
  CalendarScheme calendar;
  EXPECT_EQ(RunDateDialog(*app_, "X", &calendar, 1), 0);
}

TEST_F(WindowDialogsTest, ADailyPanelCalendarIsBuiltFromItsFields) {
  CalendarScheme result;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    r.Press(w, platform::DialogControlId(Date::kFirstStandard + Date::kDaily));  // Daily: five days a week
    // Choosing a frequency moves the focus on to the first date field, so the user can type the
    // year at once.
    EXPECT_EQ(r.Get(w).focus, platform::DialogControlId(Date::kYear));
    r.Type(w, platform::DialogControlId(Date::kYear), "2024");
    r.Type(w, platform::DialogControlId(Date::kPeriod), "2");
    r.Type(w, platform::DialogControlId(Date::kDay), "28");
    // The day steps to the end of a leap February and no further.
    r.Spin(w, platform::DialogControlId(Date::kDaySpin), 1);
    r.Spin(w, platform::DialogControlId(Date::kDaySpin), 1);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Date::kDay)).text, "29");
    r.Press(w, platform::DialogControlId(Date::kFirstStructure + kPanelIndividuals));  // Panel
    EXPECT_EQ(ShownControls(r, w, 34, 36), (std::vector<int>{34, 35, 36}));
    // The size label follows the structure, so the test goes from individuals to intraday and
    // back. The last press matters for the result, which must be kPanelIndividuals.
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Date::kPanelSizeLabel)).text, "per individual");
    r.Press(w, platform::DialogControlId(Date::kFirstStructure + kPanelIntraday));
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Date::kPanelSizeLabel)).text, "per day");
    r.Press(w, platform::DialogControlId(Date::kFirstStructure + kPanelIndividuals));
    // An empty size is refused before the date is made wrong, so each Enter meets one fault and
    // the order of the two alerts is fixed.
    r.Type(w, platform::DialogControlId(Date::kPanelSize), "");
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.PressEnter(w);  // the panel size is needed
    EXPECT_FALSE(r.Get(w).ended);
    r.Type(w, platform::DialogControlId(Date::kPanelSize), "6");
    r.Type(w, platform::DialogControlId(Date::kDay), "30");
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.PressEnter(w);  // 30 February
    EXPECT_FALSE(r.Get(w).ended);
    r.Type(w, platform::DialogControlId(Date::kDay), "29");
    r.PressEnter(w);
  });
  EXPECT_EQ(RunDateDialog(*app_, "SALES", &result, 1), 1);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Value must be provided", "Value is too Large"}));
  EXPECT_EQ(result.scheme, kSchemeDaysPerWeek);
  EXPECT_EQ(result.periods, 5);
  EXPECT_EQ(result.panelKind, kPanelIndividuals);
  EXPECT_EQ(result.panelSize, 6);
  // The accepted date is kept as one day number, so the year, month and day typed have to combine
  // to 29 February 2024, the date left after the 30th was refused.
  EXPECT_EQ(result.base, DateToDayNumber(2024, 2, 29));
  // Not using the given calendar: the last one accepted comes back.
  CalendarScheme ignored;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    // The calendar passed in is a fresh one, so the daily choice, 2024 and the size 6 can only
    // come from the run accepted above. The remembered calendar thus includes the panel part.
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Date::kFirstStandard + Date::kDaily)).checked);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Date::kYear)).text, "2024");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Date::kPanelSize)).text, "6");
    r.PressEscape(w);
  });
  EXPECT_EQ(RunDateDialog(*app_, "SALES", &ignored, 0), 0);
}

TEST_F(WindowDialogsTest, ACustomCountMakesTheChoiceOther) {
  CalendarScheme result;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    r.Press(w, platform::DialogControlId(Date::kFirstStandard + Date::kAnnual));  // Annual: the count field shows 1
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Date::kCount)).text, "1");
    // The count goes from 1 to 2, which moves the choice from Annual to Other. The period field,
    // hidden for Annual, must appear as well, because a year now has two periods to start in.
    r.Spin(w, platform::DialogControlId(Date::kCountSpin), 1);  // two periods a year is no standard frequency
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Date::kFirstStandard + Date::kOther)).checked);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Date::kCount)).text, "2");
    EXPECT_EQ(ShownControls(r, w, 13, 16), (std::vector<int>{13, 14, 15, 16}));
    r.Type(w, platform::DialogControlId(Date::kYear), "1990");
    r.Type(w, platform::DialogControlId(Date::kPeriod), "2");
    r.PressEnter(w);
  });
  EXPECT_EQ(RunDateDialog(*app_, "Y", &result, 1), 1);
  EXPECT_EQ(result.scheme, kSchemePeriodsPerYear);
  EXPECT_EQ(result.periods, 2);
  EXPECT_EQ(result.startYear, 1990);
  EXPECT_EQ(result.startPeriod, 2);
}

TEST_F(WindowDialogsTest, AReportFormatNeedsAWidthOrDecimalsAndItsSpinsEmptyBelowTheMinimum) {
  // The dialog reads and writes both through pointers. A value of -1 stands for no setting: it is
  // shown as an empty field, and an emptied field comes back as -1, as the width does at the end.
  int width = 4, decimals = -1;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Report Formatting");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Format::kWidth)).text, "4");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Format::kDecimals)).text, "");
    r.Spin(w, platform::DialogControlId(Format::kWidthSpin), -1);  // down from the minimum width: empty
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Format::kWidth)).text, "");
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.PressEnter(w);  // neither
    EXPECT_FALSE(r.Get(w).ended);
    // With both fields empty the dialog stays open and puts the focus on the width, the first of
    // the two that could satisfy it.
    EXPECT_EQ(r.Get(w).focus, platform::DialogControlId(Format::kWidth));
    r.Spin(w, platform::DialogControlId(Format::kDecimalsSpin), 1);  // up from empty: the minimum decimals
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Format::kDecimals)).text, "0");
    // From the minimum of 0 the steps run 1, 2 and back to 1, the value returned at the end.
    r.Spin(w, platform::DialogControlId(Format::kDecimalsSpin), 1);
    r.Spin(w, platform::DialogControlId(Format::kDecimalsSpin), 1);
    r.Spin(w, platform::DialogControlId(Format::kDecimalsSpin), -1);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Format::kDecimals)).text, "1");
    r.Type(w, platform::DialogControlId(Format::kWidth), "3");
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.PressEnter(w);  // below the minimum width
    EXPECT_FALSE(r.Get(w).ended);
    // Emptying the width is now accepted, because the decimals hold 1 and one of the two settings
    // is enough. The 3 typed before was refused since the minimum is 4.
    r.Type(w, platform::DialogControlId(Format::kWidth), "");
    r.PressEnter(w);
  });
  EXPECT_EQ(RunReportFormatDialog(*app_, &width, &decimals), 1);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Either Number Width or Decimal Width is Needed", "Value is too Small"}));
  EXPECT_EQ(system_.Boxes()[0].title, "Alert");
  EXPECT_EQ(width, -1);
  EXPECT_EQ(decimals, 1);
}

TEST_F(WindowDialogsTest, PropertiesHideThePathOfAWindowWithoutAFile) {
  // The cast gives both list elements the type const char*. A bare nullptr has a type of its own,
  // and the element type of the list could not be deduced.
  for (const char* path : {"/home/ann/gdp.zol", static_cast<const char*>(nullptr)}) {
    Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
      EXPECT_EQ(r.Get(w).title, "File/Window Properties");
      EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Properties::kName)).text, "GDP");
      EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Properties::kDescription)).text, "Quarterly accounts");
      EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Properties::kPathLabel)).shown, path != nullptr);
      EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Properties::kPath)).shown, path != nullptr);
      // The text is compared only when there is a path, since comparing a std::string with a null
      // character pointer is undefined.
      if (path) {
        EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Properties::kPath)).text, path);
      }
      EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Properties::kName)).style & platform::kStyleReadOnly);
      r.PressEnter(w);
    });
    EXPECT_EQ(RunPropertiesDialog(*app_, "GDP", "Quarterly accounts", path), 1);
  }
}

TEST_F(WindowDialogsTest, APanelWithoutBalancedRangesShowsTheWholeRange) {
  CalendarScheme annual;
  // One period a year from 1990 makes entry n the year 1989 + n, so the whole range 1 to 20 reads
  // 1990:01 to 2009:01. The entry numbers checked after each run follow from this.
  annual.scheme = kSchemePeriodsPerYear;
  annual.periods = 1;
  annual.startYear = 1990;
  // Room for sixteen characters and the closing null. The dialog writes the accepted name here in
  // capitals, so panel1 becomes PANEL1.
  char name[17] = "OLD";
  PanelPeriodRange chosen;
  // No balanced range: the whole one, the check greyed with its reason.
  PanelDialogClass none(*app_, name, 12, annual, {5, 2}, {1, 20}, &chosen);
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Series-Form Panel");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Panel::kIndividuals)).text, "12");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Panel::kFirst)).text, "1990:01");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Panel::kLast)).text, "2009:01");
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(Panel::kBalanced)).enabled);
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(Panel::kBalanced)).checked);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Panel::kBalanced)).text, "No Balanced Samples Can be Constructed");
    EXPECT_EQ(r.Get(w).focus, platform::DialogControlId(Panel::kResult));
    system_.ScriptAnswer(BoxAnswer::kOk);
    // The caller's name holds OLD, yet Enter is refused until something is typed, so the old name
    // does not serve as a default result name.
    r.PressEnter(w);  // no result name
    EXPECT_FALSE(r.Get(w).ended);
    r.Type(w, platform::DialogControlId(Panel::kResult), "panel1");
    r.Spin(w, platform::DialogControlId(Panel::kFirstSpin), 1);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Panel::kFirst)).text, "1991:01");
    r.PressEnter(w);
  });
  EXPECT_EQ(none.RunModal(), 1);
  EXPECT_STREQ(name, "PANEL1");
  // 1991 is entry 2. The last date was not touched, so it stays at entry 20.
  EXPECT_EQ(chosen.first, 2);
  EXPECT_EQ(chosen.last, 20);
  // With a balanced range the check switches between the two ranges; the
  // spins and the dates read stay within the range the check chose.
  PanelDialogClass both(*app_, name, 12, annual, {3, 8}, {1, 20}, &chosen);
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(Panel::kBalanced)).checked);
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Panel::kBalanced)).enabled);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Panel::kFirst)).text, "1990:01");
    r.Press(w, platform::DialogControlId(Panel::kBalanced));
    // The balanced range 3 to 8 reads 1992:01 to 1997:01, and pressing the check replaces both
    // dates.
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Panel::kFirst)).text, "1992:01");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Panel::kLast)).text, "1997:01");
    // The last date is already at entry 8, so the step up is held at 1997 although the whole range
    // runs on to 2009.
    r.Spin(w, platform::DialogControlId(Panel::kLastSpin), 1);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Panel::kLast)).text, "1997:01");
    r.Spin(w, platform::DialogControlId(Panel::kFirstSpin), 2);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Panel::kFirst)).text, "1994:01");
    r.Type(w, platform::DialogControlId(Panel::kResult), "P2");
    // 1993 lies inside the balanced range but before the first date, which the spin of 2 has moved
    // to 1994. The refusal therefore comes from the order of the dates, not from the limits.
    r.Type(w, platform::DialogControlId(Panel::kLast), "1993:01");  // before the first date
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.PressEnter(w);
    EXPECT_FALSE(r.Get(w).ended);
    r.Type(w, platform::DialogControlId(Panel::kLast), "1996:01");
    r.PressEnter(w);
  });
  EXPECT_EQ(both.RunModal(), 1);
  EXPECT_STREQ(name, "P2");
  // 1994 is entry 5 and 1996 entry 7. They count from the start of the calendar, not from the
  // start of the balanced range.
  EXPECT_EQ(chosen.first, 5);
  EXPECT_EQ(chosen.last, 7);
  // The checked choice is remembered.
  PanelDialogClass again(*app_, name, 12, annual, {3, 8}, {1, 20}, &chosen);
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    // The same ranges opened unchecked in the run before, so the check and the 1992 start come
    // from the choice accepted there.
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(Panel::kBalanced)).checked);
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(Panel::kFirst)).text, "1992:01");
    r.PressEscape(w);
  });
  EXPECT_EQ(again.RunModal(), 0);
}

}  // namespace
