// Import and Export of the data manager on the recording window system:
// files written by batch runs of the workbench and by hand, read into the
// current window as one undo step, and the selection written through the
// format's writer, checked by a reader of the record layout in Python.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "core/io/durable_file.h"
#include "datamanager/data_manager_commands.h"
#include "gui/framework/command_ids.h"
#include "gui/import/import_dialog_template.h"
#include "gui/window_dialogs/date_dialog.h"
#include "tests/datamanager/data_manager_fixture.h"
#include "tests/support/zol_fixture.h"

namespace {

using namespace datacommand;
using platform::BoxAnswer;
using platform::RecordingDialogs;
using platform::WindowId;

// X = 1..5 and Y = 10, 20, ..., 50, quarterly from 1990:1.
constexpr const char* kTwoSeriesProgram =
    "CALENDAR(Q) 1990:1\n"
    "ALLOCATE 1991:1\n"
    "SET x = T\n"
    "SET y = 10*T\n"
    "OPEN COPY xy.zol\n"
    "COPY(FORMAT=ZOL) / x y\n"
    "CLOSE COPY\n";

// The files the process holds open whose names contain `part`.
int OpenFilesNamed(const std::string& part) {
  int count = 0;
  DIR* fds = opendir("/proc/self/fd");
  while (dirent* e = fds ? readdir(fds) : nullptr) {
    char target[4096];
    const std::string link = std::string("/proc/self/fd/") + e->d_name;
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)).find(part) != std::string::npos) ++count;
  }
  if (fds) closedir(fds);
  return count;
}

class DataManagerTransfersTest : public DataManagerTest {
 protected:
  void SetUp() override {
    DataManagerTest::SetUp();
    const testsupport::ProgramResult made = folder_.Run(kTwoSeriesProgram, "make.zpf");
    ASSERT_EQ(made.status, 0) << made.output;
    path_ = folder_.path() + "/xy.zol";
  }
  ZOLTFileDocument* OpenXY() {
    EXPECT_EQ(app_->OpenDocumentFile(path_, 101, 1), 1);
    return Current();
  }
  std::string UndoLabel() {
    std::string label;
    Current()->GetUndoLabel(label);
    return label;
  }
  // The import dialog takes the dates of the file's date column and
  // accepts what it found.
  void ScriptImportWithFileDates() {
    system_.RecordedDialogs().ScriptModal([this](RecordingDialogs& r, WindowId w) {
      r.Press(w, platform::DialogControlId(kImportDetectFileDates));
      r.Press(w, kImportOk);
    });
  }
  std::string Check(const std::vector<std::string>& files) {
    std::string script = "import sys\nsys.argv = ['check'";
    for (const std::string& f : files) script += ", '" + f + "'";
    return testsupport::RunPython(script + "]\n" + testsupport::ZolCheckScript());
  }

  std::string path_;
};

