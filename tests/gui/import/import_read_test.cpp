// A comma-separated file read through a target whose ConfirmImport shows
// the import dialog, as a data window's will: what the person chooses in
// the dialog decides what is read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "dataio/data_target.h"
#include "dataio/format_registry.h"
#include "dataio/formats/delimited_text.h"
#include "gui/import/import_dialog.h"
#include "gui/import/import_dialog_template.h"
#include "tests/gui/recording_app_test.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::BoxAnswer;
using platform::RecordingDialogs;
using platform::WindowId;

class DialogReadTarget : public EDataTarget {
 public:
  int ConfirmImport() override { return RunImportDialog(*host, *this, kImportWindowHelpTopic, editor); }
  int ConfirmDates() override {
    ++datesAsked;
    return 1;
  }
  int AcceptSeries(ImportCell& cell, const char* name) override {
    cell.seriesIndex = static_cast<int>(names.size());
    names.emplace_back(name);
    values.emplace_back();
    return 1;
  }
  void StoreValue(int entry, ImportCell& cell) override {
    values[static_cast<std::size_t>(cell.seriesIndex)][entry] = cell.value;
  }

  std::vector<std::string> names;
  std::vector<std::map<int, double>> values;
  WindowHost* host = nullptr;
  ImportDateEditor editor;  // the target's dates set by hand, when given
  int datesAsked = 0;       // ConfirmDates calls
};

// Sets the target's dates to the quarters from 1990:1.
int QuartersFrom1990(const char*, CalendarScheme& scheme) {
  scheme = CalendarScheme();
  scheme.scheme = kSchemePeriodsPerYear;
  scheme.periods = 4;
  scheme.startYear = 1990;
  scheme.startPeriod = 1;
  return 1;
}

class ImportReadTest : public RecordingAppTest {
 protected:
  // Reads the file's bytes through the dialog run with the script.
  void Read(const std::string& bytes, RecordingDialogs::Script script) {
    const std::string path = dir_.Write("data.csv", bytes);
    UNIT unit("DATA");
    auto* device = new FILEDEVICE;
    device->SetHandle(std::fopen(path.c_str(), "rb"));
    unit.SetDevice(device);
    DataPRN reader(kFormatCDF);
    reader.SetUnit(&unit);
    reader.labelMode = 1;
    system_.RecordedDialogs().ScriptModal(std::move(script));
    target_.host = app_.get();
    reader.ReadSeries(target_);
  }

  testsupport::TempDir dir_;
  DialogReadTarget target_;
};

TEST_F(ImportReadTest, TheFileDatesFoundInTheDialogPlaceTheObservations) {
  std::string form;
  Read("DATE,GDP\n1990:1,1\n1990:2,2\n1990:4,4\n1991:1,5\n", [&](RecordingDialogs& r, WindowId w) {
    form = r.GetControl(w, platform::DialogControlId(kImportDateForm)).text;
    system_.ScriptAnswer(BoxAnswer::kYes);  // accept the gap
    r.Press(w, platform::DialogControlId(kImportDetectFileDates));
    r.Press(w, kImportOk);
  });
  EXPECT_EQ(form, "y:q");
  ASSERT_EQ(target_.names, (std::vector<std::string>{"GDP"}));
  const std::map<int, double> want = {{1, 1}, {2, 2}, {4, 4}, {5, 5}};
  for (const auto& [entry, value] : want) EXPECT_EQ(target_.values[0].at(entry), value) << entry;
  // The missing quarter holds no number.
  EXPECT_TRUE(!target_.values[0].count(3) || std::isnan(target_.values[0].at(3)));
}

