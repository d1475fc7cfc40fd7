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

class WindowDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<EWindowedApplication>("Window dialogs");
    ASSERT_TRUE(app_->SetUpMainWindow(&system_, {}));
    requests_ = std::make_unique<WindowedRequests>(*app_);
    InstallWindowRequests(requests_.get());
  }
  void TearDown() override {
    InstallWindowRequests(nullptr);
    app_->ReleaseWindowSystem();
    app_.reset();
  }
  RecordingDialogs& Dialogs() { return system_.RecordedDialogs(); }
  // The alerts shown since the test began.
  std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (const auto& box : system_.Boxes()) texts.push_back(box.text);
    return texts;
  }
  // The controls of a dialog (ids 1003 on) shown, by control number.
  static std::vector<int> ShownControls(RecordingDialogs& r, WindowId w, int from, int to) {
    std::vector<int> on;
    for (int n = from; n <= to; ++n)
      if (r.GetControl(w, 1000 + n).shown) on.push_back(n);
    return on;
  }

  platform::RecordingWindowSystem system_;
  std::unique_ptr<EWindowedApplication> app_;
  std::unique_ptr<WindowedRequests> requests_;
};

TEST_F(WindowDialogsTest, TheValueToFindIsANumberOrNaInAnyCase) {
  struct Case {
    const char* text;
    double value;  // NA: the missing value
  };
  for (const Case c : {Case{" 12.5 ", 12.5}, Case{"na", NAValue}, Case{" Na ", NAValue}, Case{"-3", -3.0}}) {
    double value = 99;
    Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
      EXPECT_EQ(r.Get(w).title, "Data Value Find");
      EXPECT_EQ(r.Get(w).focus, 1004);
      r.Type(w, 1004, c.text);
      r.PressEnter(w);
    });
    EXPECT_EQ(RunValueFindDialog(*app_, &value), 1) << c.text;
    if (IsNA(c.value)) EXPECT_TRUE(IsNA(value)) << c.text;
    else EXPECT_EQ(value, c.value) << c.text;
  }
  EXPECT_TRUE(Alerts().empty());
  // Nothing, or what is no number, keeps the dialog open; Cancel leaves the value.
  double value = 99;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    for (const char* text : {"", "1e3", "nan"}) {
      system_.ScriptAnswer(BoxAnswer::kOk);
      r.Type(w, 1004, text);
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
  options.organization = -1;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Export Organization");
    EXPECT_TRUE(r.GetControl(w, 1005).checked);
    EXPECT_FALSE(r.GetControl(w, 1006).checked);
    EXPECT_TRUE(r.GetControl(w, 1007).checked);
    r.Press(w, 1006);
    r.Press(w, 1007);
    EXPECT_FALSE(r.GetControl(w, 1005).checked);
    EXPECT_TRUE(r.GetControl(w, 1006).checked);
    EXPECT_FALSE(r.GetControl(w, 1007).checked);
    r.PressEnter(w);
  });
  EXPECT_EQ(RunExportDialog(*app_, options), 1);
  EXPECT_EQ(options.organization, kCopyRows);
  EXPECT_EQ(options.withDates, 0);
  // The next run starts there; a cancelled change is forgotten.
  CopyOptions untouched;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_TRUE(r.GetControl(w, 1006).checked);
    EXPECT_FALSE(r.GetControl(w, 1007).checked);
    r.Press(w, 1005);
    r.Press(w, 1007);
    r.PressEscape(w);
  });
  EXPECT_EQ(RunExportDialog(*app_, untouched), 0);
  EXPECT_EQ(untouched.organization, kCopyColumns);
  EXPECT_EQ(untouched.withDates, 0);
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_TRUE(r.GetControl(w, 1006).checked);
    r.Press(w, 1005);
    r.Press(w, 1007);
    r.PressEnter(w);
  });
  EXPECT_EQ(RunExportDialog(*app_, options), 1);
  EXPECT_EQ(options.organization, kCopyColumns);
  EXPECT_EQ(options.withDates, 1);
}

