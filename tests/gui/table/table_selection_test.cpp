// The table selections under keys and mouse, on a grid in a window of its
// own as a dialog's control would hold it, and the column scroller's
// cached sums against a walk over the widths.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gui/framework/elist.h"
#include "gui/table/table_linear_select.h"
#include "gui/table/table_rect_select.h"
#include "gui/table/table_scattered_select.h"
#include "platform/key_codes.h"
#include "platform/recording_window_system.h"

namespace {

using platform::RecordingWindowSystem;

// What the three grids share: 30 rows of 8 columns of 60 pixels, cells
// "row.column", and a count of the owner's selection-changed notices.
#define SELECTION_GRID_BODY                                                               \
  int GetTableSize(int* rows, int* columns) override {                                   \
    *rows = 30;                                                                           \
    *columns = 8;                                                                         \
    return 1;                                                                             \
  }                                                                                       \
  int GetColumnWidth(int) override { return 60; }                                         \
  int GetCellText(int row, int column, std::string& text, CellInfo* info) override {      \
    text = std::to_string(row + 1) + "." + std::to_string(column + 1);                    \
    info->selected = 0;                                                                   \
    info->spanEnd = CellInfo::kOwnColumn;                                                 \
    return kCellText;                                                                     \
  }                                                                                       \
  void MarkSelectionChanged() override { ++changes; }                                     \
  void OnCellActivate(int row, int column) override { activated.push_back({row, column}); } \
  int changes = 0;                                                                        \
  std::vector<SelectCell> activated;

class RectGrid : public ETableRectSelect {
 public:
  SELECTION_GRID_BODY
};

class ScatteredGrid : public ETableScatteredSelect {
 public:
  ScatteredGrid() : EScatteredSelect(kAnyCells), ETableScatteredSelect(kAnyCells) { ResizeMask(30, 8); }
  SELECTION_GRID_BODY
};

class LinearGrid : public ETableLinearSelect {
 public:
  explicit LinearGrid(EList* rows) : ETableLinearSelect(rows) {}
  SELECTION_GRID_BODY
};

#undef SELECTION_GRID_BODY

class TableSelectionTest : public testing::Test {
 protected:
  void Place(ETable& table) {
    if (!window_) {
      const platform::WindowId frame = system_.CreateFrame("Tables", nullptr);
      window_ = system_.CreateDocumentWindow(frame, nullptr);
    }
    const WindowRef ref{&system_, window_};
    table.SetWindows(ref, ref);
    table.SetDisplayWindow(ref);
    table.HViewScroll::SetHorzBarWindow(ref);
    table.VViewScroll::SetVertBarWindow(ref);
    table.SetTableRect(0, 0, 300, 400);
  }
  int Press(ETable& table, int key, int held = 0) {
    table.SetHeldKeys(held);
    return table.OnKey(EEventZone::kKeyDownMessage, key, 1);
  }
  // A click on a visible cell.
  void Click(ETable& table, int row, int column, int keys = 0) {
    const ZoneRect& v = table.CellView();
    const int x = v.left + (column - table.HViewScroll::Position()) * 60 + 5;
    const int y = v.top + (row - table.VViewScroll::Position()) * table.GetRowHeight() + 2;
    table.OnMouse(platform::kMouseDown, keys | platform::kMkLButton, x, y);
    table.OnMouse(platform::kMouseUp, keys, x, y);
  }
  static std::string SelectedRows(EList& list) {
    std::string s;
    for (int i = 0; i < list.Count(); ++i) s += list.IsSelected(i) ? '1' : '0';
    return s;
  }

