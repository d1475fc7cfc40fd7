// The spreadsheet import dialog on the recording window system, over an
// in-memory table reader with sheets: organizations, the range handed to
// the reader, the sheet reload, the date form, file and target dates with
// their questions (the file's shown at once, taken only on request), and
// the compaction.
#include "gui/import/import_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dataio/cell_text.h"
#include "dataio/data_target.h"
#include "dataio/shared_text.h"
#include "dataio/table_read.h"
#include "gui/import/import_dialog_template.h"
#include "platform/painter/recording_painter.h"
#include "tests/gui/recording_app_test.h"

namespace {

using platform::BoxAnswer;
using platform::RecordingDialogs;
using platform::WindowId;

using ImportSheet = std::vector<std::vector<std::string>>;  // rows of cell texts

// Sheets of texts, read row by row; numbers and dates as a text file's
// reader classifies them.
class SheetTableReader : public ETableRead {
 public:
  explicit SheetTableReader(std::vector<ImportSheet> sheetCells) : sheetCells_(std::move(sheetCells)) {
    if (sheetCells_.size() > 1)
      for (std::size_t i = 0; i < sheetCells_.size(); ++i) sheets.push_back({"Sheet" + std::to_string(i + 1), "", 0, 0});
  }
  int Open() override {
    row_ = column_ = 0;
    return 1;
  }
  int NextCell(int& kind, int& row, int& column) override {
    const ImportSheet& s = sheetCells_[static_cast<std::size_t>(selected_)];
    while (row_ < static_cast<int>(s.size()) && column_ >= static_cast<int>(s[row_].size())) {
      ++row_;
      column_ = 0;
    }
    if (row_ >= static_cast<int>(s.size())) return kind = kReadEndOfData;
    row = row_;
    column = column_;
    const std::string& text = s[row_][column_++];
    SetSharedText(text);
    kind = ClassifyCellTextView(text.c_str(), text.size());
    value = ScanCellNumber(text.c_str(), text.size());
    return kind;
  }
  int ReadField() override { return 0; }
  void NextRecord() override {}
  void Rewind() override { row_ = column_ = 0; }
  void Close() override {}
  int SelectSheet(int index) override {
    selected_ = index;
    ++sheetSelections;
    return 1;
  }
  int CanOrganizeByRows() const override { return byRows; }
  // Loads the cells as a read does before the dialog.
  void Load() {
    RestartItems();
    rows = Cells().Rows();
    columns = Cells().Columns();
  }

  int byRows = 1;
  int sheetSelections = 0;

 private:
  std::vector<ImportSheet> sheetCells_;
  int selected_ = 0;
  int row_ = 0, column_ = 0;
};

class ImportTestTarget : public EDataTarget {
 public:
  void GetTargetDates(CalendarScheme& scheme) override { scheme = targetDates; }
  int ConfirmImport() override { return 1; }
  int ConfirmDates() override { return 1; }
  int OffersDateChoice() override { return offersDates; }
  int DatesFixed() override { return fixed; }

  CalendarScheme targetDates;
  int offersDates = 0, fixed = 0;
};

CalendarScheme ImportQuarterly(int year, int quarter) {
  CalendarScheme c;
  c.scheme = kSchemePeriodsPerYear;
  c.periods = 4;
  c.startYear = static_cast<std::int16_t>(year);
  c.startPeriod = static_cast<std::int16_t>(quarter);
  return c;
}

// Dates in the first column, two series beside them, a label row above.
ImportSheet MonthlySheet() {
  ImportSheet s = {{"Date", "GDP", "CPI"}};
  for (int m = 1; m <= 12; ++m) s.push_back({"1990:" + std::to_string(m), std::to_string(m), std::to_string(2 * m)});
  return s;
}

ImportSheet SmallSheet() { return {{"A", "B"}, {"1", "2"}, {"3", "4"}}; }

class ImportDialogTest : public RecordingAppTest {
 protected:
  // The dialog over the reader, run with the script.
  int Run(SheetTableReader& reader, RecordingDialogs::Script script, ImportDateEditor editor = nullptr) {
    reader.Load();
    target_.reader = &reader;
    system_.RecordedDialogs().ScriptModal(std::move(script));
    return RunImportDialog(*app_, target_, kImportWizardHelpTopic, std::move(editor));
  }
  static const RecordingDialogs::Control& Control(RecordingDialogs& r, WindowId w, int control) {
    return r.GetControl(w, platform::DialogControlId(control));
  }

