// Matrix windows on the recording window system, over arrays of the
// language: cells of a symmetric array, edits through the cell editor with
// "Bad number" and undo, the cell format of a picture, the close
// question's three answers, picks written as the window closes, the
// interactive wait a waiting window holds, and an array swept away by END
// while its window is open.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/app/matrix_window.h"
#include "core/memory/ememory.h"
#include "core/memory/eobject.h"
#include "core/messages/message_file.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/document_manager.h"
#include "gui/matrix/matrix_windows.h"
#include "language/interpreter/run_state.h"
#include "language/values/array_watch.h"
#include "language/values/matrix_value.h"
#include "language/values/matrix_window_request.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "platform/key_codes.h"
#include "platform/recording_window_system.h"
#include "tests/gui/recording_app_test.h"
#include "tests/support/alert_capture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::BoxAnswer;

class MatrixWindowTest : public RecordingDocumentsTest {
 protected:
  void SetUp() override {
    RecordingDocumentsTest::SetUp();
    RunState().interactiveWaitCount.store(0);
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
    types_ = new TypeTable;
    SetCurrentTypeTable(types_);
  }
  void TearDown() override {
    RecordingDocumentsTest::TearDown();
    RunState().interactiveWaitCount.store(0);
    SetCurrentTypeTable(nullptr);
    delete types_;
    CloseMessageFile();
  }
  // What END does to memory: the watches end, then permanent memory goes
  // (the type table with it).
  void SweepMemoryAsEndDoes() {
    ForgetWatchedArrays();
    SetCurrentTypeTable(nullptr);
    types_ = nullptr;
    MemFreePermAll(0);
  }

  // A permanent REAL array of the kind (its storage mode), named, holding
  // the values in storage order.
  static MATRIX* MatrixWindowArray(int kind, const char* name, int rows, int columns,
                                   const std::vector<double>& values) {
    MATRIX* m = MATRIX::Create(kPoolPermanent);
    m->Init(typeid_::kReal, kind);
    m->SetName(name);
    auto* data = static_cast<double*>(m->Dimension(rows, columns));
    std::memcpy(data, values.data(), values.size() * sizeof(double));
    return m;
  }
  static MATRIX* IntegerTarget(const std::vector<std::int32_t>& values) {
    MATRIX* m = MATRIX::Create(kPoolPermanent);
    m->Init(typeid_::kInteger, storagemode::kVector);
    m->SetName("V");
    auto* data = static_cast<std::int32_t*>(m->Dimension(static_cast<std::int32_t>(values.size()), 1));
    if (!values.empty()) std::memcpy(data, values.data(), values.size() * sizeof(std::int32_t));
    return m;
  }
  // The request MED makes for the array (no labels, no caption).
  static MatrixWindowRequest RequestFor(MATRIX* m, int kind, int pickStyle = matrixwindow::kDisplay,
                                        MATRIX* target = nullptr) {
    MatrixWindowRequest r = MatrixWindowRequestFor(*m, kind, matrixwindow::kDefaultCellFormat);
    r.pickStyle = pickStyle;
    r.editable = pickStyle == matrixwindow::kDisplay;
    r.waits = pickStyle != matrixwindow::kDisplay;
    r.arrays = std::make_shared<WatchedMatrixArrays>(m, target, r.waits);
    return r;
  }
  MatrixSpread* Open(const MatrixWindowRequest& request) {
    MatrixSpread* d = OpenMatrixWindow(*app_, request);
    system_.Dispatch(false);
    system_.Resize(d->GetFrameWindow(), 600, 400);
    system_.Dispatch(false);
    system_.PaintPending(d->GetFrameWindow());
    return d;
  }
  // The windows open (a closed one is gone: its pointer is not read).
  int OpenWindows() {
    int n = 0;
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument()) ++n;
    return n;
  }
  platform::RecordingEditBoxes& Boxes() { return system_.EditControls(); }
  // Types the text into cell (row, column) and presses Enter.
  void TypeInto(MatrixSpread* d, int row, int column, const std::string& text) {
    d->SetCurrentCell(row, column, 0);
    system_.PaintPending(d->GetFrameWindow());
    d->BeginEditCell(row, column, 1);
    Boxes().Type(d->Editor() ? static_cast<CellEditBox*>(d->Editor())->Box() : platform::kNoWindow, text);
    Boxes().PressKey(static_cast<CellEditBox*>(d->Editor())->Box(), platform::kVkReturn);
  }
  TypeTable* types_ = nullptr;
  bool Enabled(int id) {
    const auto& disabled = system_.Get(app_->Frame()).disabled;
    const auto it = disabled.find(id);
    return it == disabled.end() || !it->second;
  }
  static double At(const MATRIX* m, int index) { return static_cast<const double*>(m->Data())[index]; }
  static std::int32_t IntAt(const MATRIX* m, int index) { return static_cast<const std::int32_t*>(m->Data())[index]; }
};

