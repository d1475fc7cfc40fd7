// The data wizards: a workbook made by openpyxl read through the import
// dialog into OPEN DATA, CALENDAR and DATA lines; a file of the wrong
// type; names in use; the native wizard over monthly and quarterly series.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "dataio/format_registry.h"
#include "gui/data/series_list_entry.h"
#include "gui/data_file/zolt_data_document.h"
#include "gui/import/import_dialog_template.h"
#include "gui/window_dialogs/date_dialog.h"
#include "language/values/workspace_calendar.h"
#include "platform/common_dialogs.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/data/data_wizard.h"
#include "wizards/data/zolt_data_wizard.h"

namespace {

using ZOLTWizardW = ZOLTWizardClass;

// Monthly 1990:01-2015:12: dates in column A, GDP and CPI beside them,
// names in row 1.
constexpr const char* kDataWizardWorkbook = R"(
import datetime, sys
from openpyxl import Workbook
wb = Workbook()
ws = wb.active
ws.append(["Date", "GDP", "CPI"])
for i in range(26 * 12):
    y, m = 1990 + i // 12, i % 12 + 1
    ws.append([datetime.datetime(y, m, 1), 100.0 + i, 50.0 + 0.5 * i])
wb.save(sys.argv[1] if len(sys.argv) > 1 else sys.stdin.read().strip())
)";

class DataWizardTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    SetWorkspaceCalendar(calendartest::Undated());
  }
  std::string Workbook() {
    const std::string path = dir_.path() + "/macro.xlsx";
    testsupport::RunPython(kDataWizardWorkbook, path);
    return path;
  }
  // The file dialog answers the path as a file of the type at that place
  // of the list (2 Excel 2007, 5 Comma Separated).
  void ChooseFile(const std::string& path, int filterIndex) {
    platform::FileDialogAnswer answer;
    answer.cancelled = false;
    answer.paths = {path};
    answer.filterIndex = filterIndex;
    system_.Dialogs().Script(answer);
  }
  void ChooseXlsx(const std::string& path) { ChooseFile(path, 2); }
  // The import dialog finds the file's dates (the workspace takes them)
  // and OK reads.
  void AcceptImport() {
    Next([](WizardSteps& s) {
      s.Press(kImportDetectFileDates);
      s.Press(1);
    });
  }
  testsupport::TempDir dir_;
};

TEST_F(DataWizardTest, AWorkbookGivesOpenCalendarAndData) {
  if (!testsupport::PythonHas({"openpyxl"})) GTEST_SKIP() << "python3-openpyxl missing";
  const std::string path = Workbook();
  for (const int noCheckData : {1, 0}) {
    input_->SelectAllText();
    input_->DeleteSelection();
    ChooseXlsx(path);
    AcceptImport();
    int written = -1;
    const auto alerts = Run([&] { written = RunDataWizard(*workbench_, noCheckData); });
    EXPECT_TRUE(alerts.empty()) << (alerts.empty() ? "" : alerts[0]);
    EXPECT_EQ(written, 1);
    const std::string check = noCheckData ? "" : "* \n* Check data\n* \nTABLE\n";
    EXPECT_EQ(InputText(), "Spreadsheet file contains dates.\nOPEN DATA \"" + path +
                               "\"\n"
                               "CALENDAR(M) 1990:1\n"
                               "DATA(FORMAT=XLSX,ORG=COLUMNS) 1990:01 2015:12 GDP CPI\n" +
                               check);
  }
  EXPECT_EQ(system_.Dialogs().FileRequests().back().title, "Select Data File");
  EXPECT_EQ(SavedDataWizardFileType(), 126);
}

TEST_F(DataWizardTest, ADatedWorkspaceAsksForTheFilesDatesAndKeepsItsCalendar) {
  if (!testsupport::PythonHas({"openpyxl"})) GTEST_SKIP() << "python3-openpyxl missing";
  SetWorkspaceCalendar(calendartest::Monthly(1991, 1));
  const std::string path = Workbook();
  ChooseXlsx(path);
  Next([](WizardSteps& s) { s.Press(1); });
  std::string title;
  Next([&](WizardSteps& s) {
    title = s.Text(DateDialogClass::kTitleText);
    s.Press(1);
  });
  Run([&] { RunDataWizard(*workbench_, 1); });
  EXPECT_EQ(title, "Data File");
  // The workbook's first year falls before the workspace's start.
  EXPECT_EQ(InputText(), "Spreadsheet file contains dates.\nOPEN DATA \"" + path +
                             "\"\nDATA(FORMAT=XLSX,ORG=COLUMNS) 1991:01 2015:12 GDP CPI\n");
}

