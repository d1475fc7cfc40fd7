// Dragging a list's selected items onto another document window, on the
// recording window system: arming on a selected row, the click an unmoved
// press is, the feedback and cursors over accepting and refusing
// documents, and the drop through the target's notices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/framework/document.h"
#include "gui/framework/drag_drop.h"
#include "gui/framework/drop_target.h"
#include "gui/framework/windowed_application.h"
#include "language/interpreter/run_state.h"
#include "platform/key_codes.h"
#include "platform/recording_window_system.h"

namespace {

using platform::kMouseDown;
using platform::kMouseMove;
using platform::kMouseUp;
constexpr int kSeriesNotice = 1030;

// Source and targets write to this one journal, so a test can check the order of events across
// windows and not just within one. It outlives each fixture, which is why SetUp empties it.
std::vector<std::string> dragJournal;
void NoteDrag(const std::string& line) { dragJournal.push_back(line); }
std::string Point(const ZonePoint* p) { return p ? std::to_string(p->x) + "," + std::to_string(p->y) : "none"; }

class DragApplication : public EWindowedApplication {
 public:
  DragApplication() : EWindowedApplication("Drag") {}
};

// A list of five items, 1 and 3 selected, whose drags carry the selected
// items as series notices.
class SourceList : public EDocument, public virtual ESelectCellsInteger, public virtual EDragDrop {
 public:
  // EWindow is a virtual base, so the most derived class has to construct it; the call that
  // EDocument makes for itself is skipped here.
  explicit SourceList(WindowHost& host) : EWindow(host), EDocument(host) {
    SetSourceDocument(this);
    SetDragFormat(kSeriesNotice);
  }
  // The answer is fixed: SelectAtPointer only writes to the journal, so a press that logs "select
  // 2" still leaves row 2 unselected.
  int IsSelected(const SelectCell& cell) override { return cell.row == 1 || cell.row == 3; }
  void SelectAtPointer(int keys, const SelectCell& cell) override { NoteDrag("select " + std::to_string(cell.row)); }
  void ExtendToPointer(int x, int y, int keys) override {
    NoteDrag("extend " + std::to_string(x) + "," + std::to_string(y));
  }
  void BeginDrag(int x, int y) override { NoteDrag("begin drag " + std::to_string(x) + "," + std::to_string(y)); }
  // Rewinding next_ here lets the same list be dragged more than once, with each walk starting
  // again from the first item.
  int BeginDragItems(int* format, std::string& buffer) override {
    *format = kSeriesNotice;
    next_ = 0;
    return 1;
  }
  // Skips to the next selected row, hands out a pointer to its item and steps past it. With rows 1
  // and 3 selected, the first call answers 101 and leaves next_ at 2, the second answers 103 and
  // leaves it at 4, and the third runs to 5 and returns 0. The pointers lead into items_, so they
  // hold for as long as the list lives.
  int NextDragItem(int* format, std::string& buffer, const void** item) override {
    while (next_ < 5 && !IsSelected({next_, 0})) ++next_;
    if (next_ >= 5) return 0;
    *item = &items_[next_++];
    return 1;
  }
  void EndDragItems(int format, std::string& buffer) override { NoteDrag("end items"); }
  const int items_[5] = {100, 101, 102, 103, 104};
  int next_ = 0;
};

// A window that takes series notices (or refuses them) and logs them.
class Target : public EDocument {
 public:
  Target(WindowHost& host, std::string name, bool accepts)
      : EWindow(host), EDocument(host), name_(std::move(name)), accepts_(accepts) {}
  int AcceptsNotice(int code, const void* source) override { return accepts_ && code == kSeriesNotice; }
  // A null point is journaled as "none": no old point when the pointer first comes over the
  // target, no new one when the feedback is to go.
  void DropData(const ZonePoint* now, const ZonePoint* old) override {
    NoteDrag(name_ + " feedback " + Point(now) + " from " + Point(old));
  }
  void OnDragPointer(ZonePoint p) override { NoteDrag(name_ + " pointer " + Point(&p)); }
  int BeginNotice(int code) override {
    NoteDrag(name_ + " begin " + std::to_string(code));
    return 1;
  }
  // The cast fits because SourceList hands out pointers into its int array; a source with another
  // item type would need another target.
  int HandleNotice(int code, int x, int y, const void* item) override {
    NoteDrag(name_ + " item " + std::to_string(*static_cast<const int*>(item)) + " at " + std::to_string(x) + "," +
         std::to_string(y));
    return 1;
  }
  int EndNotice() override {
    NoteDrag(name_ + " end");
    return 1;
  }
  std::string name_;
  bool accepts_;
};

class DragTest : public testing::Test {
 protected:
  void SetUp() override {
    // The stop flag lives outside the fixture, so it is cleared here to keep one test's value from
    // reaching the next.
    RunState().stopFlag.store(false);
    app_ = std::make_unique<DragApplication>();
    // A fatal check, so that no documents are created on an application whose main window failed
    // to open.
    ASSERT_TRUE(app_->SetUpMainWindow(&system_, {}));
    system_.Resize(app_->Frame(), 1000, 700);
    // The fixture deletes none of the three documents. It keeps plain pointers, and TearDown
    // closes them through the application's document list.
    source_ = new SourceList(*app_);
    accepting_ = new Target(*app_, "chart", true);
    refusing_ = new Target(*app_, "text", false);
    source_->SetOptions(EDragDrop::kSelectOnClick | EDragDrop::kDragsEnabled);
    // Cleared last, so that whatever the set-up or an earlier test noted is gone before the test
    // body starts.
    dragJournal.clear();
  }
  void TearDown() override { app_->Documents().CloseDocuments(nullptr, 0); }
  // Swapping empties the journal, so each check sees only the lines noted since the previous call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(dragJournal);
    return out;
  }
  // A press on a row, as a list handles it.
  void Press(int row, int x, int y) {
    // TrackMouse gets the point and OnCellMouse the row. The tests need both, since the journal
    // later shows the point of the press as well as the row it selected.
    source_->TrackMouse(kMouseDown, x, y);
    source_->OnCellMouse(kMouseDown, 0, {row, 0});
  }
  // Members are destroyed in reverse order, so the application goes before the window system whose
  // address it was given.
  platform::RecordingWindowSystem system_;
  std::unique_ptr<DragApplication> app_;
  SourceList* source_ = nullptr;
  Target* accepting_ = nullptr;
  Target* refusing_ = nullptr;
};

