// Table documents on the recording window system: painting only what meets
// the update rectangle, spans, the current cell under the keys with the
// Enter direction, automatic scrolling with the button held beyond the
// cells, edits that the table refuses, the Done button, the context menu
// and the copy to the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "gui/framework/command_ids.h"
#include "gui/export/export_document.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "language/interpreter/run_state.h"
#include "platform/key_codes.h"
#include "platform/recording_window_system.h"
#include "tests/gui/recording_app_test.h"
#include "tests/gui/table/grid_document.h"
#include "tests/support/alert_capture.h"

namespace {

using platform::RecordingWindowSystem;

// A table document that is also an export document, as the window kinds
// with tables are: two rows by two columns of text cells.
class ExportingGridDocument : public GridDocument, public EExportDocument {
 public:
  // EWindow and EDocument are virtual bases shared by both parents, so this most derived class has
  // to construct them; GridDocument's own initializers for them do not run here.
  ExportingGridDocument(WindowHost& host, int* saves)
      : EWindow(host), EDocument(host), GridDocument(host, 2, 2, saves), EExportDocument(host) {}
  int GetExportRowCount(int) override { return 2; }
  int GetExportColumnCount(int) override { return 2; }
  int IsRowExported(int, int row) override { return row < 2 ? 1 : 0; }
  int IsColumnExported(int, int column) override { return column < 2 ? 1 : 0; }
  void GetExportColumnHeader(int column, std::string& text, ExportCellInfo&) override {
    text = column == 0 ? "First" : "Second";
  }
  // Indexes count from 0 and the text from 1, so the last cell (1, 1) reads "cell22". The kind is
  // set to text and the number is left untouched.
  void GetExportCell(int row, int column, std::string& text, double*, int* kind, ExportCellInfo&) override {
    text = "cell" + std::to_string(row + 1) + std::to_string(column + 1);
    *kind = kExportText;
  }
};

class TableDocumentTest : public RecordingDocumentsTest {
 protected:
  // Opens a grid ready for a test. The order matters: the window is activated and its pending
  // messages run before it gets its size, and the first paint is taken here so that later paints
  // hold only what the test itself invalidates. Cells asked for on the way stay in the document's
  // record until a test clears it.
  GridDocument* Open(int rows, int columns, int width = 400, int height = 300) {
    auto* d = new GridDocument(*app_, rows, columns, &saves_);
    d->Activate();
    system_.Dispatch(false);
    system_.Resize(d->GetFrameWindow(), width, height);
    system_.PaintPending(d->GetFrameWindow());
    return d;
  }
  // Calls the document directly, without the window system's queue. The held keys are set on each
  // call, so a plain call also drops those of the call before.
  int Key(GridDocument* d, int key, int held = 0) {
    d->SetHeldKeys(held);
    return d->OnKey(EEventZone::kKeyDownMessage, key, 1);
  }
  // Keeps the drawing order and drops fills, lines and empty texts, so a test can search for what
  // a reader would see.
  static std::vector<std::string> TableTexts(const std::vector<RecordedDrawing>& drawings) {
    std::vector<std::string> out;
    for (const RecordedDrawing& d : drawings)
      if (d.kind == RecordedDrawing::kText && !d.text.empty()) out.push_back(d.text);
    return out;
  }
  // The zone rectangle of a visible cell, from the column widths.
  static ZoneRect TableCellZone(GridDocument* d, int row, int column) {
    const ZoneRect& v = d->CellView();
    // The sum starts at the first scrolled-in column, so the result holds only for cells at or
    // after both scroll positions. Unscrolled, column 2 starts 50 + 70 = 120 pixels right of the
    // view's left edge.
    int left = v.left;
    for (int c = d->HViewScroll::Position(); c < column; ++c) left += d->GetColumnWidth(c);
    const int top = v.top + (row - d->VViewScroll::Position()) * d->GetRowHeight();
    return {top, left, top + d->GetRowHeight(), left + d->GetColumnWidth(column)};
  }