TEST_F(WindowDialogsTest, AMonthlyCalendarShowsItsStartWithoutADay) {
  CalendarScheme monthly;
  monthly.scheme = kSchemePeriodsPerYear;
  monthly.periods = 12;
  monthly.startYear = 1995;
  monthly.startPeriod = 3;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "New Series Date");
    EXPECT_EQ(r.GetControl(w, 1004).text, "GDP");
    EXPECT_TRUE(r.GetControl(w, 1006).checked);  // Monthly
    EXPECT_EQ(r.GetControl(w, 1013).text, "1995");
    EXPECT_EQ(r.GetControl(w, 1016).text, "3");
    EXPECT_EQ(ShownControls(r, w, 12, 20), (std::vector<int>{12, 13, 14, 15, 16, 17}));
    EXPECT_TRUE(r.GetControl(w, 1024).checked);  // Periods per Year
    EXPECT_EQ(r.GetControl(w, 1028).text, "12");
    EXPECT_TRUE(r.GetControl(w, 1031).checked);  // Linear
    EXPECT_EQ(ShownControls(r, w, 34, 36), std::vector<int>{});
    // The period steps within 1 and 12.
    r.Type(w, 1016, "12");
    r.Spin(w, 1017, 1);
    EXPECT_EQ(r.GetControl(w, 1016).text, "12");
    r.Spin(w, 1017, -1);
    EXPECT_EQ(r.GetControl(w, 1016).text, "11");
    r.PressEnter(w);
  });
  CalendarScheme result = monthly;
  EXPECT_EQ(RunDateDialog(*app_, "GDP", &result, 1), 1);
  EXPECT_EQ(result.scheme, kSchemePeriodsPerYear);
  EXPECT_EQ(result.periods, 12);
  EXPECT_EQ(result.startYear, 1995);
  EXPECT_EQ(result.startPeriod, 11);
  EXPECT_EQ(result.base, 0);
  EXPECT_EQ(result.panelKind, kPanelNone);
}

TEST_F(WindowDialogsTest, EachSchemeShowsTheDateFieldsItHas) {
  // Radio, then the date fields (year 13, period 16, day 19) shown.
  struct Case {
    int radio;
    std::vector<int> fields;
  };
  const Case cases[] = {
      {1007, {13, 16}},      // Quarterly
      {1008, {13}},          // Annual
      {1009, {13, 16, 19}},  // Daily
      {1022, {}},            // Undated
      {1023, {}},            // Irregular Periods
      {1027, {13}},          // Years per Period
      {1026, {13, 16, 19}},  // Days per Period
  };
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    for (const Case& c : cases) {
      r.Press(w, c.radio);
      std::vector<int> fields;
      for (int n : {13, 16, 19})
        if (r.GetControl(w, 1000 + n).shown) fields.push_back(n);
      EXPECT_EQ(fields, c.fields) << c.radio;
      // A field, its label and its spin go together.
      for (int n : {13, 16, 19}) {
        EXPECT_EQ(r.GetControl(w, 999 + n).shown, r.GetControl(w, 1000 + n).shown) << c.radio;
        EXPECT_EQ(r.GetControl(w, 1001 + n).shown, r.GetControl(w, 1000 + n).shown) << c.radio;
      }
      const bool count = c.radio != 1022 && c.radio != 1023;
      EXPECT_EQ(r.GetControl(w, 1028).shown, count) << c.radio;
    }
    // Other with Years per Period: the scheme radio checked, Other chosen.
    r.Press(w, 1027);
    EXPECT_TRUE(r.GetControl(w, 1011).checked);
    EXPECT_TRUE(r.GetControl(w, 1027).checked);
    r.PressEscape(w);
  });
  CalendarScheme calendar;
  EXPECT_EQ(RunDateDialog(*app_, "X", &calendar, 1), 0);
}

