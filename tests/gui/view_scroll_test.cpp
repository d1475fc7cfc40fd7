// Scrollers on the recording window system: range, step and last start,
// the scroll-code and key tables, focus movement, and moving the picture
// by scrolling pixels or repainting the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/framework/event_handler.h"
#include "gui/framework/view_scroll.h"
#include "platform/key_codes.h"
#include "platform/recording_window_system.h"

namespace {

using platform::RecordingWindowSystem;
using Strings = std::vector<std::string>;

// A window as documents assemble it: one zone, display and focus box,
// one scroller per direction. Rows are the vertical scroller's units; the
// focus row has a box while it is in the view.
class ScrolledWindow : public virtual EEventHandler, public virtual HViewScroll, public virtual VViewScroll {
 public:
  // Converts the focus from scroller units to client pixels: with 16-pixel rows, position 20 and
  // focus 22 give row 2 and a top edge 32 below the view's. A focus scrolled out of the page has
  // no box, so false is returned and the box is left unwritten.
  bool GetFocusBox(ClientRect* box) override {
    const int row = VViewScroll::Focus() - VViewScroll::Position();
    if (row < 0 || row >= VViewScroll::PageSize()) return false;
    const int top = VViewScroll::ViewRect().top + row * VViewScroll::PixelsPerUnit();
    *box = {0, top, 100, top + VViewScroll::PixelsPerUnit()};
    return true;
  }
};

class ScrollTest : public testing::Test {
 protected:
  void SetUp() override {
    const platform::WindowId frame = system_.CreateFrame("Scroll", nullptr);
    window_ = system_.CreateDocumentWindow(frame, nullptr);
    const WindowRef ref{&system_, window_};
    // One window plays all the roles, so scroll, invalidate and scroll-bar calls are recorded
    // under the same id, the one W() returns.
    w_.SetWindows(ref, ref);
    w_.SetDisplayWindow(ref);
    h().SetHorzBarWindow(ref);
    v().SetVertBarWindow(ref);
    // Units 0 to 99 with ten to a page put the last start at 90, the figure the tests below build
    // on.
    v().SetEnd(99);
    v().SetPageSize(10);
    system_.ClearCalls();
  }
  // Both directions offer the same method names but keep separate state; v() and h() pick one
  // base, which spares the tests a qualified name in each call.
  VViewScroll& v() { return w_; }
  HViewScroll& h() { return w_; }
  std::string W() const { return std::to_string(window_); }
  // Reading empties the record, so each expectation covers just the calls made since the previous
  // read or clear.
  Strings Calls() {
    Strings calls = system_.Calls();
    system_.ClearCalls();
    return calls;
  }
  // 16-pixel rows in a 160-pixel view.
  void UseRows() {
    // Ten rows of 16 pixels fill the view exactly, in agreement with the page size of 10.
    // SetViewRect takes top, left, bottom, right, while the recorded calls print x, y, width,
    // height; this view therefore appears as 0,0,100,160.
    v().SetPixelsPerUnit(16);
    v().SetViewRect(0, 0, 160, 100);
    system_.ClearCalls();
  }