  ImportTestTarget target_;
};

TEST_F(ImportDialogTest, AReaderThatCannotOrganizeByRowsDisablesItsButton) {
  SheetTableReader reader({SmallSheet()});
  reader.byRows = 0;
  bool byRows = true, byColumns = false, checked = false;
  std::string title;
  Run(reader, [&](RecordingDialogs& r, WindowId w) {
    title = r.Get(w).title;
    byRows = Control(r, w, kImportByRows).enabled;
    byColumns = Control(r, w, kImportByColumns).enabled;
    checked = Control(r, w, kImportByColumns).checked;
    r.Press(w, kImportCancel);
  });
  EXPECT_EQ(title, "Spreadsheet Import/Conversion");
  EXPECT_FALSE(byRows);
  EXPECT_TRUE(byColumns);
  EXPECT_TRUE(checked);
}

// Bottom Row as the row count is the last row (-999); one lower is the
// row count less 2, counted from 0.
TEST_F(ImportDialogTest, TheBottomRowAndRightColumnReachTheReaderFromZeroOrAsTheLast) {
  struct Case {
    const char* bottom;
    const char* right;
    int wantBottom, wantRight;
  };
  for (const Case& c : {Case{"3", "2", kLastRowOrColumn, kLastRowOrColumn}, Case{"2", "1", 1, 0}}) {
    SheetTableReader reader({SmallSheet()});
    system_.ScriptAnswer(BoxAnswer::kYes);  // undated target: correct
    std::string shownBottom;
    const int result = Run(reader, [&](RecordingDialogs& r, WindowId w) {
      shownBottom = Control(r, w, kImportBottomRow).text;
      r.Type(w, platform::DialogControlId(kImportHeaderRows), "1");
      r.Type(w, platform::DialogControlId(kImportBottomRow), c.bottom);
      r.Type(w, platform::DialogControlId(kImportRightColumn), c.right);
      r.Press(w, kImportOk);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shownBottom, "3");
    EXPECT_EQ(reader.topRow, 1);
    EXPECT_EQ(reader.bottomRow, c.wantBottom) << c.bottom;
    EXPECT_EQ(reader.rightColumn, c.wantRight) << c.right;
    EXPECT_EQ(reader.conversionMode, kConvertNoDates);
    EXPECT_TRUE(reader.layoutKnown);  // the person said the missing dates are right
  }
}

TEST_F(ImportDialogTest, RangeFieldsOutOfTheGridKeepTheDialogOpen) {
  SheetTableReader reader({SmallSheet()});
  system_.ScriptAnswer(BoxAnswer::kOk);  // the alert
  bool openAfterBadRow = false;
  const int result = Run(reader, [&](RecordingDialogs& r, WindowId w) {
    r.Type(w, platform::DialogControlId(kImportBottomRow), "4");  // 3 rows
    r.Press(w, kImportOk);
    openAfterBadRow = !r.Get(w).ended;
    r.Press(w, kImportCancel);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(openAfterBadRow);
  ASSERT_FALSE(system_.Boxes().empty());
  EXPECT_EQ(system_.Boxes().back().text, "Value is too Large");
}

TEST_F(ImportDialogTest, OkWithAnUndatedTargetAsksAndNoKeepsTheDialogOpen) {
  SheetTableReader reader({SmallSheet()});
  system_.ScriptAnswer(BoxAnswer::kNo);
  system_.ScriptAnswer(BoxAnswer::kYes);
  bool openAfterNo = false;
  const int result = Run(reader, [&](RecordingDialogs& r, WindowId w) {
    r.Press(w, kImportOk);
    openAfterNo = !r.Get(w).ended;
    r.Press(w, kImportOk);
  });
  EXPECT_TRUE(openAfterNo);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(system_.Boxes().size(), 2u);
  EXPECT_EQ(system_.Boxes()[0].text, "No dates are set for target. Is that correct?");
  EXPECT_EQ(system_.Boxes()[0].defaultButton, BoxAnswer::kNo);
}

TEST_F(ImportDialogTest, ChangingTheSheetReadsItsCellsAgain) {
  ImportSheet second = MonthlySheet();
  SheetTableReader reader({SmallSheet(), second});
  std::vector<std::string> sheetItems;
  std::string bottomBefore, bottomAfter, rightAfter, formBefore, formAfter, datesBefore, datesAfter;
  system_.ScriptAnswer(BoxAnswer::kYes);
  Run(reader, [&](RecordingDialogs& r, WindowId w) {
    sheetItems = Control(r, w, kImportSheet).items;
    bottomBefore = Control(r, w, kImportBottomRow).text;
    formBefore = Control(r, w, kImportDateForm).text;
    datesBefore = Control(r, w, kImportFileDates).text;
    r.Choose(w, platform::DialogControlId(kImportSheet), 1);
    datesAfter = Control(r, w, kImportFileDates).text;
    bottomAfter = Control(r, w, kImportBottomRow).text;
    rightAfter = Control(r, w, kImportRightColumn).text;
    formAfter = Control(r, w, kImportDateForm).text;
    r.Press(w, kImportOk);
  });
  EXPECT_EQ(sheetItems, (std::vector<std::string>{"Sheet1", "Sheet2"}));
  EXPECT_EQ(bottomBefore, "3");
  EXPECT_EQ(formBefore, "None Found");
  EXPECT_EQ(reader.sheetSelections, 1);
  EXPECT_EQ(bottomAfter, "13");
  EXPECT_EQ(rightAfter, "3");
  EXPECT_EQ(formAfter, "y:m");
  EXPECT_EQ(datesBefore, "Undated Data");
  EXPECT_EQ(datesAfter, "Monthly Data From 1990:01");
  EXPECT_EQ(reader.sheetName, "Sheet2");
}

// The file's dates as the dialog opens, from its date column: shown and
// taken by an undated target (a dated one keeps its own), but nothing
// asked (not even about the gap), no compaction offered, and the reader
// left without a layout.
TEST_F(ImportDialogTest, TheFileDatesShowAtOnceAnUndatedTargetTakesThemAndNothingIsAsked) {
  struct Case {
    const char* what;
    ImportSheet sheet;
    CalendarScheme target;
    const char* form;
    const char* fileDates;
    const char* targetText;
  };
  ImportSheet backwards = {{"Date", "X"}, {"1991:2", "4"}, {"1991:1", "3"}, {"1990:4", "2"}, {"1990:3", "1"}};
  ImportSheet gap = {{"Date", "X"}, {"1990:1", "1"}, {"1990:2", "2"}, {"1990:4", "4"}, {"1991:1", "5"}};
  ImportSheet monthEnds = {{"Date", "P"}, {"1/31/1990", "1"}, {"2/28/1990", "2"}, {"3/31/1990", "3"}};
  const Case cases[] = {
      {"quarters with a gap", gap, CalendarScheme(), "y:q", "Quarterly Data From 1990:01",
       "Quarterly Data From 1990:01"},
      {"backwards", backwards, CalendarScheme(), "y:q", "Quarterly(Reversed) from 1990:03",
       "Quarterly Data From 1990:03"},
      {"month ends, month first", monthEnds, CalendarScheme(), "m/d/y", "Monthly Data From 1990:01",
       "Monthly Data From 1990:01"},
      {"months over quarters", MonthlySheet(), ImportQuarterly(1990, 1), "y:m", "Monthly Data From 1990:01",
       "Quarterly Data From 1990:01"},
      {"no dates", SmallSheet(), CalendarScheme(), "None Found", "Undated Data", "Undated Data"},
  };
  for (const Case& c : cases) {
    SheetTableReader reader({c.sheet});
    target_.targetDates = c.target;
    std::string form, fileDates, targetText;
    bool compaction = true, compactionList = true;
    const std::size_t boxes = system_.Boxes().size();
    std::size_t boxesOpen = 99;
    Run(reader, [&](RecordingDialogs& r, WindowId w) {
      boxesOpen = system_.Boxes().size() - boxes;
      form = Control(r, w, kImportDateForm).text;
      fileDates = Control(r, w, kImportFileDates).text;
      targetText = Control(r, w, kImportTargetDates).text;
      compaction = Control(r, w, kImportCompactCheck).enabled;
      compactionList = Control(r, w, kImportCompaction).enabled;
      r.Press(w, kImportCancel);
    });
    EXPECT_EQ(boxesOpen, 0u) << c.what;
    EXPECT_EQ(form, c.form) << c.what;
    EXPECT_EQ(fileDates, c.fileDates) << c.what;
    EXPECT_EQ(targetText, c.targetText) << c.what;
    EXPECT_FALSE(compaction) << c.what;
    EXPECT_FALSE(compactionList) << c.what;
    EXPECT_FALSE(reader.hasDateColumn) << c.what;
    EXPECT_TRUE(reader.fileDates.IsUndated()) << c.what;
    EXPECT_EQ(reader.emptyEntries, 0) << c.what;
  }
}

// OK over an undated target with the file's dates only shown: the target
// has taken them, so nothing is asked, and OK finds the layout as Detect
// File Dates does, so the read places the rows by their dates and asks
// nothing more about them (no date dialog after the import dialog).
TEST_F(ImportDialogTest, OkWithTheDatesShownReadsThemIntoAnUndatedTarget) {
  for (const bool detect : {false, true}) {
    SheetTableReader reader({MonthlySheet()});
    target_.targetDates = CalendarScheme();
    const std::size_t boxes = system_.Boxes().size();
    const int result = Run(reader, [&](RecordingDialogs& r, WindowId w) {
      if (detect) r.Press(w, platform::DialogControlId(kImportDetectFileDates));
      r.Press(w, kImportOk);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(system_.Boxes().size() - boxes, 0u) << detect;
    EXPECT_TRUE(reader.layoutKnown) << detect;
    EXPECT_TRUE(reader.hasDateColumn) << detect;
    EXPECT_EQ(reader.targetDates.periods, 12) << detect;
    EXPECT_EQ(reader.conversionMode, kConvertWithDates);
  }
}

// Dates with a gap, and the person answers No (no gaps: treat the data as
// undated): the file's dates and the target's taken from them are undated
// again, and OK reads the rows in order once the person confirms it.
TEST_F(ImportDialogTest, NoToGapsMakesTheDataAndTheTargetThatTookTheirDatesUndated) {
  ImportSheet s = {{"Date", "X"}, {"1990:1", "1"}, {"1990:2", "2"}, {"1990:4", "4"}, {"1991:1", "5"}};
  SheetTableReader reader({s});
  target_.targetDates = CalendarScheme();
  system_.ScriptAnswer(BoxAnswer::kNo);   // no gaps wanted
  system_.ScriptAnswer(BoxAnswer::kYes);  // no dates for the target: correct
  std::string targetBefore, fileAfter, targetAfter;
  Run(reader, [&](RecordingDialogs& r, WindowId w) {
    targetBefore = Control(r, w, kImportTargetDates).text;
    r.Press(w, platform::DialogControlId(kImportDetectFileDates));
    fileAfter = Control(r, w, kImportFileDates).text;
    targetAfter = Control(r, w, kImportTargetDates).text;
    r.Press(w, kImportOk);
  });
  EXPECT_EQ(targetBefore, "Quarterly Data From 1990:01");
  EXPECT_EQ(fileAfter, "Undated Data");
  EXPECT_EQ(targetAfter, "Undated Data");
  ASSERT_EQ(system_.Boxes().size(), 2u);
  EXPECT_EQ(system_.Boxes()[1].text, "No dates are set for target. Is that correct?");
  EXPECT_TRUE(reader.fileDates.IsUndated());
  EXPECT_TRUE(reader.targetDates.IsUndated());
  EXPECT_EQ(reader.conversionMode, kConvertNoDates);
}

// A target that took the file's dates takes them anew when another date
// form is detected: typing y-m-d over a wrong y-d-m moves both File and
// Target from days to months.
TEST_F(ImportDialogTest, ATargetThatTookTheFilesDatesFollowsADateFormDetectedAnew) {
  ImportSheet s = {{"Date", "X"}};
  for (int m = 1; m <= 12; ++m) s.push_back({"2023-" + std::string(m < 10 ? "0" : "") + std::to_string(m) + "-01", "1"});
  SheetTableReader reader({s});
  target_.targetDates = CalendarScheme();
  std::string formOpen, targetOpen, targetDays, fileMonths, targetMonths;
  Run(reader, [&](RecordingDialogs& r, WindowId w) {
    formOpen = Control(r, w, kImportDateForm).text;
    targetOpen = Control(r, w, kImportTargetDates).text;
    r.Type(w, platform::DialogControlId(kImportDateForm), "y-d-m");
    r.Press(w, platform::DialogControlId(kImportDetectFileDates));
    targetDays = Control(r, w, kImportTargetDates).text;
    r.Type(w, platform::DialogControlId(kImportDateForm), "y-m-d");
    r.Press(w, platform::DialogControlId(kImportDetectFileDates));
    fileMonths = Control(r, w, kImportFileDates).text;
    targetMonths = Control(r, w, kImportTargetDates).text;
    r.Press(w, kImportOk);
  });
  EXPECT_EQ(formOpen, "y-m-d");
  EXPECT_EQ(targetOpen, "Monthly Data From 2023:01");
  EXPECT_NE(targetDays.find("Daily"), std::string::npos) << targetDays;
  EXPECT_EQ(fileMonths, "Monthly Data From 2023:01");
  EXPECT_EQ(targetMonths, "Monthly Data From 2023:01");
  EXPECT_EQ(reader.targetDates.periods, 12);
}

// OK with a date form typed over the one the dialog opened with, and no
// Detect File Dates: the layout found as OK is pressed follows the form
// typed, and so does the target that took the file's dates.
TEST_F(ImportDialogTest, OkAfterATypedDateFormTakesTheDatesThatFormFinds) {
  ImportSheet s = {{"Date", "X"}};
  for (int m = 1; m <= 12; ++m) s.push_back({"2023-" + std::string(m < 10 ? "0" : "") + std::to_string(m) + "-01", "1"});
  struct Case {
    const char* form;
    int periods;  // of the dates found; 0 a day-based calendar
  };
  for (const Case& c : {Case{"y-m-d", 12}, Case{"y-d-m", 0}}) {
    SheetTableReader reader({s});
    target_.targetDates = CalendarScheme();
    Run(reader, [&](RecordingDialogs& r, WindowId w) {
      r.Type(w, platform::DialogControlId(kImportDateForm), c.form);
      r.Press(w, kImportOk);
    });
    EXPECT_TRUE(reader.layoutKnown) << c.form;
    EXPECT_TRUE(reader.hasDateColumn) << c.form;
    EXPECT_EQ(reader.fileDates.periods == 12, c.periods == 12) << c.form;
    EXPECT_EQ(reader.targetDates.scheme, reader.fileDates.scheme) << c.form;
    EXPECT_EQ(reader.targetDates.periods, reader.fileDates.periods) << c.form;
    EXPECT_EQ(reader.conversionMode, kConvertWithDates) << c.form;
  }
}

// Target dates set by hand while the file's were only shown: the read
// finds the layout itself (the dates place the rows); after Detect File
// Dates the layout found is the read's.
TEST_F(ImportDialogTest, TargetDatesSetByHandLeaveTheLayoutToTheReadUnlessDetected) {
  for (const bool detect : {false, true}) {
    SheetTableReader reader({MonthlySheet()});
    target_.targetDates = CalendarScheme();
    Run(
        reader,
        [&](RecordingDialogs& r, WindowId w) {
          r.Press(w, platform::DialogControlId(kImportSetTargetDates));
          if (detect) r.Press(w, platform::DialogControlId(kImportDetectFileDates));
          r.Press(w, kImportOk);
        },
        [](const char*, CalendarScheme& scheme) {
          scheme = ImportQuarterly(1990, 1);
          return 1;
        });
    EXPECT_EQ(reader.layoutKnown, detect);
    EXPECT_EQ(reader.hasDateColumn, detect);
    EXPECT_EQ(reader.targetDates.periods, 4);
  }
}

// Monthly dates over a quarterly target: the file's dates are
// found, the target keeps its own, and the compaction offered is taken.
TEST_F(ImportDialogTest, FileDatesFoundOverADatedTargetOfferCompaction) {
  SheetTableReader reader({MonthlySheet()});
  target_.targetDates = ImportQuarterly(1990, 1);
  std::string fileText, targetText;
  bool compactionBefore = true, compactionAfter = false;
  Run(reader, [&](RecordingDialogs& r, WindowId w) {
    compactionBefore = Control(r, w, kImportCompaction).enabled;
    r.Press(w, platform::DialogControlId(kImportDetectFileDates));
    fileText = Control(r, w, kImportFileDates).text;
    targetText = Control(r, w, kImportTargetDates).text;
    compactionAfter = Control(r, w, kImportCompaction).enabled;
    r.Choose(w, platform::DialogControlId(kImportCompaction), 2);  // Sum
    r.Press(w, kImportOk);
  });
  EXPECT_FALSE(compactionBefore);
  EXPECT_TRUE(compactionAfter);
  EXPECT_EQ(fileText, "Monthly Data From 1990:01");
  EXPECT_EQ(targetText, "Quarterly Data From 1990:01");
  EXPECT_EQ(reader.conversionMode, kCompactSum);
  EXPECT_EQ(reader.targetDates.periods, 4);
}

// Dates that leave entries empty: the person is asked whether gaps are
// wanted; an undated target adopts the file's dates.
TEST_F(ImportDialogTest, FileDatesWithGapsAskAndAnUndatedTargetAdoptsThem) {
  ImportSheet s = {{"Date", "X"}, {"1990:1", "1"}, {"1990:2", "2"}, {"1990:4", "4"}, {"1991:1", "5"}};
  SheetTableReader reader({s});
  system_.ScriptAnswer(BoxAnswer::kYes);  // accept the gaps
  std::string targetText;
  Run(reader, [&](RecordingDialogs& r, WindowId w) {
    r.Press(w, platform::DialogControlId(kImportDetectFileDates));
    targetText = Control(r, w, kImportTargetDates).text;
    r.Press(w, kImportOk);
  });
  ASSERT_EQ(system_.Boxes().size(), 1u);  // no question on OK: the dates were adopted
  EXPECT_EQ(system_.Boxes()[0].text,
            "File date scheme Quarterly leaves 1 missing observations.\nIf you want data *without gaps*, answer "
            "No and treat data as undated.\nAnswer Yes if you want to accept data with gaps.");
  EXPECT_EQ(reader.missingAnswer, 1);
  EXPECT_EQ(targetText, "Quarterly Data From 1990:01");
  EXPECT_EQ(reader.conversionMode, kConvertWithDates);
  EXPECT_TRUE(reader.layoutKnown);
}

TEST_F(ImportDialogTest, TheTargetDatesButtonEditsThemInTheDateDialogTitledTarget) {
  SheetTableReader reader({SmallSheet()});
  target_.offersDates = 1;
  std::string editedTitle, targetText;
  bool useDatesShown = false, useDatesChecked = false;
  Run(
      reader,
      [&](RecordingDialogs& r, WindowId w) {
        useDatesShown = Control(r, w, kImportUseDates).shown;
        useDatesChecked = Control(r, w, kImportUseDates).checked;
        r.Press(w, platform::DialogControlId(kImportSetTargetDates));
        targetText = Control(r, w, kImportTargetDates).text;
        r.Press(w, kImportOk);  // dated now: no question
      },
      [&](const char* title, CalendarScheme& scheme) {
        editedTitle = title;
        scheme = ImportQuarterly(2000, 2);
        return 1;
      });
  EXPECT_TRUE(useDatesShown);
  EXPECT_TRUE(useDatesChecked);  // the target was undated
  EXPECT_EQ(editedTitle, "Target");
  EXPECT_EQ(targetText, "Quarterly Data From 2000:02");
  EXPECT_TRUE(system_.Boxes().empty());
  EXPECT_TRUE(reader.datesWanted);
  EXPECT_EQ(reader.targetDates.startYear, 2000);
}

TEST_F(ImportDialogTest, SpinButtonsStepWithinTheGrid) {
  SheetTableReader reader({SmallSheet()});
  std::string afterUp, afterDown;
  Run(reader, [&](RecordingDialogs& r, WindowId w) {
    r.Spin(w, platform::DialogControlId(kImportBottomRowSpin), 1);  // 3 rows: stays 3
    afterUp = Control(r, w, kImportBottomRow).text;
    for (int i = 0; i < 5; ++i) r.Spin(w, platform::DialogControlId(kImportBottomRowSpin), -1);
    afterDown = Control(r, w, kImportBottomRow).text;
    r.Press(w, kImportCancel);
  });
  EXPECT_EQ(afterUp, "3");
  EXPECT_EQ(afterDown, "1");
}

// The texts a paint of the preview draws.
std::vector<std::string> PreviewTexts(platform::RecordingWindowSystem& system, RecordingDialogs& r, WindowId w) {
  std::vector<std::string> texts;
  for (const RecordedDrawing& d : system.PaintPending(r.GetControl(w, platform::DialogControlId(kImportPreview)).surface))
    if (d.kind == RecordedDrawing::kText) texts.push_back(d.text);
  return texts;
}

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(ImportDialogTest, ThePreviewShowsTheCellsAndWidensTheDialog) {
  SheetTableReader reader({SmallSheet()});
  int narrow = 0, wide = 0, narrowAgain = 0;
  bool shown = false;
  std::string caption, captionAgain;
  std::vector<std::string> texts;
  Run(reader, [&](RecordingDialogs& r, WindowId w) {
    narrow = r.Get(w).client.width;
    r.Press(w, platform::DialogControlId(kImportPreviewButton));
    wide = r.Get(w).client.width;
    shown = Control(r, w, kImportPreview).shown;
    caption = Control(r, w, kImportPreviewButton).text;
    texts = PreviewTexts(system_, r, w);
    r.Press(w, platform::DialogControlId(kImportPreviewButton));
    narrowAgain = r.Get(w).client.width;
    captionAgain = Control(r, w, kImportPreviewButton).text;
    r.Press(w, kImportCancel);
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(caption, "Hide Preview");
  EXPECT_EQ(captionAgain, "Show Preview");
  EXPECT_NEAR(static_cast<double>(wide) / narrow, 330.0 / 200.0, 0.02);
  EXPECT_EQ(narrowAgain, narrow);
  for (const char* t : {"Row 1", "Row 3", "Col 1", "A", "1", "3"}) EXPECT_TRUE(Holds(texts, t)) << t;
}

TEST_F(ImportDialogTest, AnotherSheetRefillsThePreview) {
  SheetTableReader reader({SmallSheet(), MonthlySheet()});
  std::vector<std::string> before, after;
  Run(reader, [&](RecordingDialogs& r, WindowId w) {
    r.Press(w, platform::DialogControlId(kImportPreviewButton));
    before = PreviewTexts(system_, r, w);
    r.Choose(w, platform::DialogControlId(kImportSheet), 1);
    after = PreviewTexts(system_, r, w);
    r.Press(w, kImportCancel);
  });
  EXPECT_TRUE(Holds(before, "A"));
  EXPECT_FALSE(Holds(before, "1990:1"));
  for (const char* t : {"Date", "1990:1", "1990:12", "Row 13", "Col 1"}) EXPECT_TRUE(Holds(after, t)) << t;
}

}  // namespace