TEST_F(DataManagerTransfersTest, ALabelledAsciiImportReplacesASeriesAndOneUndoRestoresIt) {
  OpenXY();
  const std::string csv = folder_.Write("new.csv", "DATE,X,Z\n1990:1,7,1\n1990:2,8,2\n1990:3,9,3\n1990:4,10,4\n");
  ScriptFile(csv);
  ScriptImportWithFileDates();
  Command(kImportAscii);
  EXPECT_TRUE(Alerts().empty()) << Alerts().front();
  EXPECT_EQ(Values("X"), (std::vector<double>{7, 8, 9, 10}));
  EXPECT_EQ(Values("Z"), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(UndoLabel(), "Data import");
  EXPECT_EQ(system_.Dialogs().FileRequests().back().title, "File for Labeled ASCII");
  Command(command::kUndo);
  EXPECT_EQ(Values("X"), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(Values("Z").empty());
}

TEST_F(DataManagerTransfersTest, ACancelledFileDialogLeavesTheWindowAndItsHistoryAlone) {
  OpenXY();
  ScriptCancelledFile();
  Command(kImportAscii);
  EXPECT_EQ(UndoLabel(), "");
  EXPECT_EQ(Current()->GetTextFlag(), 0);
  EXPECT_TRUE(Alerts().empty());
}

// An empty date cell at row 5 ends the read with error 1813 once the file
// dates are taken: the file is closed and the window is as it was (the
// columns' series are finished only at the end, so none was added), and
// the read's progress box is gone.
TEST_F(DataManagerTransfersTest, AReadErrorClosesTheFileAndLeavesTheWindowAsItWas) {
  OpenXY();
  const std::string csv =
      folder_.Write("bad.csv", "DATE,X,Z\n1990:1,7,1\n1990:2,8,2\n1990:3,9,3\n,10,4\n1991:1,11,5\n");
  ScriptFile(csv);
  ScriptImportWithFileDates();
  Command(kImportAscii);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0], "1813 A date is expected in the date column, not Empty Cell (row 5)");
  EXPECT_EQ(OpenFilesNamed("bad.csv"), 0);
  // No progress box stays up.
  EXPECT_EQ(Requests().ProgressEnd(), -1);
  EXPECT_EQ(UndoLabel(), "");
  EXPECT_EQ(Values("X"), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(Values("Z").empty());
}

TEST_F(DataManagerTransfersTest, ATwoColumnCsvIsImportedThroughTheImportDialogOrNotAtAll) {
  Command(command::kNewTextWindow);
  const std::string csv =
      folder_.Write("two.csv", "DATE,A,B\n2000:1,1.5,-1\n2000:2,2.5,-2\n2000:3,3.5,-3\n2000:4,4.5,-4\n2001:1,5.5,-5\n");
  std::string form;
  ScriptFile(csv);
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    form = r.GetControl(w, platform::DialogControlId(kImportDateForm)).text;
    r.Press(w, kImportCancel);
  });
  Command(kImportAscii);
  EXPECT_EQ(form, "y:q");
  EXPECT_EQ(Current()->SeriesInWindow(), 0);
  EXPECT_EQ(UndoLabel(), "");
  ScriptFile(csv);
  ScriptImportWithFileDates();
  Command(kImportAscii);
  EXPECT_TRUE(Alerts().empty()) << Alerts().front();
  EXPECT_EQ(Values("A"), (std::vector<double>{1.5, 2.5, 3.5, 4.5, 5.5}));
  EXPECT_EQ(Values("B"), (std::vector<double>{-1, -2, -3, -4, -5}));
  const int a = Current()->FindSeriesByName("A");
  ASSERT_GT(a, 0);
  const CalendarScheme* dates = Current()->EntryCalendar(a);
  EXPECT_EQ(dates->periods, 4);
  EXPECT_EQ(dates->EntryToDate(1).year, 2000);
  EXPECT_EQ(dates->EntryToDate(1).period, 1);
}

// Set Target Dates is offered in a window's import: the date dialog
// titled Target makes a monthly file's target quarterly, compaction is
// then offered, and each quarter gets the mean of its three months.
TEST_F(DataManagerTransfersTest, SetTargetDatesCompactsAMonthlyFileIntoQuarters) {
  Command(command::kNewTextWindow);
  std::string csv = "DATE,M\n";
  for (int m = 1; m <= 12; ++m) csv += "2000:" + std::to_string(m) + "," + std::to_string(m * m) + "\n";
  ScriptFile(folder_.Write("monthly.csv", csv));
  bool offered = false, compacting = false;
  std::string target;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    r.Press(w, platform::DialogControlId(kImportDetectFileDates));
    offered = r.GetControl(w, platform::DialogControlId(kImportSetTargetDates)).enabled;
    r.Press(w, platform::DialogControlId(kImportSetTargetDates));
    compacting = r.GetControl(w, platform::DialogControlId(kImportCompactCheck)).enabled;
    target = r.GetControl(w, platform::DialogControlId(kImportTargetDates)).text;
    r.Press(w, kImportOk);
  });
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(DateDialogClass::kTitleText)).text, "Target");
    r.Press(w, platform::DialogControlId(DateDialogClass::kFirstStandard + DateDialogClass::kQuarterly));
    r.Type(w, platform::DialogControlId(DateDialogClass::kYear), "2000");
    r.Type(w, platform::DialogControlId(DateDialogClass::kPeriod), "1");
    r.PressEnter(w);
  });
  Command(kImportAscii);
  EXPECT_TRUE(Alerts().empty()) << Alerts().front();
  EXPECT_TRUE(offered);
  EXPECT_TRUE(compacting);
  EXPECT_EQ(target, "Quarterly Data From 2000:01");
  EXPECT_EQ(Values("M"), (std::vector<double>{(1 + 4 + 9) / 3.0, (16 + 25 + 36) / 3.0, (49 + 64 + 81) / 3.0,
                                               (100 + 121 + 144) / 3.0}));
  const CalendarScheme* dates = Current()->EntryCalendar(Current()->FindSeriesByName("M"));
  ASSERT_NE(dates, nullptr);
  EXPECT_EQ(dates->periods, 4);
}