TEST_F(WindowDialogsTest, ADailyPanelCalendarIsBuiltFromItsFields) {
  CalendarScheme result;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    r.Press(w, 1009);  // Daily: five days a week
    EXPECT_EQ(r.Get(w).focus, 1013);
    r.Type(w, 1013, "2024");
    r.Type(w, 1016, "2");
    r.Type(w, 1019, "28");
    // The day steps to the end of a leap February and no further.
    r.Spin(w, 1020, 1);
    r.Spin(w, 1020, 1);
    EXPECT_EQ(r.GetControl(w, 1019).text, "29");
    r.Press(w, 1032);  // Panel
    EXPECT_EQ(ShownControls(r, w, 34, 36), (std::vector<int>{34, 35, 36}));
    EXPECT_EQ(r.GetControl(w, 1036).text, "per individual");
    r.Press(w, 1033);
    EXPECT_EQ(r.GetControl(w, 1036).text, "per day");
    r.Press(w, 1032);
    r.Type(w, 1034, "");
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.PressEnter(w);  // the panel size is needed
    EXPECT_FALSE(r.Get(w).ended);
    r.Type(w, 1034, "6");
    r.Type(w, 1019, "30");
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.PressEnter(w);  // 30 February
    EXPECT_FALSE(r.Get(w).ended);
    r.Type(w, 1019, "29");
    r.PressEnter(w);
  });
  EXPECT_EQ(RunDateDialog(*app_, "SALES", &result, 1), 1);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Value must be provided", "Value is too Large"}));
  EXPECT_EQ(result.scheme, kSchemeDaysPerWeek);
  EXPECT_EQ(result.periods, 5);
  EXPECT_EQ(result.panelKind, kPanelIndividuals);
  EXPECT_EQ(result.panelSize, 6);
  EXPECT_EQ(result.base, DateToDayNumber(2024, 2, 29));
  // Not using the given calendar: the last one accepted comes back.
  CalendarScheme ignored;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_TRUE(r.GetControl(w, 1009).checked);
    EXPECT_EQ(r.GetControl(w, 1013).text, "2024");
    EXPECT_EQ(r.GetControl(w, 1034).text, "6");
    r.PressEscape(w);
  });
  EXPECT_EQ(RunDateDialog(*app_, "SALES", &ignored, 0), 0);
}

TEST_F(WindowDialogsTest, ACustomCountMakesTheChoiceOther) {
  CalendarScheme result;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    r.Press(w, 1008);  // Annual: the count field shows 1
    EXPECT_EQ(r.GetControl(w, 1028).text, "1");
    r.Spin(w, 1029, 1);  // two periods a year is no standard frequency
    EXPECT_TRUE(r.GetControl(w, 1011).checked);
    EXPECT_EQ(r.GetControl(w, 1028).text, "2");
    EXPECT_EQ(ShownControls(r, w, 13, 16), (std::vector<int>{13, 14, 15, 16}));
    r.Type(w, 1013, "1990");
    r.Type(w, 1016, "2");
    r.PressEnter(w);
  });
  EXPECT_EQ(RunDateDialog(*app_, "Y", &result, 1), 1);
  EXPECT_EQ(result.scheme, kSchemePeriodsPerYear);
  EXPECT_EQ(result.periods, 2);
  EXPECT_EQ(result.startYear, 1990);
  EXPECT_EQ(result.startPeriod, 2);
}

TEST_F(WindowDialogsTest, AReportFormatNeedsAWidthOrDecimalsAndItsSpinsEmptyBelowTheMinimum) {
  int width = 4, decimals = -1;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Report Formatting");
    EXPECT_EQ(r.GetControl(w, 1004).text, "4");
    EXPECT_EQ(r.GetControl(w, 1007).text, "");
    r.Spin(w, 1005, -1);  // down from the minimum width: empty
    EXPECT_EQ(r.GetControl(w, 1004).text, "");
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.PressEnter(w);  // neither
    EXPECT_FALSE(r.Get(w).ended);
    EXPECT_EQ(r.Get(w).focus, 1004);
    r.Spin(w, 1008, 1);  // up from empty: the minimum decimals
    EXPECT_EQ(r.GetControl(w, 1007).text, "0");
    r.Spin(w, 1008, 1);
    r.Spin(w, 1008, 1);
    r.Spin(w, 1008, -1);
    EXPECT_EQ(r.GetControl(w, 1007).text, "1");
    r.Type(w, 1004, "3");
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.PressEnter(w);  // below the minimum width
    EXPECT_FALSE(r.Get(w).ended);
    r.Type(w, 1004, "");
    r.PressEnter(w);
  });
  EXPECT_EQ(RunReportFormatDialog(*app_, &width, &decimals), 1);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Either Number Width or Decimal Width is Needed", "Value is too Small"}));
  EXPECT_EQ(system_.Boxes()[0].title, "Alert");
  EXPECT_EQ(width, -1);
  EXPECT_EQ(decimals, 1);
}