TEST_F(DataWizardTest, DateTextsNotYearFirstRepeatTheirForm) {
  const std::string path = dir_.Write("prices.csv", "DATE,P\n1/31/1990,1\n2/28/1990,2\n3/31/1990,3\n4/30/1990,4\n");
  ChooseFile(path, 5);
  AcceptImport();
  int written = -1;
  const auto alerts = Run([&] { written = RunDataWizard(*workbench_, 1); });
  EXPECT_TRUE(alerts.empty()) << (alerts.empty() ? "" : alerts[0]);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(SavedDataWizardFileType(), 122);
  EXPECT_NE(InputText().find(",DATEFORM=\"m"), std::string::npos) << InputText();
  EXPECT_NE(InputText().find(" P\n"), std::string::npos) << InputText();
}

// Ten ISO days inside one month, OK on what the import dialog shows: the
// form y-m-d (DATA's own reading, so no DATEFORM), the days' calendar, and
// no date dialog after the import dialog to take the keys typed next.
TEST_F(DataWizardTest, TenIsoDaysInsideOneMonthWriteADailyCalendarAndAskNothingMore) {
  std::string csv = "DATE,V\n";
  for (int d = 1; d <= 10; ++d) csv += "2024-03-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + "," + std::to_string(d) + "\n";
  ChooseFile(dir_.Write("days.csv", csv), 5);
  std::string form;
  Next([&](WizardSteps& s) {
    form = s.Text(kImportDateForm);
    s.Press(1);
  });
  bool dateDialog = false;
  Next([&](WizardSteps& s) {
    dateDialog = true;
    s.Press(2);
  });
  int written = -1;
  const auto alerts = Run([&] { written = RunDataWizard(*workbench_, 1); });
  EXPECT_TRUE(alerts.empty()) << alerts.front();
  EXPECT_EQ(form, "y-m-d");
  EXPECT_FALSE(dateDialog);
  EXPECT_EQ(written, 1);
  EXPECT_NE(InputText().find("\nCALENDAR(7) 2024:3:1\nDATA(FORMAT=CDF,ORG=COLUMNS) 2024:03:01 2024:03:10 V\n"),
            std::string::npos)
      << InputText();
}

// An undated file with the target's dates set by hand: the CALENDAR line
// of the target, and the DATA line over its first quarters.
TEST_F(DataWizardTest, TargetDatesSetOnAnUndatedFileWriteTheirCalendar) {
  ChooseFile(dir_.Write("undated.csv", "A,B\n1.5,-1\n2.5,-2\n3.5,-3\n4.5,-4\n5.5,-5\n"), 5);
  Next([&](WizardSteps& s) {
    Next([](WizardSteps& d) {
      d.Press(DateDialogClass::kFirstStandard + DateDialogClass::kQuarterly);
      d.SetText(DateDialogClass::kYear, "1970");
      d.SetText(DateDialogClass::kPeriod, "1");
      d.Press(1);
    });
    s.Press(kImportSetTargetDates);
    EXPECT_EQ(s.Text(kImportTargetDates), "Quarterly Data From 1970:01");
    s.Press(1);
  });
  const auto alerts = Run([&] { RunDataWizard(*workbench_, 1); });
  EXPECT_TRUE(alerts.empty()) << alerts.front();
  EXPECT_NE(InputText().find("\nCALENDAR(Q) 1970:1\nDATA(FORMAT=CDF,ORG=COLUMNS) 1970:01 1971:01 A B\n"),
            std::string::npos)
      << InputText();
}