TEST_F(MatrixWindowTest, ASymmetricArrayShowsBlankUpperCellsAndAnEditOfCell31ChangesElement3) {
  // Lower triangle by rows: (1,1)=1, (2,1)=2, (2,2)=3, (3,1)=4, (3,2)=5, (3,3)=6.
  MATRIX* s = MatrixWindowArray(matrixwindow::kSymmetric, "S", 3, 3, {1, 2, 3, 4, 5, 6});
  MatrixSpread* d = Open(RequestFor(s, matrixwindow::kSymmetric));
  int rows = 0, columns = 0;
  d->GetTableSize(&rows, &columns);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 3);
  std::string text;
  CellInfo info;
  for (auto [row, column] : {std::pair{0, 1}, {0, 2}, {1, 2}}) {
    EXPECT_EQ(d->GetCellText(row, column, text, &info), kCellBlankTitle) << row << "," << column;
    EXPECT_EQ(text, "");
  }
  EXPECT_EQ(d->GetCellText(2, 0, text, &info), kCellText);
  EXPECT_EQ(text, "     4.0000000");

  TypeInto(d, 2, 0, "-12.25");
  EXPECT_EQ(d->Values()[3], -12.25) << "cell (3,1) is element 3 of the copy";
  EXPECT_EQ(At(s, 3), 4) << "the array waits for Save";
  EXPECT_TRUE(d->IsModified());

  // The close question's Yes writes the copy back.
  system_.ScriptAnswer(BoxAnswer::kYes);
  d->Close();
  EXPECT_EQ(OpenWindows(), 0);
  EXPECT_EQ(At(s, 3), -12.25);
  EXPECT_EQ(At(s, 0), 1);
  EXPECT_EQ(At(s, 5), 6);
}

