// The default members of window parts: the scroll models' unit
// conversions with truncation toward zero, ScrollTo through an overridden
// StorePosition, the page size at the start of the range, and the answers
// of the selection, navigator and drag parts that a kind keeps.
#include <gtest/gtest.h>

#include <string>

#include "gui/framework/drag_drop.h"
#include "gui/framework/event_handler.h"
#include "gui/framework/multiple_choice.h"
#include "gui/framework/view_scroll.h"

namespace {

// A vertical scroller, step 3, 10 pixels per unit.
class Scroller : public virtual EEventHandler, public virtual VViewScroll {
 public:
  Scroller() {
    SetStep(3);
    SetPixelsPerUnit(10);
  }
};

TEST(ScrollMembers, ConversionsTruncateBeforeTheProduct) {
  Scroller s;
  EXPECT_EQ(s.PositionToPixels(7), 20);
  EXPECT_EQ(s.PositionToPixels(-7), -20);
  EXPECT_EQ(s.PixelsToPosition(25), 6);
  EXPECT_EQ(s.DistanceInPixels(9, 3), -20);
  EXPECT_EQ(s.DistanceInPixels(9, 3), s.PositionToPixels(-6));
  EXPECT_EQ(s.UnitsToPixels(4), 40);
}

// DistanceInPixels counts an override of PositionToPixels.
TEST(ScrollMembers, DistanceGoesThroughPositionToPixels) {
  struct Doubled : Scroller {
    int PositionToPixels(int position) override { return 2 * position; }
  } s;
  EXPECT_EQ(s.DistanceInPixels(9, 3), -12);
}

TEST(ScrollMembers, ScrollToStoresThroughAnOverride) {
  struct Stores : EScrollObject {
    void StorePosition(int position) override {
      stored = position;
      EScrollObject::StorePosition(position);
    }
    int stored = -1;
  } s;
  s.SetPageSize(12);
  s.ScrollTo(5);
  EXPECT_EQ(s.stored, 5);
  EXPECT_EQ(s.Position(), 5);
  EXPECT_EQ(s.PageBack(0), 12);
  EXPECT_EQ(s.PageForward(0), 12);
}

TEST(ZoneMembers, MapPointIsTheIdentityAndTheHoldWordIsRead) {
  Scroller s;
  EXPECT_EQ(s.MapPoint(-4, 9), (ZonePoint{-4, 9}));
  s.SetLayoutPending(3);
  EXPECT_EQ(s.GetHoldState(), 3);
}

// A list's parts joined as a scrolling list joins them: the defaults it
// keeps answer 0 or do nothing.
class AllParts : public virtual EEventHandler,
                 public virtual VViewScroll,
                 public virtual ESelectCells,
                 public virtual EDragDrop,
                 public virtual ENavigator,
                 public virtual EMultipleChoice {};

TEST(SelectionDefaults, KeptDefaultsAnswerZeroAndChangeNothing) {
  AllParts p;
  const SelectCell a{4, 7}, b{4, 7};
  SelectCell out{1, 2};
  p.CopyCell(&out, a);
  p.GetAnchorCell(&out);
  EXPECT_EQ(out, (SelectCell{1, 2}));
  EXPECT_EQ(p.CellInRange(a, b, a), 0);
  EXPECT_EQ(p.SameCell(a, b), 0);
  EXPECT_EQ(p.IsSelected(a), 0);
  EXPECT_EQ(p.ToggleCell(a), 0);
  EXPECT_EQ(p.CellKey(a), 4);
  EXPECT_EQ(p.CountSelected(), 0);
  EXPECT_EQ(p.OnNavKey('A', 1), ENavigator::kNavNotForNavigator);
  EXPECT_EQ(p.SeekKeyBuffer(), 0);
  int format = 9;
  std::string buffer;
  const void* item = nullptr;
  EXPECT_EQ(p.BeginDragItems(&format, buffer), 0);
  EXPECT_EQ(p.NextDragItem(&format, buffer, &item), 0);
  EXPECT_EQ(format, 9);
  // A click with the defaults: the gesture runs, nothing is selected.
  p.SelectByKeys(0, 0);
  EXPECT_EQ(p.SelectionNotEmpty(), 0);
  EXPECT_EQ(p.DragModeNow(), EMultipleChoice::kAnchorSet);
}

}  // namespace
