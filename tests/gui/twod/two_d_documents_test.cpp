// Two-dimensional and hybrid table documents on the recording window
// system: the value and extreme-value searches, the flags of the
// constructor, the header lines and the grid below them, the menus, and
// the row selection of a hybrid document with its keys, its items opened
// and its selected rows copied.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "language/interpreter/run_state.h"
#include "platform/key_codes.h"
#include "platform/recording_window_system.h"
#include "tests/gui/recording_app_test.h"
#include "tests/gui/twod/matrix_documents.h"
#include "tests/support/alert_capture.h"

namespace {

using platform::RecordingWindowSystem;

class TwoDDocumentTest : public RecordingDocumentsTest {
 protected:
  // Brings a new document to the state the tests start from: active, with pending messages
  // dispatched, at a fixed frame size and painted once. It returns the concrete type, so a test
  // can reach members such as notices and opened.
  template <class Document>
  Document* Show(Document* d) {
    d->Activate();
    system_.Dispatch(false);
    system_.Resize(d->GetFrameWindow(), 500, 300);
    system_.PaintPending(d->GetFrameWindow());
    return d;
  }
  // The matrix of the searches: a missing value first, then 2.001, then
  // 2.0000000000001 (row 1, column 2) before an exact 2 (row 2, column 0);
  // the last row is short, so its last cells hold no number.
  MatrixDocument* OpenMatrix(int documentFlags = ETwoDDisplayDocument::kCellsReadOnly) {
    // Two values occur twice, 9.25 at (1, 0) and (2, 1) and -7.5 at (0, 2) and (2, 2), so the
    // searches can show which of two equal cells wins.
    return Show(new MatrixDocument(
        *app_, {{NAValue, 2.001, -7.5}, {9.25, 3.0, 2.0000000000001}, {2.0, 9.25, -7.5}, {1.0}}, 3, documentFlags,
        0));
  }
  NamedRowsDocument* OpenRows() {
    return Show(new NamedRowsDocument(*app_, {{"alpha", 1.5}, {"bravo", 2.5}, {"charlie", 3.5}, {"delta", 4.5}}));
  }
  static int Key(ETable* d, int key) { return d->OnKey(EEventZone::kKeyDownMessage, key, 1); }
  // A click on a row's first cell, with the modifier keys given.
  static void ClickRow(ETable* d, int row, int keys = 0, int action = platform::kMouseDown) {
    const ZoneRect& v = d->CellView();
    // The scroll position is subtracted because the mouse works in window coordinates: with the
    // view scrolled to row 2, row 3 starts one row height below the top. The 5 and 3 keep the
    // point inside the cell, off its borders.
    const int x = v.left + 5, y = v.top + (row - d->VViewScroll::Position()) * d->GetRowHeight() + 3;
    d->OnMouse(action, keys | platform::kMkLButton, x, y);
    // The release no longer carries the left-button flag, as the button is up by then. A
    // double-click action sends no release.
    if (action == platform::kMouseDown) d->OnMouse(platform::kMouseUp, keys, x, y);
  }
  bool Enabled(int id) {
    // An id without an entry counts as enabled; only an entry set to true means disabled.
    const auto& disabled = system_.Get(app_->Frame()).disabled;
    const auto it = disabled.find(id);
    return it == disabled.end() || !it->second;
  }

};

TEST_F(TwoDDocumentTest, FindTakesTheFirstCellWithinTwelveDigitsAndSkipsMissingCells) {
  testsupport::AlertCapture alerts;
  MatrixDocument* d = OpenMatrix();
  struct Case {
    double value;
    int row, column;  // -1: "Not found", the current cell stays
  };
  const Case cases[] = {
      {2.0, 1, 2},             // 2.0000000000001 lies within |2| x 1e-12, before the exact 2
      {2.001, 0, 1},           // not 2 nor 2.0000000000001
      {2.0001, -1, -1},        // nothing within 2.0001 x 1e-12
      {-7.5, 0, 2},            // the first of two equal cells
      {9.25 + 1e-10, -1, -1},  // 1e-10 is farther than 9.25 x 1e-12
      {1.0, 3, 0},             // the short row's one number
  };
  // Starts below the first expected hit, (1, 2), so finding it shows that the search begins at the
  // top of the grid and not at the current cell.
  d->SetCurrentCell(2, 1, 0);
  for (const Case& c : cases) {
    alerts.Texts().clear();
    // Each case continues from the cell the one before it left: the failed search for 2.0001 must
    // stay on (0, 1), where 2.001 was found.
    const int previousRow = d->CurrentRow(), previousColumn = d->CurrentColumn();
    EXPECT_EQ(d->FindValue(c.value), c.row >= 0 ? 1 : 0) << c.value;
    EXPECT_EQ(d->CurrentRow(), c.row >= 0 ? c.row : previousRow) << c.value;
    EXPECT_EQ(d->CurrentColumn(), c.row >= 0 ? c.column : previousColumn) << c.value;
    EXPECT_EQ(alerts.Texts(), c.row >= 0 ? std::vector<std::string>{} : std::vector<std::string>{"Not found"})
        << c.value;
  }
  // The found cell carries the focus box.
  d->FindValue(3.0);
  EXPECT_TRUE(d->FocusBoxShown());
  // Edit/Find asks for the value; a Cancel moves nothing.
  system_.RecordedDialogs().ScriptModal([](platform::RecordingDialogs& r, platform::WindowId w) {
    // The blanks around the number check that the dialog's text is accepted with surrounding
    // spaces. The script is set before Find because the dialog runs inside that call.
    r.Type(w, 1004, " 2.001 ");
    r.PressEnter(w);
  });
  d->Find();
  // The search for 3.0 had left the current cell at (1, 1), so row 0 can only come from the value
  // typed in the dialog.
  EXPECT_EQ(d->CurrentRow(), 0);
  EXPECT_EQ(d->CurrentColumn(), 1);
  system_.RecordedDialogs().ScriptModal(
      [](platform::RecordingDialogs& r, platform::WindowId w) { r.PressEscape(w); });
  d->Find();
  EXPECT_EQ(d->CurrentRow(), 0);
  EXPECT_EQ(d->CurrentColumn(), 1);
}

TEST_F(TwoDDocumentTest, ADocumentWithoutNumbersFindsNothingAndSaysNotFound) {
  testsupport::AlertCapture alerts;
  TextGridDocument* d = Show(new TextGridDocument(*app_));
  // Starts as a real number, so the check for a missing value shows that the base class writes the
  // output even when it answers no number.
  double value = 1;
  EXPECT_EQ(d->GetCellValue(0, 0, &value), ETwoDDisplayDocument::kCellNoNumber);
  EXPECT_TRUE(IsNA(value));
  d->SetCurrentCell(1, 1, 0);
  // Zero is the telling value here: a cell without a number must not pass for one holding 0.
  EXPECT_EQ(d->FindValue(0.0), 0);
  EXPECT_EQ(alerts.Texts(), std::vector<std::string>{"Not found"});
  // The extreme search, without a number, does nothing and says nothing.
  EXPECT_EQ(d->FindExtreme(1), 0);
  // The texts are not cleared after FindValue, so a size of 1 means the extreme search added no
  // alert.
  EXPECT_EQ(alerts.Texts().size(), 1u);
  EXPECT_EQ(d->CurrentRow(), 1);
  EXPECT_EQ(d->CurrentColumn(), 1);
}

TEST_F(TwoDDocumentTest, FindExtremeTakesTheFirstLargestOrSmallestNumber) {
  MatrixDocument* d = OpenMatrix();
  // The argument picks the direction, 1 for the largest and 0 for the smallest. Equal values keep
  // the earlier cell in row order.
  ASSERT_EQ(d->FindExtreme(1), 1);
  EXPECT_EQ(d->CurrentRow(), 1);  // 9.25 at (1, 0) before (2, 1)
  EXPECT_EQ(d->CurrentColumn(), 0);
  ASSERT_EQ(d->FindExtreme(0), 1);
  EXPECT_EQ(d->CurrentRow(), 0);  // -7.5 at (0, 2) before (2, 2); the missing (0, 0) is skipped
  EXPECT_EQ(d->CurrentColumn(), 2);
}

TEST_F(TwoDDocumentTest, TheFlagsSetReadOnlyCellsOptionsHeaderModeAndSelectionOptions) {
  using D = ETwoDDisplayDocument;
  struct Case {
    int documentFlags, tableFlags;
    int busy, options[4], headerMode;
    int selectOnClick, activation, drags, toggle, escapePasses;
  };
  // The second row sets both header-mode flags and expects mode 1 to win. In the third, 16 | 32
  // turns off the toggle, which is on in the other rows, and lets Escape pass. Busy is 1 exactly
  // where the cells are read-only.
  const Case cases[] = {
      {0, 0, 0, {0, 0, 0, 0}, 0, 0, 0, 0, 1, 0},
      {D::kCellsReadOnly | D::kOption2 | D::kHeaderMode1 | D::kHeaderMode2, 7, 1, {0, 1, 0, 0}, 1, 1, 1, 1, 1, 0},
      {D::kOption1 | D::kOption4 | D::kHeaderMode2, 16 | 32, 0, {1, 0, 0, 1}, 2, 0, 0, 0, 0, 1},
      {EHybridDocument::kDocumentFlags, EHybridDocument::kTableFlags, 1, {1, 1, 1, 0}, 0, 1, 1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    MatrixDocument d(*app_, {{1.0}}, 1, c.documentFlags, c.tableFlags);
    EXPECT_EQ(d.Busy(), c.busy) << c.documentFlags;
    // Options are numbered from 1, while the expected array starts at 0.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(d.DocumentOption(n), c.options[n - 1]) << c.documentFlags << " " << n;
    EXPECT_EQ(d.HeaderMode(), c.headerMode) << c.documentFlags;
    EXPECT_EQ(d.SelectOnClick(), c.selectOnClick) << c.tableFlags;
    EXPECT_EQ(d.Activation(), c.activation) << c.tableFlags;
    EXPECT_EQ(d.DragsEnabled(), c.drags) << c.tableFlags;
    EXPECT_EQ(d.Toggle(), c.toggle) << c.tableFlags;
    EXPECT_EQ(d.EscapePasses(), c.escapePasses) << c.tableFlags;
  }
}

TEST_F(TwoDDocumentTest, HeaderLinesAreDrawnAboveTheGridAndAReadOnlyGridHasNoEditLine) {
  MatrixDocument* readOnly = OpenMatrix();
  readOnly->headerLines = {"Matrix A", "3 by 3"};
  // The count is set before Initialize and OnResize so that the layout they produce includes the
  // two lines; the texts alone reserve no height.
  readOnly->SetHeaderLineCount(2);
  readOnly->Initialize();
  readOnly->OnResize();
  const int line = readOnly->LineHeight();
  ASSERT_GT(line, 0);
  EXPECT_EQ(readOnly->GetReservedHeight(), 2 * line);
  EXPECT_EQ(readOnly->GridRectangle().top, readOnly->GetZoneRect().top + 2 * line);

  // Show has already painted the window, so everything is invalidated to have all texts drawn, and
  // recorded, again.
  readOnly->InvalidateAll();
  const std::vector<RecordedDrawing> drawings = system_.PaintPending(readOnly->GetFrameWindow());
  // A text that is never drawn leaves its -1, which makes one of the position checks below fail.
  int headerY[2] = {-1, -1}, cellY = -1;
  for (const RecordedDrawing& r : drawings) {
    if (r.kind != RecordedDrawing::kText) continue;
    if (r.text == "Matrix A") headerY[0] = r.points[0].y;
    if (r.text == "3 by 3") headerY[1] = r.points[0].y;
    // This is how 2.001 at (0, 1) is formatted; it lies in the first row, the one closest to the
    // header lines.
    if (r.text == "2.0010") cellY = r.points[0].y;
  }
  ASSERT_GE(headerY[0], 0);
  EXPECT_EQ(headerY[1] - headerY[0], line) << "one line apart";
  EXPECT_GT(cellY, headerY[1] + line - 1) << "the cells lie below the header lines";

  // Editable cells keep the edit line under the header lines.
  MatrixDocument* editable = OpenMatrix(0);
  editable->SetHeaderLineCount(2);
  editable->Initialize();
  // Four lines in all: two for the header, although no texts were given, and two more that the
  // read-only grid does not reserve.
  EXPECT_EQ(editable->GetReservedHeight(), 2 * line + 2 * editable->LineHeight());
}

TEST_F(TwoDDocumentTest, MenusOfTheDisplayAndTheWiderOnesOfAHybridWithASelection) {
  MatrixDocument* matrix = OpenMatrix();
  matrix->UpdateDocumentMenus();
  for (int id : {command::kPrint, command::kClose, command::kFind}) EXPECT_TRUE(Enabled(id)) << id;
  for (int id : {command::kSave, command::kSaveAs, command::kCut, command::kCopy, command::kCopySpecial,
                 command::kPaste, command::kDelete, command::kSelectAll, command::kFindNext, command::kReplace,
                 command::kViewTimeSeriesGraph, command::kViewDataTable})
    EXPECT_FALSE(Enabled(id)) << id;

  NamedRowsDocument* rows = OpenRows();
  // The menu state is read from the frame, which both documents share, so it has to be updated
  // again after each change of document or selection.
  rows->UpdateDocumentMenus();
  EXPECT_TRUE(Enabled(command::kFind));
  EXPECT_TRUE(Enabled(command::kSelectAll));
  for (int id : {command::kCut, command::kCopy, command::kDelete, command::kCopySpecial, command::kPaste})
    EXPECT_FALSE(Enabled(id)) << id;
  rows->SelectAll();
  EXPECT_EQ(rows->Items().SelectedCount(), 4);
  // Four rows become selected at once, yet the change is announced a single time.
  EXPECT_EQ(rows->notices, 1);
  rows->UpdateDocumentMenus();
  for (int id : {command::kCut, command::kCopy, command::kDelete}) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_FALSE(Enabled(command::kCopySpecial));
}

TEST_F(TwoDDocumentTest, EscapeInAHybridClearsTwoSelectedRowsWithOneNotice) {
  NamedRowsDocument* d = OpenRows();
  ClickRow(d, 1);
  // Control adds row 3 and keeps row 1; a plain click would start a new selection.
  ClickRow(d, 3, platform::kMkControl);
  ASSERT_EQ(d->Items().SelectedCount(), 2);
  EXPECT_EQ(d->Items().IsSelected(1), 1);
  EXPECT_EQ(d->Items().IsSelected(3), 1);
  // The click fell on column 0, so asking about column 1 shows that the selection covers the whole
  // row.
  EXPECT_EQ(d->IsCellSelected(3, 1), EList::kNewlySelected) << "any column of the row";
  // The two clicks have raised notices of their own; from here the count belongs to Escape alone.
  d->notices = 0;
  EXPECT_EQ(Key(d, platform::kVkEscape), 1);
  EXPECT_EQ(d->Items().SelectedCount(), 0);
  EXPECT_EQ(d->notices, 1);
  EXPECT_EQ(d->DragModeNow(), EMultipleChoice::kNoExtension);
  // Nothing left to clear: no further notice.
  Key(d, platform::kVkEscape);
  EXPECT_EQ(d->notices, 1);

  // Where Escape belongs to a surrounding dialog, it is not handled here.
  ClickRow(d, 0);
  // SetOptions replaces the whole set, so the usual table flags are given again beside the new
  // one.
  d->SetOptions(EHybridDocument::kTableFlags | EDragDrop::kEscapePasses);
  EXPECT_EQ(d->DoKeyAction(kKeyEscape), 0);
  EXPECT_EQ(d->Items().SelectedCount(), 1);
}

TEST_F(TwoDDocumentTest, SpaceStartsANewSelectionEnterAndDoubleClicksOpenTheItem) {
  NamedRowsDocument* d = OpenRows();
  ClickRow(d, 0);
  // Shift extends from the row clicked before: rows 0 to 2, three in all.
  ClickRow(d, 2, platform::kMkShift);
  ASSERT_EQ(d->Items().SelectedCount(), 3);
  // Moves the current cell outside the selected rows, so Space has to drop all three and select
  // row 3 alone.
  d->SetCurrentCell(3, 1, 0);
  EXPECT_EQ(Key(d, platform::kVkSpace), 1);
  EXPECT_EQ(d->Items().SelectedCount(), 1);
  EXPECT_EQ(d->Items().IsSelected(3), 1);

  EXPECT_EQ(Key(d, platform::kVkReturn), 1);
  ClickRow(d, 1, 0, platform::kMouseDoubleClick);
  // Enter opens the current cell with its column, (3, 1), while the double click reports the cell
  // under the mouse, (1, 0).
  EXPECT_EQ(d->opened, (std::vector<std::pair<int, int>>{{3, 1}, {1, 0}}));
  EXPECT_EQ(d->EditOpen(), 0) << "read-only: no edit opens";

  // Without activation Enter is passed on, and the item stays closed.
  d->SetOptions(EDragDrop::kSelectOnClick);
  EXPECT_EQ(d->DoKeyAction(kKeyEnter), 0);
  EXPECT_EQ(d->opened.size(), 2u);
}

TEST_F(TwoDDocumentTest, CopyAndExportOfAHybridWriteTheSelectedRowsOnly) {
  NamedRowsDocument* d = OpenRows();
  ClickRow(d, 1);
  ClickRow(d, 3, platform::kMkControl);
  ASSERT_EQ(d->CopyToClipboard(EExportDocument::kCopyFormat), 1);
  std::string text;
  ASSERT_TRUE(system_.SystemClipboard().Get(platform::kTextFormat, text));
  std::istringstream lines(text);
  std::vector<std::string> got;
  for (std::string l; std::getline(lines, l);) {
    // The clipboard text may end its lines with a carriage return and a line feed; getline removes
    // only the latter. Empty lines are skipped, so the count does not depend on a trailing line
    // break.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!l.empty()) got.push_back(l);
  }
  // One header line and the two selected rows; alpha and charlie must not appear.
  ASSERT_EQ(got.size(), 3u) << text;
  EXPECT_EQ(got[0].substr(0, got[0].find('\t')), "Name") << text;
  EXPECT_EQ(got[1].substr(0, got[1].find('\t')), "bravo") << text;
  EXPECT_EQ(got[2].substr(0, got[2].find('\t')), "delta") << text;
  // The value is compared as a number, so the test does not depend on how many decimals are
  // written.
  EXPECT_EQ(std::stod(got[2].substr(got[2].find('\t') + 1)), 4.5) << text;
}

}  // namespace