// Each text file type writes its own format keyword, and the reader's
// note that the file holds dates, said once however often the dates were
// detected, stands before the lines (neither selected nor run with them),
// so that nothing follows the lines but what their run prints.
TEST_F(DataWizardTest, EachFileTypeWritesItsFormatAndTheNoteGoesFirst) {
  struct Case {
    const char* file;
    const char* text;
    int filterIndex;  // place in the file dialog's list of types
    int type;
    const char* keyword;
  } cases[] = {
      {"q.txt", "DATE GDP\n1990Q1 1\n1990Q2 2\n1990Q3 3\n1990Q4 4\n", 0, kFormatDelimitedAlias, "PRN"},
      {"q.prn", "DATE GDP\n1990Q1 1\n1990Q2 2\n1990Q3 3\n1990Q4 4\n", 4, kFormatPRN, "PRN"},
      {"q.csv", "DATE,GDP\n1990Q1,1\n1990Q2,2\n1990Q3,3\n1990Q4,4\n", 5, kFormatCDF, "CDF"},
  };
  for (const Case& c : cases) {
    SetWorkspaceCalendar(calendartest::Undated());
    input_->SelectAllText();
    input_->DeleteSelection();
    const std::string path = dir_.Write(c.file, c.text);
    ChooseFile(path, c.filterIndex);
    AcceptImport();
    int written = -1;
    const auto alerts = Run([&] { written = RunDataWizard(*workbench_, 1); });
    EXPECT_TRUE(alerts.empty()) << (alerts.empty() ? "" : alerts[0]);
    EXPECT_EQ(written, 1) << c.file;
    EXPECT_EQ(SavedDataWizardFileType(), c.type);
    const std::string lines = "OPEN DATA \"" + path + "\"\nCALENDAR(Q) 1990:1\nDATA(FORMAT=" + c.keyword +
                              ",ORG=COLUMNS) 1990:01 1990:04 GDP\n";
    EXPECT_EQ(InputText(), "Spreadsheet file contains dates.\n" + lines) << c.file;
    EXPECT_EQ(InsertedText(), lines) << c.file;
    EXPECT_EQ(input_->SelectionEnd(), input_->TextLength()) << c.file;
  }
}

// R's write.csv quotes every heading; a heading that is no name ("GDP
// growth", "2nd") gets one tied to it, so that the DATA line runs as
// written (tests/programs/delimited/r_quoted_headings runs it). Two
// headings that would give one name read into two series: the later one
// gets the name the reader gives it (X_2), tied to its heading when the
// name was made from it.
TEST_F(DataWizardTest, QuotedHeadingsBecomeNamesTheDataLineAccepts) {
  struct Case {
    const char* file;
    const char* text;
    const char* names;
  };
  const Case cases[] = {
      // AirPassengers, Jan-May 1949 (R's datasets), written by write.csv.
      {"air.csv",
       "\"date\",\"air\",\"GDP growth\",\"2nd\"\n"
       "\"1949-01\",112,1.5,1\n\"1949-02\",118,1.25,2\n\"1949-03\",132,1,3\n"
       "\"1949-04\",129,0.75,4\n\"1949-05\",121,0.5,5\n",
       "air GDP_growth<<\"GDP growth\" X2nd<<\"2nd\""},
      {"twice.csv",
       "\"date\",\"x\",\"x\",\"GDP growth\",\"GDP-growth\"\n"
       "\"1949-01\",1,2,3,4\n\"1949-02\",5,6,7,8\n\"1949-03\",9,10,11,12\n"
       "\"1949-04\",13,14,15,16\n\"1949-05\",17,18,19,20\n",
       "x X_2 GDP_growth<<\"GDP growth\" GDP_GROWTH_2<<\"GDP-growth\""},
  };
  for (const Case& c : cases) {
    const std::string path = dir_.Write(c.file, c.text);
    ChooseFile(path, 0);
    AcceptImport();
    int written = -1;
    const auto alerts = Run([&] { written = RunDataWizard(*workbench_, 1); });
    EXPECT_TRUE(alerts.empty()) << c.file << ": " << (alerts.empty() ? "" : alerts[0]);
    EXPECT_EQ(written, 1) << c.file;
    EXPECT_EQ(InsertedText(), "OPEN DATA \"" + path + "\"\nCALENDAR(M) 1949:1\n" +
                                  "DATA(FORMAT=PRN,ORG=COLUMNS) 1949:01 1949:05 " + c.names + "\n")
        << c.file;
  }
}

TEST_F(DataWizardTest, ATextFileIsNotAWorkbook) {
  const std::string path = dir_.Write("notes.xlsx", "this is text, not a workbook\n");
  ChooseXlsx(path);
  int written = -1;
  const auto alerts = Run([&] { written = RunDataWizard(*workbench_, 1); });
  EXPECT_EQ(written, 0);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].substr(0, 9), "File isn'");
  EXPECT_NE(alerts[0].find("\nDid you choose the correct file type?"), std::string::npos);
  EXPECT_EQ(InputText(), "");
}