  // Each opened document gets this counter's address, and its Save adds one.
  int saves_ = 0;
};

TEST_F(TableDocumentTest, APaintOfAMillionRowsAsksOnlyForTheCellsMeetingTheUpdateRectangle) {
  GridDocument* d = Open(1000000, 10);
  const platform::WindowId w = d->GetFrameWindow();
  const int h = d->GetRowHeight();
  ASSERT_GT(h, 0);
  const ZoneRect& v = d->CellView();
  // The first paint asks for the visible cells only: rows that show, and
  // the columns whose left edge lies inside the view (50+70+90+50+70 < 400).
  std::set<std::pair<int, int>> visible;
  // A row counts once its top lies inside the view, so a cut-off bottom row is included. In the
  // inner loop x grows by the width of column c before c moves on; column 6 would start at 420,
  // beyond the 400 pixel window.
  for (int row = 0; row * h < v.bottom - v.top; ++row)
    for (int c = 0, x = v.left; c < 10 && x < v.right; x += d->GetColumnWidth(c), ++c) visible.insert({row, c});
  // The record was never cleared, so equality also shows that opening the document asked for no
  // cell outside the view.
  EXPECT_EQ(d->asked, visible);
  EXPECT_EQ(system_.Get(w).bars[1].maximum, 999999);

  // Far down, an update of parts of two rows and two columns asks for
  // those four cells.
  d->VViewScroll::ScrollTo(700000);
  // Takes the repaint caused by the jump, so that its cells do not mix with those of the small
  // update below.
  system_.PaintPending(w);
  d->asked.clear();
  const ZoneRect a = TableCellZone(d, 700003, 1), b = TableCellZone(d, 700004, 2);
  // One pixel inside the outer edges, so the rectangle meets both rows and both columns but
  // touches no neighbour.
  d->InvalidateZoneRect(a.top + 1, a.left + 1, b.bottom - 1, b.right - 1);
  system_.PaintPending(w);
  EXPECT_EQ(d->asked, (std::set<std::pair<int, int>>{{700003, 1}, {700003, 2}, {700004, 1}, {700004, 2}}));
}

TEST_F(TableDocumentTest, AThreeRowScrollPaintsTheUncoveredStripOnly) {
  GridDocument* d = Open(1000000, 10);
  const platform::WindowId w = d->GetFrameWindow();
  const int h = d->GetRowHeight();
  const ZoneRect& v = d->CellView();
  d->VViewScroll::ScrollTo(500000);
  system_.PaintPending(w);
  // Both records are emptied after the jump to row 500000 was painted, leaving just the three-row
  // move to judge.
  d->asked.clear();
  system_.ClearCalls();
  d->VViewScroll::ScrollTo(500003);
  system_.PaintPending(w);
  // With nothing asked for, the loop below would pass without checking anything.
  ASSERT_FALSE(d->asked.empty());
  // The pixels moved up by three rows; only rows meeting the bottom strip
  // of three row heights are asked for.
  const int viewHeight = v.bottom - v.top;
  // Division rounds down, so a row that only partly reaches into the strip counts. With rows of 20
  // in a view of 250, the strip starts at 190, which is in row 9 of the view, and the last pixel,
  // 249, is in row 12.
  const int firstStripRow = 500003 + (viewHeight - 3 * h) / h;
  const int lastRow = 500003 + (viewHeight - 1) / h;
  for (const auto& [row, column] : d->asked) {
    EXPECT_GE(row, firstStripRow);
    EXPECT_LE(row, lastRow);
  }
  bool scrolled = false;
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  for (const std::string& call : system_.Calls()) scrolled = scrolled || call.rfind("Scroll ", 0) == 0;
  EXPECT_TRUE(scrolled) << "a short move scrolls the pixels";
}

TEST_F(TableDocumentTest, ASpanToTheViewEdgeFillsTheRowAndItsCoveredCellsAreNotDrawn) {
  GridDocument* d = Open(20, 10, 600, 300);
  d->spanRow = 2;
  d->spanColumn = 1;
  const platform::WindowId w = d->GetFrameWindow();
  // The grid was already painted without the span, and setting the fields repaints nothing by
  // itself.
  d->InvalidateAll();
  const std::vector<RecordedDrawing> drawings = system_.PaintPending(w);
  const std::vector<std::string> texts = TableTexts(drawings);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "3.1"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "span"), texts.end());
  // The texts count from 1: "3.2" is the span's own cell, which reads "span" instead, and "3.3" to
  // "3.10" are the cells it covers.
  for (int c = 2; c <= 10; ++c)
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "3." + std::to_string(c)), texts.end()) << c;
  // The span cell's background runs from column 1 to the right edge.
  const ZoneRect cell = TableCellZone(d, 2, 1);
  const ClientRect client = d->ZoneRectToClient(cell);
  const ClientRect edge = d->ZoneRectToClient(d->CellView());
  // Drawings are recorded in client coordinates, hence the conversions above. The fill must start
  // at the span cell's top left corner and end at the view's right edge; its bottom is not
  // compared.
  const bool filled = std::any_of(drawings.begin(), drawings.end(), [&](const RecordedDrawing& r) {
    return r.kind == RecordedDrawing::kFillRectangle && r.points[0].x == client.left && r.points[0].y == client.top &&
           r.points[1].x == edge.right;
  });
  EXPECT_TRUE(filled);
  // Repainting only a covered cell draws the span from its own cell.
  d->asked.clear();
  // Cell (2, 4) answers kCellCovered and gives no text, so "span" can appear only if the table
  // goes back to cell (2, 1), left of the update rectangle.
  const ZoneRect covered = TableCellZone(d, 2, 4);
  d->InvalidateZoneRect(covered.top, covered.left, covered.bottom, covered.right);
  const std::vector<std::string> again = TableTexts(system_.PaintPending(w));
  EXPECT_NE(std::find(again.begin(), again.end(), "span"), again.end());
}