  // Declared ahead of w_ so that it is destroyed after it: w_ has been handed references that
  // point here.
  RecordingWindowSystem system_;
  ScrolledWindow w_;
  platform::WindowId window_ = 0;
};

TEST(ScrollTables, KeysAndCodesMapToTheirActions) {
  // Zero means no action. Tab and ordinary characters map to it, while Return, Escape and Space
  // have actions of their own.
  const std::vector<std::pair<int, int>> keys = {
      {platform::kVkEnd, 8},    {platform::kVkDown, 2},   {platform::kVkNext, 6},   {platform::kVkLeft, 3},
      {platform::kVkRight, 4},  {platform::kVkHome, 7},   {platform::kVkUp, 1},     {platform::kVkPrior, 5},
      {platform::kVkReturn, 11}, {platform::kVkEscape, 12}, {platform::kVkSpace, 13}, {platform::kVkTab, 0},
      {'A', 0},
  };
  for (const auto& [key, action] : keys) EXPECT_EQ(LookupKeyAction(key), action) << key;
  // Indexed by scroll code, so it needs an entry for each code up to kSbEndScroll. Codes 4 and 5
  // share action 5. These numbers are separate from the key actions, where 5 belongs to kVkPrior.
  const int actions[] = {1, 2, 3, 4, 5, 5, 6, 7, 0};
  for (int code = 0; code <= platform::kSbEndScroll; ++code) EXPECT_EQ(LookupScrollAction(code), actions[code]);
  EXPECT_EQ(LookupScrollAction(-1), 0);
}

TEST_F(ScrollTest, RangeBarAndLastStart) {
  // The last start is the position that puts the end on the page's last row: 99 - 10 + 1 = 90.
  // Targets beyond either limit are clamped.
  EXPECT_EQ(v().LastStart(), 90);
  v().ScrollTo(20);
  EXPECT_EQ(Calls().back(), "ScrollBar " + W() + " V 0..99 page 10 pos 20");
  v().ScrollTo(200);
  EXPECT_EQ(v().Position(), 90);
  v().ScrollTo(-5);
  EXPECT_EQ(v().Position(), 0);

  // Positions snap down to a multiple of the step, so 91 lands on 90 and 7 on 6. A last start set
  // explicitly is reachable even off the grid: 95 is clamped to 92 and stays there, although 92 is
  // no multiple of 3.
  v().SetStep(3);
  v().SetLastStart(92);
  const std::vector<std::pair<int, int>> cases = {{95, 92}, {91, 90}, {92, 92}, {7, 6}, {2, 0}};
  for (const auto& [to, lands] : cases) {
    v().ScrollTo(to);
    EXPECT_EQ(v().Position(), lands) << to;
  }
  // The end rounds up to a whole step; the last start follows.
  v().SetEnd(97);
  // Units 0 to 97 are 98, rounded up to 99, hence end 98. The last start is 98 - 10 + 1 = 89,
  // rounded up to the step at 90, which replaces the explicit 92.
  EXPECT_EQ(v().End(), 98);
  EXPECT_EQ(v().LastStart(), 90);
  // Steps now count from 1. Units 1 to 98 are 98 again, so the end grows to 99; the last start 90
  // rounds up to 91, which is 1 plus thirty steps of 3.
  v().SetFirst(1);
  EXPECT_EQ(v().End(), 99);
  EXPECT_EQ(v().LastStart(), 91);
}

TEST_F(ScrollTest, ShortRangeShowsADisabledBarAndStaysAtFirst) {
  // Five units fit in a page of ten, so there is nowhere to scroll and the bar's state equals a
  // default-constructed one.
  v().SetEnd(4);
  EXPECT_EQ(Calls(), Strings{"ScrollBar " + W() + " V disabled"});
  EXPECT_EQ(system_.Get(window_).bars[1], platform::ScrollBarState{}) << "range 0 to 0";
  for (int to : {3, 50, -2}) {
    v().ScrollTo(to);
    EXPECT_EQ(v().Position(), 0);
  }
}

TEST_F(ScrollTest, APageIsAtLeastOneUnit) {
  // A page of 0 counts as 1. Otherwise page down would not move, and the last start would come out
  // as 100, past the end.
  v().SetPageSize(0);
  EXPECT_EQ(v().LastStart(), 99);
  v().OnScrollCode(platform::kSbPageDown, 0);
  EXPECT_EQ(v().Position(), 1);
  v().ScrollTo(1000);
  EXPECT_EQ(v().Position(), 99);
}

TEST_F(ScrollTest, ScrollCodes) {
  struct Case {
    int code, thumb, expect, changed;
  };
  // The cases form one sequence, each starting where the one before it stopped. The result is 1
  // only when the position changed: kSbThumbPosition repeats the 57 that tracking already reached
  // and gives 0, as does a line up at the top.
  const std::vector<Case> cases = {
      {platform::kSbLineDown, 0, 1, 1},  {platform::kSbPageDown, 0, 11, 1},  {platform::kSbLineUp, 0, 10, 1},
      {platform::kSbPageUp, 0, 0, 1},    {platform::kSbThumbTrack, 57, 57, 1}, {platform::kSbThumbPosition, 57, 57, 0},
      {platform::kSbBottom, 0, 90, 1},   {platform::kSbEndScroll, 0, 90, 0},  {platform::kSbTop, 0, 0, 1},
      {platform::kSbLineUp, 0, 0, 0},
  };
  for (const Case& c : cases) {
    system_.ClearCalls();
    EXPECT_EQ(v().OnScrollCode(c.code, c.thumb), c.changed) << c.code;
    EXPECT_EQ(v().Position(), c.expect) << c.code;
    if (c.code == platform::kSbEndScroll) {
      EXPECT_EQ(system_.Calls(), Strings{}) << "end of scrolling changes nothing";
    }
  }
}

TEST_F(ScrollTest, FocusKeys) {
  v().ScrollTo(20);
  // kFocusNoScroll sets the focus without touching the position, leaving it two rows below the top
  // of the page.
  v().SetFocusItem(22, EFocusObject::kFocusNoScroll);
  EXPECT_EQ(v().Position(), 20);
  EXPECT_EQ(v().OnFocusKey(platform::kVkNext, 1), 1);
  EXPECT_EQ(v().Focus(), 32);
  EXPECT_EQ(v().Position(), 30) << "the focus stays the third visible row";
  EXPECT_EQ(w_.FocusRedrawRequest(), EFocusBoxHandler::kRedraw);

  struct Case {
    int key, focus, position;
  };
  // Also a running sequence, from focus 32 and position 30. Keys that hit a limit, such as kVkNext
  // at 99 or kVkUp at 0, still return 1: the key counts as handled even if nothing moved.
  const std::vector<Case> cases = {
      {platform::kVkPrior, 22, 20}, {platform::kVkUp, 21, 20},   {platform::kVkDown, 22, 20},
      {platform::kVkEnd, 99, 90},   {platform::kVkNext, 99, 90}, {platform::kVkHome, 0, 0},
      {platform::kVkUp, 0, 0},      {platform::kVkDown, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(v().OnFocusKey(c.key, 1), 1) << c.key;
    EXPECT_EQ(v().Focus(), c.focus) << c.key;
    EXPECT_EQ(v().Position(), c.position) << c.key;
  }

  system_.ClearCalls();
  // The vertical scroller claims the sideways keys too, without moving or drawing. Return, Escape
  // and Space are refused although the key table gives them actions, so the caller can still use
  // them.
  for (int key : {int{platform::kVkLeft}, int{platform::kVkRight}}) EXPECT_EQ(v().OnFocusKey(key, 1), 1) << "swallowed";
  EXPECT_EQ(v().Focus(), 1);
  EXPECT_EQ(system_.Calls(), Strings{});
  for (int key : {int{platform::kVkReturn}, int{platform::kVkEscape}, int{platform::kVkSpace}, int{'A'}})
    EXPECT_EQ(v().OnFocusKey(key, 1), 0) << key;
  EXPECT_EQ(v().OnFocusKey(platform::kVkDown, 0), 0) << "characters move nothing";
  EXPECT_EQ(v().Focus(), 1);
}

TEST_F(ScrollTest, ShowFocusItemKeepsContext) {
  struct Case {
    int item, how, focus, position;
  };
  // The second number is how many units to keep above the item when the view has to move: 30 with
  // 4 gives position 26. Rows 26 to 35 are then visible, so 33 moves only the focus. For 500 the
  // focus stops at 99 and the position at the last start.
  const std::vector<Case> cases = {
      {50, 1, 50, 49},  // one unit of context above
      {5, 0, 5, 5},     // at the top
      {30, 4, 30, 26},  // four units of context
      {33, 1, 33, 26},  // already visible: nothing moves
      {-7, 1, 0, 0},    // clamped to the range
      {500, 0, 99, 90},
  };
  for (const Case& c : cases) {
    v().SetFocusItem(c.item, c.how);
    EXPECT_EQ(v().Focus(), c.focus) << c.item;
    EXPECT_EQ(v().Position(), c.position) << c.item;
  }
  // The previous focus goes back to 0 along with the focus, so it does not keep naming row 99 of
  // the old range.
  v().SetRange(90, 0);
  EXPECT_EQ(v().Focus(), 0);
  EXPECT_EQ(v().PreviousFocus(), 0);
}

TEST_F(ScrollTest, ShortMovesScrollTheStripLongOnesRepaint) {
  UseRows();
  v().ScrollTo(20);  // 20 rows: a long jump
  EXPECT_EQ(Calls(), (Strings{"Invalidate " + W() + " 0,0,100,160", "ScrollBar " + W() + " V 0..99 page 10 pos 20"}));
  // Painting clears the pending full-view repaint, so the strip from the next scroll can be seen
  // alone.
  system_.PaintPending(window_);
  Calls();

  // Three rows are 48 pixels: the picture moves up by 48 and the uncovered strip starts at 160 -
  // 48 = 112.
  v().ScrollTo(23);
  EXPECT_EQ(Calls(), (Strings{"Scroll " + W() + " 0,0,100,160 0,-48", "Invalidate " + W() + " 0,112,100,48",
                              "ScrollBar " + W() + " V 0..99 page 10 pos 23"}));
  system_.PaintPending(window_);
  EXPECT_EQ(Calls(), Strings{"Paint " + W() + " 0,112,100,48"}) << "only the strip repaints";

  v().ScrollTo(21);
  EXPECT_EQ(Calls().front(), "Scroll " + W() + " 0,0,100,160 0,32");

  v().ScrollTo(33);
  EXPECT_EQ(Calls().front(), "Invalidate " + W() + " 0,0,100,160") << "12 rows is more than the view";
  v().ScrollTo(43);
  EXPECT_EQ(Calls().front(), "Invalidate " + W() + " 0,0,100,160") << "a whole view repaints";
}

TEST_F(ScrollTest, PendingRepaintsMoveWithTheScroll) {
  UseRows();
  const platform::Rect row4{0, 64, 100, 16};
  system_.Invalidate(window_, &row4);  // row 4 waits for its paint
  // The pending rectangle moves up 32 pixels, from 64 to 32. Joined with the strip from 128 to 160
  // it gives a single paint from 32 to 160, 128 high.
  v().ScrollTo(2);
  Calls();
  system_.PaintPending(window_);
  // Row 4 is now drawn at row 2; it is still repainted, with the new strip.
  EXPECT_EQ(Calls(), Strings{"Paint " + W() + " 0,32,100,128"});
}

TEST_F(ScrollTest, DeferredScrollsReachTheWindowTogether) {
  UseRows();
  // Deferral holds back the invalidations alone; pixel scrolls and bar updates still go out at
  // once, and the strips follow when it ends.
  w_.BeginDeferredInvalidation();
  v().ScrollTo(1);
  v().ScrollTo(2);
  EXPECT_EQ(Calls(), (Strings{"Scroll " + W() + " 0,0,100,160 0,-16", "ScrollBar " + W() + " V 0..99 page 10 pos 1",
                              "Scroll " + W() + " 0,0,100,160 0,-16", "ScrollBar " + W() + " V 0..99 page 10 pos 2"}));
  w_.EndDeferredInvalidation();
  EXPECT_EQ(Calls(), (Strings{"Invalidate " + W() + " 0,144,100,16", "Invalidate " + W() + " 0,144,100,16"}));
}

TEST_F(ScrollTest, FocusBoxFollowsTheScroll) {
  UseRows();
  v().SetFocusItem(2, EFocusObject::kFocusNoScroll);
  // With 1 only the current box is invalidated; with 0, after a focus move, the box left behind is
  // invalidated as well as the new one, here rows 2 and 3 at 32 and 48.
  w_.RedrawFocusBox(1);
  EXPECT_EQ(Calls(), Strings{"Invalidate " + W() + " 0,32,100,16"});
  v().FocusDown();
  w_.RedrawFocusBox(0);  // as the window procedure does after a key
  EXPECT_EQ(Calls(), (Strings{"Invalidate " + W() + " 0,32,100,16", "Invalidate " + W() + " 0,48,100,16"}));
}

TEST_F(ScrollTest, HorizontalScrollerMovesAcross) {
  h().SetEnd(49);
  h().SetPageSize(5);
  h().SetPixelsPerUnit(20);
  // The view runs from x 10 to 110, five units of 20. Scrolling by two units moves 40 pixels and
  // uncovers x 70 to 110. UseRows was not called, so the vertical unit is still one pixel and the
  // focus box is 1 high.
  h().SetViewRect(0, 10, 160, 110);
  EXPECT_EQ(h().ViewExtent(), 100);
  system_.ClearCalls();
  h().ScrollTo(2);
  // The focus row's box (in view) is redrawn after the picture moved.
  EXPECT_EQ(Calls(), (Strings{"Scroll " + W() + " 10,0,100,160 -40,0", "Invalidate " + W() + " 70,0,40,160",
                              "Invalidate " + W() + " 0,0,100,1", "ScrollBar " + W() + " H 0..49 page 5 pos 2"}));
  EXPECT_EQ(v().Position(), 0) << "each direction has its own scroller";
}

}  // namespace
