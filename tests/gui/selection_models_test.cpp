// Selection gestures over the rectangle, scattered and item models: what a
// click, Shift+click, Ctrl+click and an extension leave selected, the
// line kinds of the scattered model, and the type-ahead buffer.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui/framework/drag_drop.h"
#include "gui/framework/navigator.h"
#include "gui/framework/rect_select.h"
#include "gui/framework/scattered_select.h"
#include "platform/key_codes.h"

namespace {

using Cells = std::set<std::pair<int, int>>;
constexpr int kShift = platform::kMkShift;
constexpr int kCtrl = platform::kMkControl;
constexpr int kRows = 6, kColumns = 8;

// A table owner: its current cell is where the last gesture went, and it
// counts the changes of the selection's emptiness it is told of.
template <class Model>
class Owner : public Model {
 public:
  // Passes its arguments on to the model: none for the rectangle, the line kind for the scattered
  // one.
  template <class... A>
  explicit Owner(A... a) : Model(a...) {}
  void GetCurrentCorner(SelectCell* out) override { *out = cell_; }
  void GetCorners(SelectCell* first, SelectCell* last) override {
    *first = {0, 0};
    *last = {kRows - 1, kColumns - 1};
  }
  void MarkSelectionChanged() override { ++marks_; }
  // SelectByKeys is given no cell, so cell_ must hold the new position before the call;
  // GetCurrentCorner is where the model can read it.
  void Click(int row, int column, int keys) {
    cell_ = {row, column};
    this->SelectByKeys(keys, 0);
  }
  // Asks IsSelected about each cell of the 6 by 8 table, so the result depends on neither the
  // model's counts nor its iterator. A cell selected outside that table would not show up here.
  Cells Selected() {
    Cells cells;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c)
        if (this->IsSelected({r, c})) cells.insert({r, c});
    return cells;
  }
  SelectCell cell_;
  int marks_ = 0;
};

struct RectOwner : Owner<ERectSelect> {};
struct ScatteredOwner : Owner<EScatteredSelect> {
  // The mask gets its size before the first click, with the same bounds that GetCorners reports
  // and Selected scans.
  explicit ScatteredOwner(int kind) : Owner<EScatteredSelect>(kind) { ResizeMask(kRows, kColumns); }
};

// An item list: one flag per item, a cell is the item index.
class ItemOwner : public virtual ESelectCellsInteger, public virtual EMultipleChoice {
 public:
  // Writes the row alone; the column stays as the caller had it, since an item has none.
  void GetAnchorCell(SelectCell* out) override { out->row = cell_.row; }
  // The row indexes flags_ unchecked, so callers must stay within 0 to kRows - 1.
  int IsSelected(const SelectCell& c) override { return flags_[c.row]; }
  void SelectAllCells(int on) override { flags_.assign(flags_.size(), on); }
  void SelectRange(const SelectCell& a, const SelectCell& b, int on) override {
    // Taking the minimum and maximum lets the span run either way: from 4 to 2 sets items 2, 3 and
    // 4.
    for (int i = std::min(a.row, b.row); i <= std::max(a.row, b.row); ++i) flags_[i] = on;
  }
  // Flips the flag and returns its new state. The exclusive or works as a toggle because the flags
  // hold just 0 or 1.
  int ToggleCell(const SelectCell& c) override { return flags_[c.row] ^= 1; }
  void Click(int row, int column, int keys) {
    // The column is dropped, so one click list serves all three models: (1,1) then (2,3) means
    // items 1 and 2 here.
    cell_ = {row, 0};
    SelectByKeys(keys, 0);
  }
  Cells Selected() {
    Cells cells;
    for (int i = 0; i < kRows; ++i)
      if (flags_[i]) cells.insert({i, 0});
    // Items are reported in column 0, so they compare as the same Cells type as the tables.
    return cells;
  }
  // The parentheses matter: they make kRows zeros, where braces would make a list of two elements,
  // 6 and 0.
  std::vector<int> flags_ = std::vector<int>(kRows, 0);
  SelectCell cell_;
};

struct Click {
  int row, column, keys;
};

// One click sequence with the selection each of the three models must end with; the results differ
// where a model cannot express the gesture.
struct GestureCase {
  const char* name;
  std::vector<Click> clicks;
  Cells rect;       // what the rectangle model leaves
  Cells scattered;  // the scattered model (kind 0)
  Cells items;      // a list (rows only)
};