TEST_F(MatrixWindowTest, ABadNumberIsRefusedWithItsAlertAndMissingTextsAndUndoWork) {
  testsupport::AlertCapture alerts;
  MATRIX* r = MatrixWindowArray(matrixwindow::kRectangular, "R", 2, 2, {1, 2, 3, 4});
  MatrixSpread* d = Open(RequestFor(r, matrixwindow::kRectangular));
  TypeInto(d, 1, 0, "abc");
  ASSERT_EQ(alerts.Texts().size(), 1u);
  EXPECT_EQ(alerts.Texts()[0], "Bad number");
  EXPECT_EQ(d->Values()[1], 2) << "nothing stored";
  EXPECT_FALSE(d->IsModified());
  EXPECT_EQ(Boxes().Get(static_cast<CellEditBox*>(d->Editor())->Box()).text, "abc") << "the text stays";

  // An exponent is no plain number; a point alone is a missing value.
  Boxes().PressKey(static_cast<CellEditBox*>(d->Editor())->Box(), platform::kVkEscape);
  TypeInto(d, 1, 0, "1e3");
  EXPECT_EQ(alerts.Texts().size(), 2u);
  Boxes().PressKey(static_cast<CellEditBox*>(d->Editor())->Box(), platform::kVkEscape);
  TypeInto(d, 1, 1, ".");
  EXPECT_TRUE(IsNA(d->Values()[3]));
  TypeInto(d, 0, 1, " 7.5 ");
  EXPECT_EQ(d->Values()[2], 7.5);

  // Undo goes back an edit at a time, Redo forward.
  std::string label;
  ASSERT_EQ(d->GetUndoLabel(label), 1);
  EXPECT_EQ(label, "Edit");
  d->Undo();
  EXPECT_EQ(d->Values()[2], 3);
  d->Undo();
  EXPECT_EQ(d->Values()[3], 4);
  d->Redo();
  EXPECT_TRUE(IsNA(d->Values()[3]));

  // The Missing Value button makes the current cell missing, as an edit.
  d->SetCurrentCell(0, 0, 0);
  d->DoToolbarCommand(MatrixSpread::kButtonMissing);
  EXPECT_TRUE(IsNA(d->Values()[0]));
  d->Undo();
  EXPECT_EQ(d->Values()[0], 1);
  EXPECT_TRUE(d->IsModified()) << "any change of the history marks the window";
  system_.ScriptAnswer(BoxAnswer::kNo);
  d->Close();
  EXPECT_EQ(At(r, 0), 1);
}

TEST_F(MatrixWindowTest, AReadOnlyWindowEditsNothing) {
  MATRIX* r = MatrixWindowArray(matrixwindow::kRectangular, "R", 2, 2, {1, 2, 3, 4});
  MatrixWindowRequest request = RequestFor(r, matrixwindow::kRectangular);
  request.editable = false;
  MatrixSpread* d = Open(request);
  EXPECT_EQ(d->Editor(), nullptr);
  EXPECT_EQ(d->IsReadOnly(), 1);
  d->SetCurrentCell(0, 0, 0);
  d->DoToolbarCommand(MatrixSpread::kButtonMissing);
  EXPECT_EQ(d->Values()[0], 1);
  EXPECT_FALSE(d->IsModified());
}

TEST_F(MatrixWindowTest, APictureWithTwoDecimalsGivesCellsWithTwoDecimals) {
  // The format MED gives the window for PIC="*.##": the picture's
  // decimals on the format chosen for the values.
  MATRIX* v = MatrixWindowArray(matrixwindow::kVector, "V", 3, 1, {3.14159, -2.5, 1234.5678});
  const MatrixWindowRequest request =
      MatrixWindowRequestFor(*v, matrixwindow::kVector, MatrixPictureFormat("*.##"));
  MatrixSpread* d = Open(request);
  std::string text;
  CellInfo info;
  const char* expected[] = {"3.14", "-2.50", "1234.57"};
  for (int row = 0; row < 3; ++row) {
    ASSERT_EQ(d->GetCellText(row, 0, text, &info), kCellText);
    const std::size_t first = text.find_first_not_of(' ');
    EXPECT_EQ(text.substr(first == std::string::npos ? 0 : first), expected[row]) << request.cellFormat;
  }
  // A malformed picture gives the default format; no picture keeps the
  // decimals of the default.
  EXPECT_EQ(MatrixPictureFormat("#.#.#x"), matrixwindow::kDefaultCellFormat);
  MatrixSpread* plain = Open(RequestFor(v, matrixwindow::kVector));
  plain->GetCellText(0, 0, text, &info);
  EXPECT_EQ(text.substr(text.find_first_not_of(' ')), "3.1415900") << request.cellFormat;
}