TEST_F(DataWizardTest, ANameInUseIsAskedAgainAndCancelWritesNothing) {
  if (!testsupport::PythonHas({"openpyxl"})) GTEST_SKIP() << "python3-openpyxl missing";
  RunLines("DECLARE INTEGER GDP\n");
  const std::string path = Workbook();
  ChooseXlsx(path);
  AcceptImport();
  Next([](WizardSteps& s) {
    s.SetText(4, "OUTPUT");  // the series-name dialog's name field
    s.Press(1);
  });
  int written = -1;
  auto alerts = Run([&] { written = RunDataWizard(*workbench_, 1); });
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].substr(0, 32), "GDP is already in use as a INTEG");
  EXPECT_NE(alerts[0].find(".\nPlease try again."), std::string::npos);
  EXPECT_EQ(written, 1);
  EXPECT_NE(InputText().find("DATA(FORMAT=XLSX,NOLABELS,ORG=COLUMNS) 1990:01 2015:12 OUTPUT CPI\n"), std::string::npos)
      << InputText();

  input_->SelectAllText();
  input_->DeleteSelection();
  ChooseXlsx(path);
  AcceptImport();
  Next([](WizardSteps& s) { s.Press(2); });
  alerts = Run([&] { written = RunDataWizard(*workbench_, 1); });
  EXPECT_EQ(written, 0);
  EXPECT_EQ(InputText(), "");
}

TEST_F(DataWizardTest, CancelInTheFileDialogWritesNothing) {
  system_.Dialogs().Script(platform::FileDialogAnswer{});
  int written = -1;
  Run([&] { written = RunDataWizard(*workbench_, 1); });
  EXPECT_EQ(written, 0);
  EXPECT_EQ(InputText(), "");
}

class ZOLTDataWizardTest : public DataWizardTest {
 protected:
  void SetUp() override {
    DataWizardTest::SetUp();
    SavedZOLTCompaction() = 0;
  }
  void TearDown() override {
    for (ZOLTDataDocument* window : windows_) window->SetTextFlag(0);  // closed without a question
    DataWizardTest::TearDown();
  }
  // A native window (untitled) with the series, all selected, activated.
  ZOLTDataDocument* NativeWindow(const std::vector<SeriesListEntry>& series) {
    auto* window = new ZOLTDataDocument(*workbench_);
    window->InitNew();
    for (const SeriesListEntry& s : series) {
      std::vector<double> values(static_cast<std::size_t>(s.observations), 1.0);
      window->AddSeriesEntry(s, values.data());
    }
    window->RefreshRows();
    window->Items().SelectAll(1);
    window->Activate();
    input_->Activate();
    windows_.push_back(window);
    return window;
  }
  static SeriesListEntry Series(const char* name, const CalendarScheme& dates, int observations) {
    SeriesListEntry s;
    std::snprintf(s.name, sizeof s.name, "%s", name);
    s.dates = dates;
    s.observations = observations;
    return s;
  }
  std::vector<ZOLTDataDocument*> windows_;
};

TEST_F(ZOLTDataWizardTest, MonthlyAndQuarterlyReadQuarterlyOverTheOverlap) {
  // Monthly 1990:01-1999:12 and quarterly 1992:1-2001:4: quarterly over 1992:1-1999:4.
  ZOLTDataDocument* window = NativeWindow({Series("M", calendartest::Monthly(1990, 1), 120),
                                           Series("Q", calendartest::Quarterly(1992, 1), 40)});
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "ZOLT Data File Wizard");
    EXPECT_TRUE(s.Enabled(ZOLTWizardW::kCompaction));
    EXPECT_TRUE(s.Enabled(ZOLTWizardW::kSetTarget));
    EXPECT_EQ(s.Text(ZOLTWizardW::kFirst), "1992:01");
    EXPECT_EQ(s.Text(ZOLTWizardW::kLast), "1999:04");
    s.Choose(ZOLTWizardW::kCompaction, 4);
    s.Press(1);
  });
  int written = -1;
  EXPECT_TRUE(Run([&] { written = RunZOLTDataWizard(*workbench_, 1); }).empty());
  EXPECT_EQ(written, 1);
  EXPECT_EQ(InputText(), "OPEN DATA \"" + window->Path() +
                             "\"\n"
                             "CALENDAR(Q) 1992:1\n"
                             "DATA(FORMAT=ZOLT,COMPACT=MINUMUM) 1992:01 1999:04 M Q\n");
  EXPECT_EQ(SavedZOLTCompaction(), 4);
}