// Ten ISO days inside one month, OK on what the dialog shows: the form
// is y-m-d (not y-d-m, which made them ten months), nothing more is asked,
// and each value lands on its day.
TEST_F(DataManagerTransfersTest, TenIsoDaysInsideOneMonthAreReadAsDays) {
  Command(command::kNewTextWindow);
  std::string csv = "DATE,V\n";
  for (int d = 1; d <= 10; ++d) csv += "2024-03-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + "," +
                                       std::to_string(d * 1.5) + "\n";
  ScriptFile(folder_.Write("days.csv", csv));
  std::string form;
  int modals = 0;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    ++modals;
    form = r.GetControl(w, platform::DialogControlId(kImportDateForm)).text;
    r.Press(w, kImportOk);
  });
  // A date dialog after the import dialog would take this script.
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    ++modals;
    r.PressEscape(w);
  });
  Command(kImportAscii);
  EXPECT_TRUE(Alerts().empty()) << Alerts().front();
  EXPECT_EQ(form, "y-m-d");
  EXPECT_EQ(modals, 1);
  std::vector<double> want;
  for (int d = 1; d <= 10; ++d) want.push_back(d * 1.5);
  EXPECT_EQ(Values("V"), want);
  const CalendarScheme* dates = Current()->EntryCalendar(Current()->FindSeriesByName("V"));
  ASSERT_NE(dates, nullptr);
  for (int entry = 1; entry <= 10; ++entry) {
    const CalendarDate date = dates->EntryToDate(entry);
    EXPECT_EQ(date.year * 10000 + date.period * 100 + date.day, 20240300 + entry) << entry;
  }
}

// An undated file with the target's dates set by hand (Quarterly from
// 1970:1): the rows are the target's quarters in order.
TEST_F(DataManagerTransfersTest, TargetDatesSetOnAnUndatedFileDateItsRows) {
  Command(command::kNewTextWindow);
  ScriptFile(folder_.Write("undated.csv", "A,B\n1.5,-1\n2.5,-2\n3.5,-3\n4.5,-4\n5.5,-5\n"));
  std::string target;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    r.Press(w, platform::DialogControlId(kImportSetTargetDates));
    target = r.GetControl(w, platform::DialogControlId(kImportTargetDates)).text;
    r.Press(w, kImportOk);
  });
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    r.Press(w, platform::DialogControlId(DateDialogClass::kFirstStandard + DateDialogClass::kQuarterly));
    r.Type(w, platform::DialogControlId(DateDialogClass::kYear), "1970");
    r.Type(w, platform::DialogControlId(DateDialogClass::kPeriod), "1");
    r.PressEnter(w);
  });
  Command(kImportAscii);
  EXPECT_TRUE(Alerts().empty()) << Alerts().front();
  EXPECT_EQ(target, "Quarterly Data From 1970:01");
  for (const char* name : {"A", "B"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Values(name).size(), 5u);
    const CalendarScheme* dates = Current()->EntryCalendar(Current()->FindSeriesByName(name));
    ASSERT_NE(dates, nullptr);
    EXPECT_EQ(dates->scheme, kSchemePeriodsPerYear);
    EXPECT_EQ(dates->periods, 4);
    EXPECT_EQ(dates->EntryToDate(1).year, 1970);
    EXPECT_EQ(dates->EntryToDate(1).period, 1);
    EXPECT_EQ(dates->EntryToDate(5).year, 1971);
  }
  EXPECT_EQ(Values("A"), (std::vector<double>{1.5, 2.5, 3.5, 4.5, 5.5}));
}

// Nothing reads MicroTSP: the command says so and changes nothing.
TEST_F(DataManagerTransfersTest, MicroTspImportSaysItCannotAndChangesNothing) {
  OpenXY();
  Command(kImportMicroTsp);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].rfind("1982 Files of format MicroTSP", 0), 0u) << Alerts()[0];
  EXPECT_EQ(UndoLabel(), "");
  EXPECT_TRUE(system_.Dialogs().FileRequests().empty());
}