// The dates shown as the dialog opens are the undated target's: OK, with
// nothing asked, places the rows at their dates (the missing quarter
// empty).
TEST_F(ImportReadTest, DatesShownAreTakenByAnUndatedTargetAndPlaceTheRows) {
  std::string shown, target;
  const std::size_t boxes = system_.Boxes().size();
  Read("DATE,GDP\n1990:1,1\n1990:2,2\n1990:4,4\n1991:1,5\n", [&](RecordingDialogs& r, WindowId w) {
    shown = r.GetControl(w, platform::DialogControlId(kImportFileDates)).text;
    target = r.GetControl(w, platform::DialogControlId(kImportTargetDates)).text;
    r.Press(w, kImportOk);
  });
  EXPECT_EQ(shown, "Quarterly Data From 1990:01");
  EXPECT_EQ(target, "Quarterly Data From 1990:01");
  EXPECT_EQ(system_.Boxes().size(), boxes);
  EXPECT_EQ(target_.datesAsked, 0) << "the dates seen and accepted were asked again";
  ASSERT_EQ(target_.names, (std::vector<std::string>{"GDP"}));
  const std::map<int, double>& gdp = target_.values[0];
  for (const auto& [entry, value] : std::map<int, double>{{1, 1}, {2, 2}, {4, 4}, {5, 5}})
    EXPECT_EQ(gdp.at(entry), value) << entry;
  EXPECT_TRUE(!gdp.count(3) || std::isnan(gdp.at(3)));
}

// Target dates set by hand, the file's never detected: its dates still
// place the rows.
TEST_F(ImportReadTest, TargetDatesSetByHandPlaceTheRowsByTheFileDates) {
  target_.editor = QuartersFrom1990;
  Read("DATE,GDP\n1990:3,3\n1990:4,4\n1991:1,5\n", [&](RecordingDialogs& r, WindowId w) {
    r.Press(w, platform::DialogControlId(kImportSetTargetDates));
    r.Press(w, kImportOk);
  });
  ASSERT_EQ(target_.names, (std::vector<std::string>{"GDP"}));
  const std::map<int, double>& gdp = target_.values[0];
  ASSERT_EQ(gdp.size(), 5u);
  for (const int before : {1, 2}) EXPECT_TRUE(std::isnan(gdp.at(before))) << before;
  for (const int entry : {3, 4, 5}) EXPECT_EQ(gdp.at(entry), entry);
}

// Months over quarters: the compaction method chosen is the one the
// read uses (each quarter the sum, the last value, the largest of its
// three months).
TEST_F(ImportReadTest, TheCompactionChosenMakesTheQuarters) {
  struct Case {
    int method;  // place in the list
    double first, second;
  };
  for (const Case& c : {Case{2, 1 + 2 + 3, 4 + 5 + 6}, Case{6, 3, 6}, Case{3, 3, 6}, Case{0, 2, 5}}) {
    target_ = DialogReadTarget();
    target_.editor = QuartersFrom1990;
    Read("DATE,X\n1990:1,1\n1990:2,2\n1990:3,3\n1990:4,4\n1990:5,5\n1990:6,6\n",
         [&](RecordingDialogs& r, WindowId w) {
           r.Press(w, platform::DialogControlId(kImportSetTargetDates));
           r.Press(w, platform::DialogControlId(kImportDetectFileDates));
           r.Choose(w, platform::DialogControlId(kImportCompaction), c.method);
           r.Press(w, kImportOk);
         });
    ASSERT_EQ(target_.names, (std::vector<std::string>{"X"})) << c.method;
    EXPECT_EQ(target_.values[0], (std::map<int, double>{{1, c.first}, {2, c.second}})) << c.method;
  }
}

// Header rows skipped and a bottom row above the last: only the rows
// between are read.
TEST_F(ImportReadTest, TheRangeChosenLimitsTheRowsRead) {
  Read("title line\nA,B\n1,10\n2,20\n3,30\n", [&](RecordingDialogs& r, WindowId w) {
    r.Type(w, platform::DialogControlId(kImportHeaderRows), "1");
    r.Type(w, platform::DialogControlId(kImportBottomRow), "4");
    system_.ScriptAnswer(BoxAnswer::kYes);  // no dates: correct
    r.Press(w, kImportOk);
  });
  ASSERT_EQ(target_.names, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(target_.values[1], (std::map<int, double>{{1, 10}, {2, 20}}));
}

TEST_F(ImportReadTest, CancelReadsNothing) {
  Read("A\n1\n", [&](RecordingDialogs& r, WindowId w) { r.Press(w, kImportCancel); });
  EXPECT_TRUE(target_.names.empty());
}

}  // namespace