TEST_F(DragTest, APressOnASelectedRowArmsAndAnUnmovedReleaseIsAClick) {
  Press(1, 10, 20);
  EXPECT_EQ(source_->DragArmed(), 1);
  EXPECT_TRUE(Take().empty());  // the selection stays as it was
  EXPECT_EQ(source_->TrackMouse(kMouseMove, 10, 20), 0);  // not moved: no drag
  EXPECT_EQ(source_->TrackMouse(kMouseUp, 10, 20), 0);
  source_->OnButtonUpOutside(0, 10, 20);
  // The journal is read after both the release and OnButtonUpOutside, so this proves one click in
  // all, not which of the two calls produced it.
  EXPECT_EQ(Take(), std::vector<std::string>{"extend 10,20"});
  EXPECT_EQ(source_->DragArmed(), 0);

  // A press on an unselected row selects; moving from it drags nothing.
  Press(2, 10, 40);
  EXPECT_EQ(Take(), std::vector<std::string>{"select 2"});
  // The pointer is 40 and 50 pixels from the press, so distance cannot be what prevents the drag;
  // the press never armed one.
  EXPECT_EQ(source_->TrackMouse(kMouseMove, 50, 90), 0);
  EXPECT_EQ(source_->Dragging(), 0);

  // Without drags a press on a selected row selects.
  source_->SetOptions(EDragDrop::kSelectOnClick);
  Press(1, 10, 20);
  EXPECT_EQ(Take(), std::vector<std::string>{"select 1"});
}