TEST_F(DataManagerTransfersTest, BothZoltExportsWriteTheSameSoundFile) {
  OpenXY();
  Current()->Items().SelectAll(1);
  const std::string a = folder_.path() + "/a.zol", b = folder_.path() + "/b.zol";
  ScriptFile(a);
  Command(kExportZolt);
  ScriptFile(b);
  Command(kExportZoltOld);
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(system_.Dialogs().FileRequests().back().title, "File for ZOLT File");
  const std::string bytes = testsupport::ReadFile(a);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes, testsupport::ReadFile(b));
  const std::string listing = Check({a});
  EXPECT_NE(listing.find("series X "), std::string::npos) << listing;
  EXPECT_NE(listing.find("1 2 3 4 5"), std::string::npos) << listing;
  EXPECT_NE(listing.find("10 20 30 40 50"), std::string::npos) << listing;
}

// Both the series writers and the table writers say, through 510, that
// export writes the selected series and how to select them.
TEST_F(DataManagerTransfersTest, AnExportOfNothingSelectedWritesAFileWithoutSeriesAndSaysToSelectThem) {
  OpenXY();
  Current()->Items().SelectAll(0);
  const std::string none = folder_.path() + "/none.zol";
  ScriptFile(none);
  Command(kExportZolt);
  const std::string listing = Check({none});
  EXPECT_NE(listing.find("file none.zol 0"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("series"), std::string::npos) << listing;
  const std::string said =
      "510 The range of entries is empty: no series is selected in the window, and export writes the selected ones: "
      "select them (a click on a name, Ctrl+click for more), then export again";
  EXPECT_EQ(Alerts(), std::vector<std::string>{said});
  Alerts().clear();
  ScriptFile(folder_.path() + "/none.xls");
  system_.RecordedDialogs().ScriptModal([](RecordingDialogs& r, WindowId w) { r.Press(w, 1); });
  Command(kExportExcel);
  EXPECT_EQ(Alerts(), std::vector<std::string>{said});
}

// An export over an existing file whose last step fails (the sync before
// the new file is renamed over it) leaves that file as it was and no new
// file beside it; the next export replaces it.
TEST_F(DataManagerTransfersTest, AnExportReplacesAFileOnlyOnceItIsWhole) {
  OpenXY();
  Current()->Items().SelectAll(1);
  const std::string target = folder_.Write("old.csv", "old contents\n");
  ScriptFile(target);
  system_.RecordedDialogs().ScriptModal([](RecordingDialogs& r, WindowId w) { r.Press(w, 1); });
  FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, 1, 0};
  Command(kExportAscii);
  FileFaults() = FileFaultPlan();
  ASSERT_FALSE(Alerts().empty());
  EXPECT_EQ(testsupport::ReadFile(target), "old contents\n");
  int files = 0;
  for (DIR* d = opendir(folder_.path().c_str()); d;) {
    dirent* e = readdir(d);
    if (!e) {
      closedir(d);
      break;
    }
    if (std::string(e->d_name).rfind("old.csv", 0) == 0 || std::string(e->d_name).find(".tmp") != std::string::npos)
      ++files;
  }
  EXPECT_EQ(files, 1);
  ScriptFile(target);
  system_.RecordedDialogs().ScriptModal([](RecordingDialogs& r, WindowId w) { r.Press(w, 1); });
  Command(kExportAscii);
  const std::string written = testsupport::ReadFile(target);
  EXPECT_NE(written.find("X"), std::string::npos) << written;
  EXPECT_NE(written.find("50"), std::string::npos) << written;
}


// The files in the test's folder, by name.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every way of exporting the selection: the window's own Export (File >
// Export, the toolbar) and the Export menu's items, each with a name of
// its format's type and whether a table's Export Organization is asked.
struct ExportRoute {
  const char* what;
  int command;
  const char* file;
  int filterIndex;  // the type chosen in the file dialog
  bool asksOrganization;
};
const ExportRoute kExportRoutes[] = {
    {"File > Export as Excel 3.0-2003", command::kExport, "out.xls", 0, true},
    {"File > Export as Excel 2007", command::kExport, "out.xlsx", 1, true},
    {"File > Export as comma separated", command::kExport, "out.csv", 4, true},
    {"File > Export as ZOLT", command::kExport, "out.zol", 2, false},
    {"Export > To Excel", kExportExcel, "out.xls", 0, true},
    {"Export > To Excel as Excel 2007", kExportExcel, "out.xlsx", 1, true},
    {"Export > To Lotus Worksheet", kExportLotus, "out.wks", 0, true},
    {"Export > To Labelled ASCII", kExportAscii, "out.prn", 0, true},
    {"Export > To DIF", kExportDif, "out.dif", 0, true},
    {"Export > To dBase", kExportDBase, "out.dbf", 0, true},
    {"Export > To ZOLT format", kExportZolt, "out.zol", 0, false},
    {"Export > To Portable", kExportPortable, "out.txt", 0, false},
};