// Replays the clicks in order on one model. It must start fresh, because a Shift or Ctrl step
// builds on what earlier clicks left.
template <class M>
Cells Apply(M& model, const std::vector<Click>& clicks) {
  for (const Click& c : clicks) model.Click(c.row, c.column, c.keys);
  return model.Selected();
}

TEST(SelectionGestures, TableOfCases) {
  // A Ctrl click also becomes the anchor of the next Shift click. With rows 0 to 4 selected, Ctrl
  // on row 2 and then Shift on row 3 leaves just rows 2 and 3, though the Ctrl step had cleared
  // row 2.
  const std::vector<GestureCase> cases = {
      {"click", {{1, 1, 0}}, {{1, 1}}, {{1, 1}}, {{1, 0}}},
      {"click moves", {{1, 1, 0}, {3, 2, 0}}, {{3, 2}}, {{3, 2}}, {{3, 0}}},
      {"shift extends",
       {{1, 1, 0}, {2, 3, kShift}},
       {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}},
       {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}},
       {{1, 0}, {2, 0}}},
      {"shift two further then back: one cell",
       {{1, 1, 0}, {3, 3, kShift}, {1, 1, kShift}},
       {{1, 1}},
       {{1, 1}},
       {{1, 0}}},
      {"shrinking extension deselects",
       {{0, 0, 0}, {3, 0, kShift}, {1, 0, kShift}},
       {{0, 0}, {1, 0}},
       {{0, 0}, {1, 0}},
       {{0, 0}, {1, 0}}},
      {"extension turning past the anchor",
       {{2, 2, 0}, {4, 2, kShift}, {0, 2, kShift}},
       {{0, 2}, {1, 2}, {2, 2}},
       {{0, 2}, {1, 2}, {2, 2}},
       {{0, 0}, {1, 0}, {2, 0}}},
      {"ctrl adds",
       {{1, 1, 0}, {4, 5, kCtrl}},
       {{4, 5}},
       {{1, 1}, {4, 5}},
       {{1, 0}, {4, 0}}},
      {"ctrl on a selected cell clears it, keeps the rest",
       {{0, 1, 0}, {4, 1, kShift}, {2, 1, kCtrl}},
       // A rectangle cannot hold a hole: clearing its middle leaves it.
       {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}},
       {{0, 1}, {1, 1}, {3, 1}, {4, 1}},
       {{0, 0}, {1, 0}, {3, 0}, {4, 0}}},
      {"shift after ctrl-clear selects again",
       {{0, 1, 0}, {4, 1, kShift}, {2, 1, kCtrl}, {3, 1, kShift}},
       {{2, 1}, {3, 1}},
       {{2, 1}, {3, 1}},
       {{2, 0}, {3, 0}}},
      {"ctrl-clear of a single cell then shift",
       {{2, 2, 0}, {2, 2, kCtrl}, {2, 4, kShift}},
       {{2, 2}, {2, 3}, {2, 4}},
       {{2, 2}, {2, 3}, {2, 4}},
       {{2, 0}}},
      {"ctrl+shift extends keeping the rest",
       {{0, 0, 0}, {3, 3, kCtrl}, {4, 3, kCtrl | kShift}},
       {{3, 3}, {4, 3}},
       {{0, 0}, {3, 3}, {4, 3}},
       {{0, 0}, {3, 0}, {4, 0}}},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // New models for each case, so no selection or anchor carries over from the case before.
    RectOwner rect;
    ScatteredOwner scattered(EScatteredSelect::kAnyCells);
    ItemOwner items;
    EXPECT_EQ(Apply(rect, c.clicks), c.rect);
    EXPECT_EQ(Apply(scattered, c.clicks), c.scattered);
    EXPECT_EQ(Apply(items, c.clicks), c.items);
  }
}

TEST(SelectionGestures, OwnerToldWhenEmptinessChanges) {
  RectOwner rect;
  rect.Click(1, 1, 0);
  EXPECT_EQ(rect.HasSelection(), 1);
  EXPECT_EQ(rect.SelectionNotEmpty(), 1);
  rect.Click(1, 1, kCtrl);  // the only cell cleared: empty again
  EXPECT_EQ(rect.HasSelection(), 0);
  EXPECT_EQ(rect.SelectionNotEmpty(), 0);
  // SelectState still gives 1 with nothing selected, so it cannot stand in for the two emptiness
  // queries above.
  EXPECT_EQ(rect.SelectState(), 1);
}