TEST_F(WindowDialogsTest, PropertiesHideThePathOfAWindowWithoutAFile) {
  for (const char* path : {"/home/ann/gdp.zol", static_cast<const char*>(nullptr)}) {
    Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
      EXPECT_EQ(r.Get(w).title, "File/Window Properties");
      EXPECT_EQ(r.GetControl(w, 1003).text, "GDP");
      EXPECT_EQ(r.GetControl(w, 1005).text, "Quarterly accounts");
      EXPECT_EQ(r.GetControl(w, 1006).shown, path != nullptr);
      EXPECT_EQ(r.GetControl(w, 1007).shown, path != nullptr);
      if (path) {
        EXPECT_EQ(r.GetControl(w, 1007).text, path);
      }
      EXPECT_TRUE(r.GetControl(w, 1003).style & platform::kStyleReadOnly);
      r.PressEnter(w);
    });
    EXPECT_EQ(RunPropertiesDialog(*app_, "GDP", "Quarterly accounts", path), 1);
  }
}

TEST_F(WindowDialogsTest, APanelWithoutBalancedRangesShowsTheWholeRange) {
  CalendarScheme annual;
  annual.scheme = kSchemePeriodsPerYear;
  annual.periods = 1;
  annual.startYear = 1990;
  char name[17] = "OLD";
  PanelPeriodRange chosen;
  // No balanced range: the whole one, the check greyed with its reason.
  PanelDialogClass none(*app_, name, 12, annual, {5, 2}, {1, 20}, &chosen);
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Series-Form Panel");
    EXPECT_EQ(r.GetControl(w, 1006).text, "12");
    EXPECT_EQ(r.GetControl(w, 1008).text, "1990:01");
    EXPECT_EQ(r.GetControl(w, 1010).text, "2009:01");
    EXPECT_FALSE(r.GetControl(w, 1012).enabled);
    EXPECT_FALSE(r.GetControl(w, 1012).checked);
    EXPECT_EQ(r.GetControl(w, 1012).text, "No Balanced Samples Can be Constructed");
    EXPECT_EQ(r.Get(w).focus, 1004);
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.PressEnter(w);  // no result name
    EXPECT_FALSE(r.Get(w).ended);
    r.Type(w, 1004, "panel1");
    r.Spin(w, 1009, 1);
    EXPECT_EQ(r.GetControl(w, 1008).text, "1991:01");
    r.PressEnter(w);
  });
  EXPECT_EQ(none.RunModal(), 1);
  EXPECT_STREQ(name, "PANEL1");
  EXPECT_EQ(chosen.first, 2);
  EXPECT_EQ(chosen.last, 20);
  // With a balanced range the check switches between the two ranges; the
  // spins and the dates read stay within the range the check chose.
  PanelDialogClass both(*app_, name, 12, annual, {3, 8}, {1, 20}, &chosen);
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_FALSE(r.GetControl(w, 1012).checked);
    EXPECT_TRUE(r.GetControl(w, 1012).enabled);
    EXPECT_EQ(r.GetControl(w, 1008).text, "1990:01");
    r.Press(w, 1012);
    EXPECT_EQ(r.GetControl(w, 1008).text, "1992:01");
    EXPECT_EQ(r.GetControl(w, 1010).text, "1997:01");
    r.Spin(w, 1011, 1);
    EXPECT_EQ(r.GetControl(w, 1010).text, "1997:01");
    r.Spin(w, 1009, 2);
    EXPECT_EQ(r.GetControl(w, 1008).text, "1994:01");
    r.Type(w, 1004, "P2");
    r.Type(w, 1010, "1993:01");  // before the first date
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.PressEnter(w);
    EXPECT_FALSE(r.Get(w).ended);
    r.Type(w, 1010, "1996:01");
    r.PressEnter(w);
  });
  EXPECT_EQ(both.RunModal(), 1);
  EXPECT_STREQ(name, "P2");
  EXPECT_EQ(chosen.first, 5);
  EXPECT_EQ(chosen.last, 7);
  // The checked choice is remembered.
  PanelDialogClass again(*app_, name, 12, annual, {3, 8}, {1, 20}, &chosen);
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_TRUE(r.GetControl(w, 1012).checked);
    EXPECT_EQ(r.GetControl(w, 1008).text, "1992:01");
    r.PressEscape(w);
  });
  EXPECT_EQ(again.RunModal(), 0);
}

}  // namespace