  RecordingWindowSystem system_;
  platform::WindowId window_ = 0;
};

TEST_F(TableSelectionTest, EscapeInARowSelectionTableEmptiesItAndTellsTheOwnerOnce) {
  EList rows(30);
  rows.Resize(30, 0);
  LinearGrid grid(&rows);
  grid.SetOptions(EDragDrop::kSelectOnClick);
  Place(grid);
  Click(grid, 2, 3);
  Press(grid, platform::kVkDown);
  Press(grid, platform::kVkDown);
  Press(grid, platform::kVkSpace);
  EXPECT_EQ(SelectedRows(rows).substr(0, 6), "001010");
  const int before = grid.changes;
  EXPECT_EQ(Press(grid, platform::kVkEscape), 1);
  EXPECT_EQ(rows.SelectedCount(), 0);
  EXPECT_EQ(grid.changes, before + 1);
  EXPECT_EQ(grid.DragModeNow(), EMultipleChoice::kNoExtension);
  // Already empty: nobody is told again.
  EXPECT_EQ(Press(grid, platform::kVkEscape), 1);
  EXPECT_EQ(grid.changes, before + 1);

  // A fixed selection stays.
  Press(grid, platform::kVkSpace);
  grid.SetSelectionFixed(1);
  Press(grid, platform::kVkEscape);
  EXPECT_EQ(rows.SelectedCount(), 1);
}

TEST_F(TableSelectionTest, EnterActivatesTheCurrentCellOnlyWhenTheTableAllowsActivation) {
  EList rows(30);
  rows.Resize(30, 0);
  LinearGrid grid(&rows);
  grid.SetOptions(EDragDrop::kSelectOnClick);
  Place(grid);
  grid.SetCurrentCell(4, 2, 0);
  grid.SetEnterDirection(ETable::kEnterDown);
  Press(grid, platform::kVkReturn);
  EXPECT_TRUE(grid.activated.empty());
  EXPECT_EQ(grid.CurrentRow(), 5) << "without activation Enter moves";
  grid.SetOptions(EDragDrop::kSelectOnClick | EDragDrop::kActivation);
  Press(grid, platform::kVkReturn);
  ASSERT_EQ(grid.activated.size(), 1u);
  EXPECT_EQ(grid.activated[0], (SelectCell{5, 2}));
  EXPECT_EQ(grid.CurrentRow(), 5);
}

TEST_F(TableSelectionTest, ShiftExtendsTheRectangleAndEnterThatStaysLeavesItAlone) {
  RectGrid grid;
  grid.SetOptions(EDragDrop::kSelectOnClick);
  Place(grid);
  Click(grid, 1, 1);
  Press(grid, platform::kVkDown, platform::kMkShift);
  Press(grid, platform::kVkRight, platform::kMkShift);
  EXPECT_EQ(grid.Current(), (CellRect{1, 1, 2, 2}));
  EXPECT_EQ(grid.IsCellSelected(2, 2), ERectSelect::kNewlySelected);
  grid.SetEnterDirection(ETable::kEnterStays);
  EXPECT_EQ(Press(grid, platform::kVkReturn, platform::kMkShift), 1);
  EXPECT_EQ(grid.Current(), (CellRect{1, 1, 2, 2}));
  EXPECT_EQ(grid.CurrentRow(), 2);
  EXPECT_EQ(grid.CurrentColumn(), 2);
  // Shift+click back on the first cell shrinks the rectangle to it.
  Click(grid, 1, 1, platform::kMkShift);
  EXPECT_EQ(grid.Current(), (CellRect{1, 1, 1, 1}));
}

TEST_F(TableSelectionTest, SpaceTogglesTheCurrentScatteredCellAndKeepsTheOthers) {
  ScatteredGrid grid;
  grid.SetOptions(EDragDrop::kSelectOnClick);
  Place(grid);
  Click(grid, 3, 2);
  Press(grid, platform::kVkRight);
  Press(grid, platform::kVkRight);
  EXPECT_EQ(Press(grid, platform::kVkSpace), 1);
  EXPECT_EQ(grid.IsSelected({3, 2}), 1);
  EXPECT_EQ(grid.IsSelected({3, 4}), 1);
  EXPECT_EQ(grid.IsSelected({3, 3}), 0);
  Press(grid, platform::kVkSpace);
  EXPECT_EQ(grid.IsSelected({3, 4}), 0);
  EXPECT_EQ(grid.IsSelected({3, 2}), 1);
}

// A column scroller over widths drawn from a fixed seed.
class WidthsScroller : public HTableScroll {
 public:
  explicit WidthsScroller(std::vector<int> widths) : widths_(std::move(widths)) {
    SetEnd(static_cast<int>(widths_.size()) - 1);
  }
  int GetColumnWidth(int column) override { return widths_[column]; }
  const std::vector<int>& Widths() const { return widths_; }

 private:
  std::vector<int> widths_;
};

TEST(TableScrollerSums, PagesAndDistancesAgreeWithAWalkOverTheWidths) {
  std::mt19937 random(20261214);
  std::uniform_int_distribution<int> width(0, 140);
  std::vector<int> widths(400);
  for (int& w : widths) w = width(random);
  widths[7] = 900;  // wider than the view
  WidthsScroller scroller(widths);
  scroller.SetViewRect(0, 0, 300, 500);
  for (int position = 0; position <= 400; ++position) {
    // Walks: the columns that fit one view width from position, and before it.
    int forward = 0;
    std::int64_t sum = 0;
    while (position + forward < 400 && sum + widths[position + forward] <= 500) sum += widths[position + forward++];
    int back = 0;
    sum = 0;
    while (position - back - 1 >= 0 && sum + widths[position - back - 1] <= 500) sum += widths[position - back++ - 1];
    EXPECT_EQ(scroller.PageForward(position), std::max(1, forward)) << position;
    EXPECT_EQ(scroller.PageBack(position), std::max(1, back)) << position;
    std::int64_t before = 0;
    for (int c = 0; c < position; ++c) before += widths[c];
    EXPECT_EQ(scroller.UnitsToPixels(position), before);
    EXPECT_EQ(scroller.DistanceInPixels(position, 37), -scroller.DistanceInPixels(37, position));
  }
  EXPECT_EQ(scroller.DistanceInPixels(10, 13), widths[10] + widths[11] + widths[12]);
}

TEST(TableScrollerSums, AHundredThousandColumnsReachPixelOffsetsBeyondTheIntRangeUnharmed) {
  // 10^5 columns of 30000 pixels: 3 * 10^9 pixels in all.
  WidthsScroller scroller(std::vector<int>(100000, 30000));
  scroller.SetViewRect(0, 0, 300, 60000);
  EXPECT_EQ(scroller.ColumnOffset(99999), std::int64_t{99999} * 30000);
  EXPECT_EQ(scroller.ColumnAtOffset(std::int64_t{99999} * 30000 + 5), 99999);
  EXPECT_EQ(scroller.PageForward(99990), 2);
  EXPECT_EQ(scroller.DistanceInPixels(0, 99999), std::numeric_limits<int>::max()) << "clamped: a long jump";
}

TEST(TableScrollerSums, RowDistancesThroughAHundredMillionRowsDoNotWrap) {
  VTableScroll rows;
  rows.SetPixelsPerUnit(40);
  rows.SetViewRect(0, 0, 400, 300);
  // 10^8 rows of 40 pixels lie 4 * 10^9 pixels apart: beyond an int, so
  // the move is a long jump (a repaint), not a short scroll the wrong way.
  EXPECT_EQ(rows.DistanceInPixels(0, 100000000), std::numeric_limits<int>::max());
  EXPECT_EQ(rows.DistanceInPixels(100000000, 0), -std::numeric_limits<int>::max());
  EXPECT_EQ(rows.DistanceInPixels(5, 8), 120);
}

}  // namespace