TEST_F(MatrixWindowTest, TheCloseQuestionNoKeepsTheArrayYesWritesItCancelKeepsTheWindow) {
  MATRIX* r = MatrixWindowArray(matrixwindow::kRectangular, "R", 2, 1, {1, 2});
  MatrixSpread* d = Open(RequestFor(r, matrixwindow::kRectangular));
  TypeInto(d, 0, 0, "10");
  ASSERT_TRUE(d->IsModified());

  system_.ScriptAnswer(BoxAnswer::kCancel);
  d->Close();
  EXPECT_EQ(OpenWindows(), 1) << "Cancel keeps the window";
  EXPECT_EQ(At(r, 0), 1);

  system_.ScriptAnswer(BoxAnswer::kNo);
  d->Close();
  EXPECT_EQ(OpenWindows(), 0);
  EXPECT_EQ(At(r, 0), 1) << "No keeps the array";

  MatrixSpread* again = Open(RequestFor(r, matrixwindow::kRectangular));
  TypeInto(again, 1, 0, "20");
  system_.ScriptAnswer(BoxAnswer::kYes);
  again->Close();
  EXPECT_EQ(OpenWindows(), 0);
  EXPECT_EQ(At(r, 1), 20) << "Yes writes it";

  // Unedited, the window closes without a question.
  MatrixSpread* plain = Open(RequestFor(r, matrixwindow::kRectangular));
  plain->Close();
  EXPECT_EQ(OpenWindows(), 0);
}

// A value typed into a cell and not yet entered is an edit too: the
// title-bar button asks about it, Yes writes it and Cancel keeps it typed.
TEST_F(MatrixWindowTest, AValueTypedButNotEnteredIsAskedAboutOnClose) {
  MATRIX* r = MatrixWindowArray(matrixwindow::kRectangular, "R", 2, 1, {1, 2});
  MatrixSpread* d = Open(RequestFor(r, matrixwindow::kRectangular));
  d->SetCurrentCell(1, 0, 0);
  system_.PaintPending(d->GetFrameWindow());
  d->BeginEditCell(1, 0, 1);
  const platform::WindowId box = static_cast<CellEditBox*>(d->Editor())->Box();
  Boxes().Type(box, "7.5");
  ASSERT_FALSE(d->IsModified());
  const std::size_t asked = system_.Boxes().size();

  system_.ScriptAnswer(BoxAnswer::kCancel);
  system_.Inject(d->GetFrameWindow(), {platform::EventKind::kClose});
  ASSERT_EQ(system_.Boxes().size(), asked + 1);
  EXPECT_EQ(system_.Boxes().back().text, "R\nSave Changes Before Close?");
  EXPECT_EQ(OpenWindows(), 1);
  EXPECT_EQ(At(r, 1), 2);

  system_.ScriptAnswer(BoxAnswer::kYes);
  system_.Inject(d->GetFrameWindow(), {platform::EventKind::kClose});
  EXPECT_EQ(OpenWindows(), 0);
  EXPECT_EQ(At(r, 1), 7.5);
}