TEST(RectSelect, CountsChangeStatesAndWalk) {
  RectOwner rect;
  rect.Click(1, 2, 0);
  rect.Click(3, 4, kShift);
  EXPECT_EQ(rect.SelectedRowCount(), 3);
  EXPECT_EQ(rect.SelectedColumnCount(), 3);
  // For the rectangle this is not the number of cells: rows 1 to 3 by columns 2 to 4 hold nine,
  // yet the answer is 3.
  EXPECT_EQ(rect.CountSelected(), 3);
  // The step before left the single cell (1,2): the rest is new.
  EXPECT_EQ(rect.CellChangeState(1, 2), ERectSelect::kUnchanged);
  EXPECT_EQ(rect.CellChangeState(3, 4), ERectSelect::kNewlySelected);
  EXPECT_EQ(rect.CellChangeState(0, 0), ERectSelect::kUnchanged);
  rect.Click(5, 7, 0);
  // The states compare with the step just before. The plain click on (5,7) replaced the rectangle
  // that held (2,3), so that cell counts as newly cleared.
  EXPECT_EQ(rect.CellChangeState(2, 3), ERectSelect::kNewlyCleared);
  EXPECT_EQ(rect.CellChangeState(5, 7), ERectSelect::kNewlySelected);

  rect.Click(1, 2, 0);
  rect.Click(2, 4, kShift);
  std::vector<std::pair<int, int>> walked;
  int r, c;
  // The walk must be reset before it starts. It then goes row by row, and NextCell returns 0 after
  // the last cell.
  rect.ResetIterator();
  while (rect.NextCell(&r, &c)) walked.push_back({r, c});
  EXPECT_EQ(walked, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}}));

  rect.SelectAllCells(1);
  EXPECT_EQ(rect.SelectedRowCount(), kRows);
  EXPECT_EQ(rect.SelectedColumnCount(), kColumns);
  rect.SelectAllCells(0);
  EXPECT_EQ(rect.SelectedRowCount(), 0);
  rect.ResetIterator();
  // With nothing selected the walk ends at its first call.
  EXPECT_EQ(rect.NextCell(&r, &c), 0);
}

// The clearing of a span from the rectangle before the step: a corner the
// span covers moves just past it.
TEST(RectSelect, ClearingASpanMovesTheCoveredCorner) {
  struct Case {
    CellRect before;
    SelectCell a, b;
    CellRect after;
    bool empty;
  };
  // Clearing (0,0) to (1,1) covers the first corner, which moves to 1 + 1 = 2. Clearing (2,2) to
  // (3,3) moves the last corner to 2 - 1 = 1. A span in the middle covers neither corner and
  // changes nothing. For a single cell both corners move and cross, first 3 and last 1, which is
  // the empty form.
  const std::vector<Case> cases = {
      {{0, 0, 3, 3}, {0, 0}, {1, 1}, {2, 2, 3, 3}, false},
      {{0, 0, 3, 3}, {2, 2}, {3, 3}, {0, 0, 1, 1}, false},
      {{0, 0, 3, 3}, {1, 1}, {2, 2}, {0, 0, 3, 3}, false},
      {{2, 2, 2, 2}, {2, 2}, {2, 2}, {3, 3, 1, 1}, true},
  };
  for (const Case& c : cases) {
    RectOwner rect;
    rect.SelectRange({c.before.firstRow, c.before.firstColumn}, {c.before.lastRow, c.before.lastColumn}, 1);
    // Makes the rectangle just selected the one before the step, from which the clearing below is
    // worked out.
    rect.SnapshotSelection();
    rect.SelectRange(c.a, c.b, 0);
    EXPECT_EQ(rect.Current(), c.after);
    EXPECT_EQ(rect.IsEmpty(), c.empty);
  }
}