TEST_F(ZOLTDataWizardTest, SetTargetDatesReexpressesTheRangeAndOffersCompaction) {
  NativeWindow({Series("Q", calendartest::Quarterly(1992, 1), 40)});  // 1992:1-2001:4
  Next([this](WizardSteps& s) {
    EXPECT_FALSE(s.Enabled(ZOLTWizardW::kCompaction));
    s.SetText(ZOLTWizardW::kFirst, "1993:1");
    Next([](WizardSteps& d) {
      EXPECT_EQ(d.Text(DateDialogClass::kTitleText), "Target");
      d.Press(DateDialogClass::kFirstStandard + DateDialogClass::kAnnual);
      d.Press(DateDialogClass::kFirstStructure + kPanelNone);
      d.SetText(DateDialogClass::kYear, "1990");
      d.Press(1);
    });
    s.Press(ZOLTWizardW::kSetTarget);
    EXPECT_TRUE(s.Enabled(ZOLTWizardW::kCompaction));
    EXPECT_EQ(s.Text(ZOLTWizardW::kFirst), "1993:01");
    EXPECT_EQ(s.Text(ZOLTWizardW::kLast), "2001:01");
    s.Press(1);
  });
  EXPECT_TRUE(Run([&] { RunZOLTDataWizard(*workbench_, 1); }).empty());
  EXPECT_NE(InputText().find("\nCALENDAR(A) 1990:1\nDATA(FORMAT=ZOLT,COMPACT=AVERAGE) 1993:01 2001:01 Q\n"), std::string::npos)
      << InputText();
}

TEST_F(ZOLTDataWizardTest, ADatedWorkspaceKeepsItsCalendar) {
  SetWorkspaceCalendar(calendartest::Quarterly(1995, 1));
  NativeWindow({Series("Q", calendartest::Quarterly(1992, 1), 40)});
  Next([](WizardSteps& s) {
    EXPECT_FALSE(s.Enabled(ZOLTWizardW::kSetTarget));
    EXPECT_FALSE(s.Enabled(ZOLTWizardW::kCompaction));
    EXPECT_EQ(s.Text(ZOLTWizardW::kFirst), "1995:01");  // before the workspace's start: entry 1
    s.Press(1);
  });
  Run([&] { RunZOLTDataWizard(*workbench_, 0); });
  const std::string text = InputText();
  EXPECT_EQ(text.find("CALENDAR"), std::string::npos);
  EXPECT_NE(text.find("DATA(FORMAT=ZOLT) 1995:01 2001:04 Q\n* \n* Check data\n* \nTABLE\n"), std::string::npos) << text;
}

TEST_F(ZOLTDataWizardTest, AnUndatedTargetIsQuestioned) {
  NativeWindow({Series("U", calendartest::Undated(), 30)});
  Next([this](WizardSteps& s) {
    system_.ScriptAnswer(platform::BoxAnswer::kNo);
    s.Press(1);
    EXPECT_FALSE(s.Ended());
    system_.ScriptAnswer(platform::BoxAnswer::kYes);
    s.Press(1);
  });
  Run([&] { RunZOLTDataWizard(*workbench_, 1); });
  EXPECT_EQ(system_.Boxes().back().text, "No dates are set for target. Is that correct?");
  EXPECT_NE(InputText().find("CALENDAR\nDATA(FORMAT=ZOLT) 1 30 U\n"), std::string::npos) << InputText();
}

TEST_F(ZOLTDataWizardTest, WithoutWindowOrSelectionItRefuses) {
  // The earlier tests' windows are gone with their workbench.
  ZOLTDataDocument* window = NativeWindow({Series("Q", calendartest::Quarterly(1992, 1), 4)});
  window->Items().SelectAll(0);
  auto alerts = Run([&] { RunZOLTDataWizard(*workbench_, 1); });
  EXPECT_EQ(alerts, std::vector<std::string>{
                        "In the ZOLT Data File Window, select the series you want to read\nThen choose this wizard"});
  EXPECT_EQ(InputText(), "");
}

}  // namespace