TEST_F(DragTest, FeedbackAndCursorsFollowThePointer) {
  Press(3, 10, 20);
  // Two sets of coordinates are in play. TrackMouse gets the list's own point, while the target
  // and the point inside it come from the window system's pointer. That is why the chart logs
  // 30,40 and never 12,20.
  system_.MovePointer(accepting_->GetFrameWindow(), 30, 40);
  EXPECT_EQ(source_->TrackMouse(kMouseMove, 12, 20), 1);
  system_.MovePointer(accepting_->GetFrameWindow(), 35, 40);
  EXPECT_EQ(source_->TrackMouse(kMouseMove, 14, 20), 1);
  EXPECT_EQ(system_.Cursor(), platform::CursorShape::kDropFiles);
  EXPECT_EQ(CursorShapeKind(), 3);
  system_.MovePointer(refusing_->GetFrameWindow(), 5, 6);
  EXPECT_EQ(source_->TrackMouse(kMouseMove, 16, 20), 1);  // the list does not take moves
  EXPECT_EQ(system_.Cursor(), platform::CursorShape::kNoDrop);
  EXPECT_EQ(CursorShapeKind(), 2);
  // The pointer is over a window, but a refusing one does not count as a target, so the chart is
  // dropped and nothing takes its place.
  EXPECT_EQ(CurrentDropTarget(), nullptr);
  // "begin drag" carries the point of the press, 10,20, though the move that set it off was at
  // 12,20. The chart is told to remove its feedback before the next window hears of the pointer.
  EXPECT_EQ(Take(), (std::vector<std::string>{"begin drag 10,20", "chart feedback 30,40 from none",
                                              "chart feedback 35,40 from 30,40", "chart feedback none from 35,40",
                                              "text pointer 5,6"}));
}

TEST_F(DragTest, MovesNoWindowAcceptsGoBackToTheListWhenAsked) {
  // With kPassOnMoves a move over a refusing window, or over none, answers 0 where the test above
  // got 1. Over an accepting window the answer stays 1.
  source_->SetOptions(EDragDrop::kSelectOnClick | EDragDrop::kDragsEnabled | EDragDrop::kPassOnMoves);
  Press(1, 10, 20);
  system_.MovePointer(refusing_->GetFrameWindow(), 5, 6);
  EXPECT_EQ(source_->TrackMouse(kMouseMove, 12, 20), 0);
  system_.MovePointer(platform::kNoWindow, 0, 0);
  EXPECT_EQ(source_->TrackMouse(kMouseMove, 14, 20), 0);
  EXPECT_EQ(system_.Cursor(), platform::CursorShape::kNoDrop);
  system_.MovePointer(accepting_->GetFrameWindow(), 1, 2);
  EXPECT_EQ(source_->TrackMouse(kMouseMove, 16, 20), 1);
}

TEST_F(DragTest, ADropHandsEachItemToTheTargetThroughItsNotices) {
  Press(1, 10, 20);
  system_.MovePointer(accepting_->GetFrameWindow(), 30, 40);
  source_->TrackMouse(kMouseMove, 12, 20);
  // Discards the lines of the drag's start, so that the next check sees the drop alone.
  Take();
  source_->OnButtonUpOutside(0, 12, 20);
  // Both items arrive at 30,40, the pointer's place in the chart, not at the release point 12,20.
  // The feedback goes before the target's end notice, and the source's "end items" comes last,
  // when the target has finished with the item pointers.
  EXPECT_EQ(Take(), (std::vector<std::string>{"chart begin 1030", "chart item 101 at 30,40",
                                              "chart item 103 at 30,40", "chart feedback none from 30,40",
                                              "chart end", "end items"}));
  EXPECT_EQ(CurrentDropTarget(), nullptr);
  EXPECT_EQ(source_->Dragging(), 0);
  EXPECT_EQ(system_.Cursor(), platform::CursorShape::kArrow);

  // Over a refusing window the drop changes nothing.
  Press(3, 10, 20);
  system_.MovePointer(refusing_->GetFrameWindow(), 7, 8);
  source_->TrackMouse(kMouseMove, 12, 20);
  Take();
  source_->OnButtonUpOutside(0, 12, 20);
  // Not even "end items" appears, so a refused drop leaves the source's items unasked for.
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(system_.Cursor(), platform::CursorShape::kArrow);
}

TEST_F(DragTest, AClosedTargetIsForgotten) {
  Press(1, 10, 20);
  system_.MovePointer(accepting_->GetFrameWindow(), 30, 40);
  source_->TrackMouse(kMouseMove, 12, 20);
  // Checked first, because a null target after Close would prove nothing if the chart had never
  // become the target.
  ASSERT_EQ(CurrentDropTarget(), accepting_);
  accepting_->Close();
  EXPECT_EQ(CurrentDropTarget(), nullptr);
  system_.MovePointer(platform::kNoWindow, 0, 0);
  Take();
  source_->OnButtonUpOutside(0, 12, 20);
  // The release finds no target, so neither the closed chart nor the source's item walk is called.
  EXPECT_TRUE(Take().empty());
}

}  // namespace