TEST_F(TableDocumentTest, EnterFollowsTheEnterDirectionHomeAndEndTakeColumnsWhenItGoesRight) {
  GridDocument* d = Open(50, 30);
  d->SetCurrentCell(4, 3, 0);
  struct Case {
    int direction, key, row, column;
  };
  // Row and column are the expected cell after the key, and each case starts where the one before
  // ended, so their order matters. Going right, Home and End change the column, 0 and 29; going
  // down, they change the row, 0 and 49, and keep column 29. Space moves nothing yet is still
  // reported as handled.
  const Case cases[] = {
      {ETable::kEnterStays, platform::kVkReturn, 4, 3}, {ETable::kEnterDown, platform::kVkReturn, 5, 3},
      {ETable::kEnterRight, platform::kVkReturn, 5, 4}, {ETable::kEnterRight, platform::kVkHome, 5, 0},
      {ETable::kEnterRight, platform::kVkEnd, 5, 29},   {ETable::kEnterDown, platform::kVkHome, 0, 29},
      {ETable::kEnterDown, platform::kVkEnd, 49, 29},   {ETable::kEnterStays, platform::kVkSpace, 49, 29},
  };
  for (const Case& c : cases) {
    d->SetEnterDirection(c.direction);
    EXPECT_EQ(Key(d, c.key), 1);
    EXPECT_EQ(d->CurrentRow(), c.row) << c.direction << " " << c.key;
    EXPECT_EQ(d->CurrentColumn(), c.column) << c.direction << " " << c.key;
  }
}

TEST_F(TableDocumentTest, RightFromTheLastFullyVisibleColumnMakesTheNewOneLastVisibleEndJumps) {
  GridDocument* d = Open(50, 300, 600, 300);
  // For example, in a view 590 wide columns 0 to 7 take 540, so the last is 7. Columns 0 to 8 need
  // 630 but 1 to 8 only 580, so moving right makes the position 1, and the sum from column 0 is
  // 630, too wide.
  const int last = d->LastFullyVisibleColumn(0);
  d->SetCurrentCell(0, last, 0);
  EXPECT_EQ(d->HViewScroll::Position(), 0);
  EXPECT_EQ(Key(d, platform::kVkRight), 1);
  EXPECT_EQ(d->CurrentColumn(), last + 1);
  const int position = d->HViewScroll::Position();
  EXPECT_GT(position, 0);
  EXPECT_EQ(d->LastFullyVisibleColumn(position), last + 1);
  // The columns from position on fit, one more to the left would not.
  int64_t width = 0;
  for (int c = position - 1; c <= last + 1; ++c) width += d->GetColumnWidth(c);
  EXPECT_GT(width, d->CellView().right - d->CellView().left);

  // End (Enter going right) goes straight to the last column: the view
  // starts at its last start and shows it.
  d->SetEnterDirection(ETable::kEnterRight);
  EXPECT_EQ(Key(d, platform::kVkEnd), 1);
  EXPECT_EQ(d->CurrentColumn(), 299);
  EXPECT_EQ(d->HViewScroll::Position(), d->HViewScroll::LastStart());
  EXPECT_EQ(d->LastFullyVisibleColumn(d->HViewScroll::Position()), 299);
}