// Every route, over an old file and to a new name, cancelled at each of
// its questions: the file dialog, then Export Organization (Escape). The
// old file stays byte for byte, a new name makes no file, nothing is left
// beside them; answered through, the same route writes its file.
TEST_F(DataManagerTransfersTest, AnExportCancelledAtAnyQuestionLeavesEveryFileAsItWas) {
  OpenXY();
  Current()->Items().SelectAll(1);
  const std::string old = std::string("old bytes\0\xff\r\n", 14);
  for (const ExportRoute& route : kExportRoutes) {
    for (const bool existing : {true, false}) {
      const int questions = route.asksOrganization ? 2 : 1;
      for (int cancelAt = 0; cancelAt <= questions; ++cancelAt) {  // questions: answered through
        SCOPED_TRACE(std::string(route.what) + (existing ? ", over an old file" : ", a new name") +
                     (cancelAt == questions ? ", answered" : cancelAt == 0 ? ", file dialog cancelled"
                                                                            : ", Export Organization cancelled"));
        const std::string path = folder_.path() + "/" + route.file;
        std::filesystem::remove(path);
        if (existing) folder_.Write(route.file, old);
        const std::vector<std::string> before = NamesIn(folder_.path());
        if (cancelAt == 0) ScriptCancelledFile();
        else system_.Dialogs().Script(platform::FileDialogAnswer{false, {path}, route.filterIndex});
        bool organizationAsked = false;
        if (route.asksOrganization && cancelAt > 0)
          system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
            organizationAsked = r.Get(w).title == "Export Organization";
            if (cancelAt == 1) r.PressEscape(w);
            else r.Press(w, platform::kOkId);
          });
        Command(route.command);
        EXPECT_TRUE(Alerts().empty()) << Alerts().front();
        Alerts().clear();
        EXPECT_EQ(organizationAsked, route.asksOrganization && cancelAt > 0);
        if (cancelAt < questions) {
          EXPECT_EQ(NamesIn(folder_.path()), before);
          if (existing) {
            EXPECT_TRUE(testsupport::ReadFile(path) == old);
          }
        } else {
          const std::string written = testsupport::ReadFile(path);
          EXPECT_GT(written.size(), 20u);
          EXPECT_FALSE(written == old);
          if (!existing) {
            EXPECT_EQ(NamesIn(folder_.path()).size(), before.size() + 1);
          }
        }
      }
    }
  }
}

// An export over an old file fails at each step of its write in turn (the
// new file's writes and sync, its renaming over the old one, the folder's
// sync): each time the folder holds the old file or the new one whole,
// as the export without a fault writes it, and nothing beside it.
TEST_F(DataManagerTransfersTest, AnExportFailingAtAnyWriteLeavesTheOldFileOrTheNewOneWhole) {
  OpenXY();
  Current()->Items().SelectAll(1);
  const std::string old = "old contents\n";
  for (const ExportRoute& route : kExportRoutes) {
    SCOPED_TRACE(route.what);
    const std::string path = folder_.path() + "/" + route.file;
    const auto exportOnce = [&] {
      system_.Dialogs().Script(platform::FileDialogAnswer{false, {path}, route.filterIndex});
      if (route.asksOrganization)
        system_.RecordedDialogs().ScriptModal([](RecordingDialogs& r, WindowId w) { r.Press(w, platform::kOkId); });
      Command(route.command);
    };
    folder_.Write(route.file, old);
    const std::vector<std::string> names = NamesIn(folder_.path());
    exportOnce();
    ASSERT_TRUE(Alerts().empty()) << Alerts().front();
    const std::string whole = testsupport::ReadFile(path);
    ASSERT_FALSE(whole == old);
    // A workbook stamps the time it was written: only its size and its
    // archive's start are compared.
    const bool stamped = std::string(route.file).ends_with(".xlsx");
    std::vector<std::string> newAfterFailure;
    for (long at = 1;; ++at) {
      folder_.Write(route.file, old);
      Alerts().clear();
      FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, at, 0};
      exportOnce();
      const bool reached = FileFaults().steps >= at;
      FileFaults() = FileFaultPlan();
      EXPECT_EQ(NamesIn(folder_.path()), names) << "step " << at;
      const std::string now = testsupport::ReadFile(path);
      if (!reached) break;
      if (now == old) {
        EXPECT_FALSE(Alerts().empty()) << "step " << at << ": a failure that kept the old file was not said";
      } else {
        newAfterFailure.push_back(now);
        if (stamped) {
          EXPECT_EQ(now.substr(0, 4), whole.substr(0, 4)) << "step " << at;
        }
        else EXPECT_TRUE(now == whole) << "step " << at;
      }
      ASSERT_LT(at, 200);
    }
    EXPECT_FALSE(newAfterFailure.empty()) << "no step failed after the new file took the old one's place";
    Alerts().clear();
    std::filesystem::remove(path);
  }
}