TEST_F(MatrixWindowTest, PicksAreWrittenAsThePickingWindowClosesBeforeItsWaitEnds) {
  MATRIX* r = MatrixWindowArray(matrixwindow::kRectangular, "R", 5, 6, std::vector<double>(30, 1.0));
  struct Case {
    int style;
    std::vector<std::int32_t> initial;
    std::vector<std::pair<SelectCell, SelectCell>> picked;  // rectangles selected, 0-based corners
    std::vector<std::int32_t> expected;
  };
  const Case cases[] = {
      // A rectangle from (2,3) to (4,5) in one-cell mode: its first cell.
      {matrixwindow::kOneCell, {}, {{{1, 2}, {3, 4}}}, {2, 3}},
      // Initial picks preselect (7 lies outside the table: row 3 picks
      // nothing and keeps its value).
      {matrixwindow::kOnePerRow, {2, 3, 7, 1, 6}, {}, {2, 3, 7, 1, 6}},
      {matrixwindow::kOnePerColumn, {}, {{{4, 0}, {4, 0}}, {{0, 5}, {0, 5}}}, {5, 0, 0, 0, 0, 1}},
      {matrixwindow::kRows, {}, {{{3, 0}, {3, 0}}, {{1, 0}, {1, 0}}}, {2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    MATRIX* v = IntegerTarget(c.initial);
    MatrixWindowRequest request = RequestFor(r, matrixwindow::kRectangular, c.style, v);
    request.initialPicks = c.initial;
    MatrixSpread* d = Open(request);
    EXPECT_EQ(RunState().interactiveWaitCount.load(), 1) << "a picking window holds the program";
    auto* choice = dynamic_cast<ESelectCells*>(d);
    ASSERT_NE(choice, nullptr);
    for (const auto& [a, b] : c.picked) choice->SelectRange(a, b, 1);
    d->Close();
    EXPECT_EQ(RunState().interactiveWaitCount.load(), 0);
    std::vector<std::int32_t> got;
    for (int i = 0; i < v->ElementCount(); ++i) got.push_back(IntAt(v, i));
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(MatrixWindowTest, EndWithAWindowOpenLeavesNothingToWriteAndTheCloseSaysTheArrayIsGone) {
  testsupport::AlertCapture alerts;
  MATRIX* r = MatrixWindowArray(matrixwindow::kRectangular, "R", 2, 2, {1, 2, 3, 4});
  MatrixSpread* d = Open(RequestFor(r, matrixwindow::kRectangular));
  TypeInto(d, 0, 0, "5");
  SweepMemoryAsEndDoes();
  system_.ScriptAnswer(BoxAnswer::kYes);
  d->Close();
  EXPECT_EQ(OpenWindows(), 0);
  ASSERT_EQ(alerts.Texts().size(), 1u);
  EXPECT_EQ(alerts.Texts()[0].rfind("1947 The array R is gone", 0), 0u) << alerts.Texts()[0];
}

TEST_F(MatrixWindowTest, AReleasedArrayIsGoneToo) {
  testsupport::AlertCapture alerts;
  MATRIX* r = MatrixWindowArray(matrixwindow::kRectangular, "R", 2, 2, {1, 2, 3, 4});
  MatrixSpread* d = Open(RequestFor(r, matrixwindow::kRectangular));
  TypeInto(d, 0, 0, "5");
  r->ReleaseData();
  system_.ScriptAnswer(BoxAnswer::kYes);
  d->Close();
  EXPECT_EQ(r->Data(), nullptr) << "nothing was dimensioned or written";
  EXPECT_EQ(alerts.Texts().size(), 1u);
}

TEST_F(MatrixWindowTest, LabelsTitlesAndTheCaption) {
  MATRIX* r = MatrixWindowArray(matrixwindow::kRectangular, "R", 2, 3, {1, 2, 3, 4, 5, 6});
  MatrixWindowRequest request = RequestFor(r, matrixwindow::kRectangular);
  request.caption = "first line\nsecond";
  request.captionLines = 2;
  request.columnLabels = {"alpha", "b", std::string(45, 'x')};
  request.rowLabels = {"one"};  // too few: numbers stay
  MatrixSpread* d = Open(request);
  std::string text;
  int alignment = 0;
  d->GetColumnTitle(2, text, &alignment);
  EXPECT_EQ(text, std::string(39, 'x'));
  EXPECT_EQ(d->ColumnWidthInCharacters(), 39);
  d->GetRowTitle(1, text, &alignment);
  EXPECT_EQ(text, "2");
  EXPECT_EQ(d->RowTitleWidthInCharacters(), MatrixSpread::kRowTitleWidth);
  EXPECT_EQ(d->GetCaptionLineCount(), 2);
  d->GetCaptionLine(1, text);
  EXPECT_EQ(text, "second");
}

TEST_F(MatrixWindowTest, MenusFollowTheWindowKindAndItsSelection) {
  MATRIX* r = MatrixWindowArray(matrixwindow::kRectangular, "R", 3, 2, {1, 2, 3, 4, 5, 6});
  MatrixSpread* d = Open(RequestFor(r, matrixwindow::kRectangular));
  d->UpdateDocumentMenus();
  for (int id : {command::kPrint, command::kSaveAs, command::kExport}) EXPECT_TRUE(Enabled(id)) << id;
  for (int id : {command::kSave, command::kMerge, command::kPaste, command::kCut, command::kDelete, command::kFind,
                 command::kReplace, command::kCopy, command::kCopySpecial})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_EQ(system_.Get(app_->Frame()).itemText.at(command::kCopySpecial), "Copy to TeX");
  d->SelectAll();
  d->UpdateDocumentMenus();
  EXPECT_TRUE(Enabled(command::kCopy));
  EXPECT_TRUE(Enabled(command::kCopySpecial));
  // The largest value of the selection becomes the current cell.
  d->DoToolbarCommand(MatrixSpread::kButtonLargest);
  EXPECT_EQ(d->CurrentRow(), 2);
  EXPECT_EQ(d->CurrentColumn(), 1);
  d->DoToolbarCommand(MatrixSpread::kButtonSmallest);
  EXPECT_EQ(d->CurrentRow(), 0);
  EXPECT_EQ(d->CurrentColumn(), 0);

  // Picking one cell: Select All picks nothing and stays greyed, so does
  // Copy.
  MATRIX* v = IntegerTarget({});
  MatrixSpread* picker = Open(RequestFor(r, matrixwindow::kRectangular, matrixwindow::kOneCell, v));
  picker->SelectAll();
  picker->UpdateDocumentMenus();
  EXPECT_FALSE(Enabled(command::kSelectAll));
  EXPECT_FALSE(Enabled(command::kCopy));
  picker->Close();
  EXPECT_EQ(IntAt(v, 0), 0) << "nothing was picked";
}

// The keys of a window just opened act as its menu items would, with no
// menu opened before: Ctrl+A selects every cell of a display window (and
// of a row-picking window), Ctrl+C then copies them, and Export asks
// "Selection Only?"; a scattered picking window greys Select All, so its
// key runs nothing.
TEST_F(MatrixWindowTest, KeysOfAFreshWindowActAsItsMenuItemsAndSelectAllSelects) {
  MATRIX* r = MatrixWindowArray(matrixwindow::kRectangular, "R", 3, 2, {1, 2, 3, 4, 5, 6});
  MatrixSpread* d = Open(RequestFor(r, matrixwindow::kRectangular));
  const platform::WindowId frame = app_->Frame();
  ASSERT_TRUE(system_.PressKey(frame, "Ctrl+A"));
  auto* rect = dynamic_cast<ERectSelect*>(d);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->Current(), (CellRect{0, 0, 2, 1}));
  EXPECT_TRUE(Enabled(command::kSelectAll));
  ASSERT_TRUE(system_.PressKey(frame, "Ctrl+C"));
  std::string text;
  ASSERT_TRUE(system_.SystemClipboard().Get("Csv", text));
  EXPECT_EQ(testsupport::RunPython("import csv, sys\nprint(len(list(csv.reader(sys.stdin))))\n", text), "4\n")
      << text;
  const testsupport::TempDir dir;
  const std::string path = dir.path() + "/selected.txt";
  // Comma Separated, the type the next Save dialog of the run preselects.
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {path}, 0});
  system_.ScriptAnswer(BoxAnswer::kYes);
  EXPECT_EQ(d->Export(), 1);
  ASSERT_FALSE(system_.Boxes().empty());
  EXPECT_EQ(system_.Boxes().back().text, "Selection Only?");

  // Shift with an arrow pressed in the edit line extends the selection
  // from the current cell.
  d->SetCurrentCell(0, 0, ETable::kMoveByUser);
  const platform::WindowId box = static_cast<CellEditBox*>(d->Editor())->Box();
  Boxes().PressKey(box, platform::kVkDown, platform::kMkShift);
  EXPECT_EQ(rect->Current(), (CellRect{0, 0, 1, 0}));

  MATRIX* rows = IntegerTarget({});
  MatrixSpread* rowPicker = Open(RequestFor(r, matrixwindow::kRectangular, matrixwindow::kRows, rows));
  ASSERT_TRUE(system_.PressKey(frame, "Ctrl+A"));
  rowPicker->Close();
  ASSERT_EQ(rows->Rows(), 3);
  EXPECT_EQ(IntAt(rows, 2), 3);

  MATRIX* cell = IntegerTarget({});
  MatrixSpread* picker = Open(RequestFor(r, matrixwindow::kRectangular, matrixwindow::kOneCell, cell));
  EXPECT_FALSE(system_.PressKey(frame, "Ctrl+A"));
  EXPECT_FALSE(Enabled(command::kSelectAll));
  picker->Close();
}

// A click on a cell shows its text selected: what is typed then replaces
// it, and Enter stores it; Escape after typing brings the stored text
// back.
TEST_F(MatrixWindowTest, TypingAfterAClickOnACellReplacesItsTextAndEnterStoresIt) {
  MATRIX* r = MatrixWindowArray(matrixwindow::kRectangular, "R", 3, 2, {1, 2, 3, 4, 5, 6});
  MatrixSpread* d = Open(RequestFor(r, matrixwindow::kRectangular));
  const platform::WindowId window = d->GetFrameWindow();
  d->SetCurrentCell(1, 1, ETable::kMoveByUser);
  const platform::WindowId box = static_cast<CellEditBox*>(d->Editor())->Box();
  EXPECT_EQ(Boxes().EditText(box), d->FormatValue(5)) << "the clicked cell is shown";
  for (char c : std::string("7.5")) system_.Inject(window, {platform::EventKind::kChar, c});
  EXPECT_EQ(Boxes().EditText(box), "7.5");
  Boxes().PressKey(box, platform::kVkReturn);
  EXPECT_EQ(d->Values()[4], 7.5);
  EXPECT_TRUE(d->IsModified());

  d->SetCurrentCell(0, 0, ETable::kMoveByUser);
  for (char c : std::string("9")) system_.Inject(window, {platform::EventKind::kChar, c});
  Boxes().PressKey(box, platform::kVkEscape);
  EXPECT_EQ(Boxes().EditText(box), d->FormatValue(1));
  EXPECT_EQ(d->Values()[0], 1.0);
  system_.ScriptAnswer(BoxAnswer::kNo);
  d->Close();
}

// Copy puts the selected rectangle on the clipboard with the column
// titles, a missing value as NA and a blank (upper symmetric) cell empty;
// Python's csv module reads it back.
TEST_F(MatrixWindowTest, CopyPutsTheSelectedRectangleWithItsTitles) {
  MATRIX* s = MatrixWindowArray(matrixwindow::kSymmetric, "S", 3, 3, {1, 2.5, NAValue, 4, 5, 6});
  MatrixWindowRequest request = RequestFor(s, matrixwindow::kSymmetric);
  request.columnLabels = {"a", "b", "c"};
  MatrixSpread* d = Open(request);
  auto* rect = dynamic_cast<ESelectCells*>(d);
  ASSERT_NE(rect, nullptr);
  d->BeginChange();
  rect->SelectRange({1, 0}, {2, 1}, 1);
  d->RefreshSelection();
  d->Copy();
  std::string text;
  ASSERT_TRUE(system_.SystemClipboard().Get("Csv", text));
  const std::string rows = testsupport::RunPython(
      "import csv, sys\nfor row in csv.reader(sys.stdin): print(repr([x.strip() for x in row]))\n", text);
  EXPECT_EQ(rows, "['a', 'b']\n['2.5000000', 'NA']\n['4.0000000', '5.0000000']\n") << text;
}

}  // namespace