TEST_F(TableDocumentTest, AHeldButtonBelowTheCellsMovesTheCurrentRowWhileTheViewCanScroll) {
  GridDocument* d = Open(40, 5);
  const ZoneRect& v = d->CellView();
  // Taken before any scrolling; later only its left edge is used, which keeps the pointer within
  // column 1 while it is below the view.
  const ZoneRect cell = TableCellZone(d, 2, 1);
  EXPECT_EQ(d->OnMouse(platform::kMouseDown, platform::kMkLButton, cell.left + 2, cell.top + 2), 1);
  EXPECT_EQ(d->CurrentRow(), 2);
  EXPECT_EQ(d->CurrentColumn(), 1);
  const int page = d->VViewScroll::PageSize();
  // Ticks below the view: one row a tick, the view scrolling with it, up
  // to the last row.
  for (int tick = 0; tick < 60; ++tick) d->OnMouse(platform::kMouseMove, platform::kMkLButton, cell.left + 2, v.bottom + 5);
  // Sixty ticks are more than the 37 moves from row 2 to row 39, so the view must have reached its
  // end.
  EXPECT_EQ(d->VViewScroll::Position(), d->VViewScroll::LastStart());
  // Only a lower bound, the last row of the final page: the row moves while the view can scroll
  // and need not be exactly 39.
  EXPECT_GE(d->CurrentRow(), d->VViewScroll::LastStart() + page - 1);
  EXPECT_EQ(d->CurrentColumn(), 1);
  // Beyond two sides at once nothing moves.
  const int row = d->CurrentRow();
  d->OnMouse(platform::kMouseMove, platform::kMkLButton, v.left - 5, v.top - 5);
  EXPECT_EQ(d->CurrentRow(), row);
}

TEST_F(TableDocumentTest, ARefusedEditKeepsTheCellEscapeRevertsAndTheMoveThenSucceeds) {
  GridDocument* d = Open(20, 5);
  ScriptedCellEditor editor;
  d->AttachEditor(&editor);
  d->SetCurrentCell(1, 1, 0);
  // An open edit is needed for all that follows, so the test stops here without one.
  ASSERT_EQ(d->EditOpen(), 1);
  EXPECT_EQ(editor.Text(), "2.2");

  // Type also marks the text as modified, and "bad" is the one text GridDocument refuses.
  editor.Type("bad");
  // The key counts as handled even though the move is refused.
  EXPECT_EQ(Key(d, platform::kVkDown), 1);
  EXPECT_EQ(d->CurrentRow(), 1) << "the refused text keeps the cell";
  EXPECT_EQ(editor.Text(), "bad");
  EXPECT_EQ(editor.selections, 1) << "selected, so typing replaces it";
  EXPECT_TRUE(d->texts.empty());

  EXPECT_EQ(Key(d, platform::kVkEscape), 1);
  EXPECT_EQ(editor.Text(), "2.2");
  EXPECT_EQ(editor.IsModified(), 0);
  // Escape cleared the modified mark, so this move leaves cell (1, 1) without storing anything.
  EXPECT_EQ(Key(d, platform::kVkDown), 1);
  EXPECT_EQ(d->CurrentRow(), 2);
  EXPECT_TRUE(d->texts.empty());

  // An accepted text is stored in the cell it was typed in.
  editor.Type("7.5");
  EXPECT_EQ(Key(d, platform::kVkRight), 1);
  EXPECT_EQ(d->CurrentColumn(), 2);
  // The text is filed under the edited cell, so this entry shows that storing came before the
  // editor moved on to column 2.
  EXPECT_EQ(d->texts[std::make_pair(2, 1)], "7.5");
  EXPECT_EQ(editor.Text(), "3.3");
  // The editor is a local that ends with this test while the document lives on, so it must be
  // detached first.
  d->AttachEditor(nullptr);
}