TEST(ScatteredSelect, LineKinds) {
  // Kind 2: one cell per column, the row stepping down from the span's
  // first until its last.
  ScatteredOwner perColumn(EScatteredSelect::kOnePerColumn);
  perColumn.Click(0, 0, 0);
  perColumn.Click(3, 5, kShift);
  // The row is the column's distance from the start, held at the last row: column 2 gives row 2,
  // columns 4 and 5 stay at row 3.
  EXPECT_EQ(perColumn.Selected(), (Cells{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 4}, {3, 5}}));

  // Kind 1: one cell per row, on a diagonal through the cell reached.
  ScatteredOwner perRow(EScatteredSelect::kOnePerRow);
  perRow.Click(0, 0, 0);
  perRow.Click(5, 3, kShift);
  // Counted back from (5,3), the column falls by one per row and stops at 0: row 3 gives 1, row 2
  // gives 0, row 1 would give -1 and stays 0.
  EXPECT_EQ(perRow.Selected(), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}}));
  ScatteredOwner wide(EScatteredSelect::kOnePerRow);
  wide.Click(0, 0, 0);
  wide.Click(3, 5, kShift);
  // The diagonal is tied to the cell reached, not to the anchor: row 0 lies three rows above
  // (3,5), so its column is 5 - 3 = 2 and (0,0) is not selected.
  EXPECT_EQ(wide.Selected(), (Cells{{0, 2}, {1, 3}, {2, 4}, {3, 5}}));

  // The line kinds never select the whole table.
  const Cells diagonal = perRow.Selected();
  perRow.SelectAllCells(1);
  EXPECT_EQ(perRow.Selected(), diagonal);
  perRow.SelectAllCells(0);
  EXPECT_EQ(perRow.Selected(), diagonal);
  ScatteredOwner any(EScatteredSelect::kAnyCells);
  any.SelectAllCells(1);
  EXPECT_EQ(any.Selected().size(), static_cast<std::size_t>(kRows * kColumns));
  // The model keeps no count.
  EXPECT_EQ(any.CountSelected(), 0);
  EXPECT_EQ(any.HasSelection(), 0);
}

TEST(ScatteredSelect, ChangeStatesAndResize) {
  ScatteredOwner s(EScatteredSelect::kAnyCells);
  s.Click(1, 1, 0);
  s.Click(2, 2, 0);
  EXPECT_EQ(s.CellChangeState(1, 1), EScatteredSelect::kNewlyCleared);
  EXPECT_EQ(s.CellChangeState(2, 2), EScatteredSelect::kNewlySelected);
  EXPECT_EQ(s.CellChangeState(0, 0), EScatteredSelect::kUnchanged);
  // Cells lie column by column: growing the rows clears all.
  s.ResizeMask(kRows + 1, kColumns);
  EXPECT_TRUE(s.Selected().empty());
  // Row kRows exists after the growth and is clear; row -1 lies outside the mask and also answers
  // 0.
  EXPECT_EQ(s.IsSelected({kRows, 0}), 0);
  EXPECT_EQ(s.IsSelected({-1, 0}), 0);
}

TEST(TypeAhead, KeepsThirtyCharactersAndRefusesALeadingSpace) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<int> answers;
    std::string typed;
  };
  const std::string thirtyOne(31, 'x');
  const std::vector<Case> cases = {
      {"leading space refused", " a", {0, 1}, "a"},
      {"inner space kept", "a b", {1, 1, 1}, "a b"},
      {"backspace", "ab\b", {1, 1, 1}, "a"},
      {"backspace on empty", "\b", {1}, ""},
      {"control characters not taken", "\t\r", {0, 0}, ""},
      {"31st ignored but taken", thirtyOne, std::vector<int>(31, 1), std::string(30, 'x')},
      {"above 159 not taken", "\xA0", {0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EKeyBufferNavigator n;
    std::vector<int> answers;
    // Reading the keys as unsigned char keeps \xA0 at 160; through a signed char it would arrive
    // negative and miss the upper limit under test.
    for (unsigned char ch : c.keys) answers.push_back(n.AppendKey(ch));
    // The answer says whether the key was taken, not whether the text changed: backspace on an
    // empty buffer and the 31st character both give 1.
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(n.TypedText(), c.typed);
  }
  EKeyBufferNavigator n;
  n.AppendKey('q');
  n.ResetKeyBuffer();
  EXPECT_EQ(n.TypedText(), "");
  EXPECT_EQ(n.OnNavKey('q', 1), ENavigator::kNavNotForNavigator);
  EXPECT_EQ(n.SeekKeyBuffer(), 0);
}

// A click in a gesture resets the typed text.
TEST(TypeAhead, SelectionStepResetsTheBuffer) {
  struct Typed : ItemOwner {
    void ResetKeyBuffer() override { ++resets; }
    int resets = 0;
  } list;
  list.Click(2, 0, kShift);
  // Asks for at least one reset, leaving open how many times a single step may reset the buffer.
  EXPECT_GE(list.resets, 1);
}

}  // namespace