// Export > To Excel offers both workbook types, as the window's own Export
// does: a name of either type is written in its format, read back by
// openpyxl for the 2007 one. A name of a type neither lists is refused
// there; the window's Export, which lists text types, warns once about a
// text name under the Excel type and writes text on the second OK.
TEST_F(DataManagerTransfersTest, ToExcelWritesBothWorkbookTypesAndATextNameIsNeverWrittenUnsaid) {
  OpenXY();
  Current()->Items().SelectAll(1);
  const auto organizationOk = [this] {
    system_.RecordedDialogs().ScriptModal([](RecordingDialogs& r, WindowId w) { r.Press(w, platform::kOkId); });
  };
  const std::string book = folder_.path() + "/book.xlsx";
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {book}, 0});  // typed under the Excel 3.0 type
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {book}, 0});
  organizationOk();
  Command(kExportExcel);
  const platform::FileDialogRequest& request = system_.Dialogs().FileRequests().back();
  EXPECT_EQ(request.title, "File for Excel");
  std::vector<std::string> offered;
  for (const platform::FileFilter& f : request.filters) offered.push_back(f.description);
  EXPECT_EQ(offered, (std::vector<std::string>{"Excel 3.0-2003 Files(*.XLS)", "Excel 2007 Files (*.XLSX)",
                                               "Any Files(*.*)"}));
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Check \"File of type:\".\nExtension xlsx is non-standard for the type chosen"});
  Alerts().clear();
  if (testsupport::PythonHas({"openpyxl"})) {
    const std::string cells = testsupport::RunPython(
        "import openpyxl, sys\n"
        "ws = openpyxl.load_workbook(sys.stdin.read().strip()).active\n"
        "print([[c.value for c in row] for row in ws.iter_rows()])\n",
        book);
    EXPECT_NE(cells.find("'X', 'Y'"), std::string::npos) << cells;
    EXPECT_NE(cells.find("5, 50"), std::string::npos) << cells;
  }
  const std::string xls = folder_.path() + "/book.xls";
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {xls}, 0});
  organizationOk();
  Command(kExportExcel);
  EXPECT_TRUE(Alerts().empty()) << Alerts().front();
  EXPECT_NE(testsupport::ReadFile(xls).substr(0, 2), "PK");
  EXPECT_EQ(testsupport::ReadFile(book).substr(0, 2), "PK");

  // data2.txt: refused by To Excel at each OK, then cancelled; no file.
  const std::string text = folder_.path() + "/data2.txt";
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {text}, 0});
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {text}, 0});
  ScriptCancelledFile();
  Command(kExportExcel);
  ASSERT_EQ(Alerts().size(), 2u);
  EXPECT_EQ(Alerts()[0].rfind("3280 A name ending in .txt", 0), 0u) << Alerts()[0];
  EXPECT_FALSE(std::filesystem::exists(text));
  Alerts().clear();
  // The window's Export: warned once, then written as tab-delimited text.
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {text}, 0});
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {text}, 0});
  organizationOk();
  Command(command::kExport);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Check \"File of type:\".\nExtension txt is non-standard for the type chosen"});
  const std::string written = testsupport::ReadFile(text);
  EXPECT_NE(written.find("X\tY"), std::string::npos) << written;
}

}  // namespace