TEST_F(TableDocumentTest, ToolbarButton99SavesAndClosesOtherButtonsDoNothingAndReportHandled) {
  GridDocument* d = Open(5, 5);
  EXPECT_EQ(d->DoToolbarCommand(3), 1);
  EXPECT_EQ(saves_, 0);
  EXPECT_TRUE(app_->Documents().IsRegistered(d));
  // Called directly, the command saves and closes at once, with no Dispatch in between. Afterwards
  // the pointer is only handed to the registry, and the test no longer reaches into the document.
  EXPECT_EQ(d->DoToolbarCommand(ETableEditDocument::kDoneButton), 1);
  EXPECT_EQ(saves_, 1);
  EXPECT_FALSE(app_->Documents().IsRegistered(d));
}

TEST_F(TableDocumentTest, TheContextMenuOffersCopyTexSelectAllAndExport) {
  GridDocument* d = Open(5, 5);
  // The choice has to be scripted before the menu is shown, since the call below does not wait for
  // a user.
  system_.ScriptPopup(command::kSelectAll);
  EXPECT_EQ(d->ShowContextMenu(20, 30), 1);
  const std::vector<platform::MenuEntry>& menu = system_.LastPopup();
  // A different size would let the loop run past the five expected entries.
  ASSERT_EQ(menu.size(), 5u);
  const std::pair<std::string, int> expected[] = {
      {"Copy", command::kCopy}, {"Copy->TeX", command::kCopySpecial}, {"Select All", command::kSelectAll},
      {"", 0}, {"Export", command::kExport}};
  for (std::size_t i = 0; i < menu.size(); ++i) {
    EXPECT_EQ(menu[i].caption, expected[i].first);
    EXPECT_EQ(menu[i].id, expected[i].second);
  }
  EXPECT_EQ(menu[3].kind, platform::MenuEntry::kSeparator);
}

TEST_F(TableDocumentTest, CopyTexChosenFromTheContextMenuReachesTheExportDocument) {
  // Open makes a plain GridDocument, which has no export part, so its steps are repeated here for
  // the combined class.
  auto* d = new ExportingGridDocument(*app_, &saves_);
  d->Activate();
  system_.Dispatch(false);
  system_.Resize(d->GetFrameWindow(), 300, 200);
  system_.PaintPending(d->GetFrameWindow());
  system_.ScriptPopup(command::kCopySpecial);
  EXPECT_EQ(d->ShowContextMenu(20, 30), 1);
  // Runs what the menu choice left pending before the clipboard is read.
  system_.Dispatch(false);
  std::string text;
  ASSERT_TRUE(system_.SystemClipboard().Get(platform::kTextFormat, text));
  // The table's opening and its last cell are enough to show that a whole TeX table arrived,
  // without fixing its layout.
  EXPECT_NE(text.find("\\begin{tabular}"), std::string::npos) << text;
  EXPECT_NE(text.find("cell22"), std::string::npos) << text;
}

TEST_F(TableDocumentTest, CopyPutsTabSeparatedLinesOrShowsTheBusyAlert) {
  GridDocument* d = Open(4, 3);
  // A text with a blank shows that only tabs separate the cells.
  d->texts[{1, 2}] = "x y";
  // Both row numbers are inclusive: rows 0 to 2 give three lines, and the fourth row stays out.
  EXPECT_EQ(d->CopyToClipboard(0, 2), 1);
  std::string text;
  ASSERT_TRUE(system_.SystemClipboard().Get(platform::kTextFormat, text));
  EXPECT_EQ(text, "1.1\t1.2\t1.3\n2.1\t2.2\tx y\n3.1\t3.2\t3.3\n");

  // Created after the successful copy, so the single alert expected below belongs to the busy one.
  testsupport::AlertCapture alerts;
  system_.SystemClipboard().SetBusy(true);
  // A shorter range than before, so a copy that went through anyway would leave one line instead
  // of three.
  EXPECT_EQ(d->CopyToClipboard(0, 0), 0);
  system_.SystemClipboard().SetBusy(false);
  ASSERT_EQ(alerts.Texts().size(), 1u);
  EXPECT_EQ(alerts.Texts()[0], "ClipBoard is opened by the other application!");
  ASSERT_TRUE(system_.SystemClipboard().Get(platform::kTextFormat, text));
  EXPECT_EQ(text, "1.1\t1.2\t1.3\n2.1\t2.2\tx y\n3.1\t3.2\t3.3\n") << "the clipboard is left alone";
}

}  // namespace
