// Scroll lists on the recording window system: the selection under the
// keys and the mouse for the construction flags, type-ahead, tab-stop
// columns and lines of a row's text, the title line, and a list document
// whose paint asks only for the rows that meet the update rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "gui/framework/select_list.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "language/interpreter/run_state.h"
#include "platform/key_codes.h"
#include "platform/recording_window_system.h"
#include "tests/gui/recording_app_test.h"
#include "tests/gui/list_document.h"

namespace {

using platform::EventKind;
using platform::RecordingWindowSystem;

const char* const kNames[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta",
                              "Iota",  "Kappa", "Lambda", "Mu", "Nu", "Xi", "Omicron", "Pi"};

// Items whose values point to the names above.
void FillNames(EList& list, int n) {
  list.Resize(0, 0);
  for (int i = 0; i < n; ++i) list.AddUnique(reinterpret_cast<EList::Value>(kNames[i % 16]));
}

std::string Selected(EList& list) {
  std::string s;
  for (int i = 0; i < list.Count(); ++i) s += list.IsSelected(i) ? '1' : '0';
  return s;
}

// A list in a window of its own, as a dialog control would hold it; the
// owner's selection-changed flag is counted.
class TestList : public ESelectList {
 public:
  TestList(int flags, EList* list) : ESelectList(flags, list) {}
  void MarkSelectionChanged() override { ++changes; }
  int changes = 0;
};

class ScrollListTest : public testing::Test {
 protected:
  // A list of 16 names over a window, laid out in a 200-pixel-high view.
  // With more rows, the values are the row numbers.
  std::unique_ptr<TestList> Make(int flags, int rows = 16) {
    FillNames(items_, 16);
    if (rows != 16) {
      items_.Resize(rows, 0);
      for (int i = 0; i < rows; ++i) items_.SetValue(i, 0);
    }
    auto list = std::make_unique<TestList>(flags, &items_);
    if (!window_) {
      const platform::WindowId frame = system_.CreateFrame("Lists", nullptr);
      window_ = system_.CreateDocumentWindow(frame, nullptr);
    }
    const WindowRef ref{&system_, window_};
    list->SetWindows(ref, ref);
    list->SetDisplayWindow(ref);
    list->SetVertBarWindow(ref);
    list->SetListRect(0, 0, 200, 300);
    return list;
  }
  int Key(EScrollList& list, int key, int held = 0) {
    list.SetHeldKeys(held);
    return list.OnKey(EEventZone::kKeyDownMessage, key, 1);
  }
  // The zone y of the middle of a row.
  int RowY(EScrollList& list, int row) { return list.GetRowRect(row).top + list.GetRowHeight() / 2; }

  RecordingWindowSystem system_;
  platform::WindowId window_ = 0;
  EList items_;
};

TEST_F(ScrollListTest, WithoutMultipleSelectionTheSelectionFollowsTheFocus) {
  auto list = Make(0);
  ASSERT_GT(list->GetRowHeight(), 0);
  EXPECT_EQ(Key(*list, platform::kVkDown), 1);
  EXPECT_EQ(Selected(items_), "0100000000000000");
  EXPECT_EQ(Key(*list, platform::kVkEnd), 1);
  EXPECT_EQ(Selected(items_), "0000000000000001");
  // Shift does not make a range of a single-selection list's focus moves...
  EXPECT_EQ(Key(*list, platform::kVkUp, platform::kMkShift), 1);
  EXPECT_EQ(items_.SelectedCount(), 1);
  // ...Space and Escape are not its keys.
  EXPECT_EQ(Key(*list, platform::kVkSpace), 0);
  EXPECT_EQ(Key(*list, platform::kVkEscape), 0);
  EXPECT_EQ(Selected(items_), "0000000000000010");

  // A press selects the row under the pointer; a double click is ignored
  // and asks for no activation.
  EXPECT_EQ(list->OnMouse(platform::kMouseDown, 0, 10, RowY(*list, 3)), 1);
  EXPECT_EQ(Selected(items_), "0001000000000000");
  EXPECT_EQ(list->OnMouse(platform::kMouseDoubleClick, 0, 10, RowY(*list, 3)), 0);
  EXPECT_EQ(list->OnMouse(platform::kMouseDoubleClick, 0, 10, RowY(*list, 5)), 0);
  EXPECT_EQ(list->ClickState(), 1);  // a click, no activation
  EXPECT_EQ(Selected(items_), "0001000000000000");
  // Enter asks for no activation either.
  EXPECT_EQ(Key(*list, platform::kVkReturn), 0);
  EXPECT_EQ(list->ClickState(), 1);
}

TEST_F(ScrollListTest, NoTogglingOnlyEmptiesTheSelection) {
  auto list = Make(16);
  items_.SelectRange(5, 6, 1);
  EXPECT_EQ(Key(*list, platform::kVkDown), 1);
  EXPECT_EQ(items_.SelectedCount(), 0);
}

TEST_F(ScrollListTest, MultipleSelectionTogglesExtendsAndLeavesEscapeToTheDialog) {
  auto list = Make(33);
  // Moves alone select nothing.
  EXPECT_EQ(Key(*list, platform::kVkDown), 1);
  EXPECT_EQ(items_.SelectedCount(), 0);
  // Space toggles the focus row and keeps the others.
  EXPECT_EQ(Key(*list, platform::kVkSpace), 1);
  EXPECT_EQ(Selected(items_), "0100000000000000");
  Key(*list, platform::kVkDown);
  Key(*list, platform::kVkDown);
  EXPECT_EQ(Key(*list, platform::kVkSpace), 1);
  EXPECT_EQ(Selected(items_), "0101000000000000");
  EXPECT_EQ(Key(*list, platform::kVkSpace), 1);
  EXPECT_EQ(Selected(items_), "0100000000000000");
  // Shift+Down extends from the anchor (the row Space last set) to the
  // new focus row, and Shift+Up shrinks the range again.
  Key(*list, platform::kVkDown);
  EXPECT_EQ(Key(*list, platform::kVkDown, platform::kMkShift), 1);
  EXPECT_EQ(Selected(items_), "0001110000000000");
  EXPECT_EQ(Key(*list, platform::kVkDown, platform::kMkShift), 1);
  EXPECT_EQ(Selected(items_), "0001111000000000");
  EXPECT_EQ(Key(*list, platform::kVkUp, platform::kMkShift), 1);
  EXPECT_EQ(Selected(items_), "0001110000000000");
  // Escape is the dialog's: unhandled, nothing cleared.
  EXPECT_EQ(Key(*list, platform::kVkEscape), 0);
  EXPECT_EQ(Selected(items_), "0001110000000000");
}

TEST_F(ScrollListTest, EscapeClearsAMultipleSelectionWhenItIsTheLists) {
  auto list = Make(1);
  Key(*list, platform::kVkSpace);
  Key(*list, platform::kVkDown, platform::kMkShift);
  EXPECT_EQ(items_.SelectedCount(), 2);
  EXPECT_EQ(Key(*list, platform::kVkEscape), 1);
  EXPECT_EQ(items_.SelectedCount(), 0);
  EXPECT_EQ(list->DragModeNow(), EMultipleChoice::kNoExtension);
}

TEST_F(ScrollListTest, ActivationByDoubleClickAndEnter) {
  auto list = Make(3);
  EXPECT_EQ(Key(*list, platform::kVkReturn), 1);
  EXPECT_EQ(list->ClickState(), 2);
  list->OnMouse(platform::kMouseDown, 0, 10, RowY(*list, 2));
  EXPECT_EQ(list->OnMouse(platform::kMouseDoubleClick, 0, 10, RowY(*list, 2)), 1);
  EXPECT_EQ(list->ClickState(), 2);
  EXPECT_EQ(list->VViewScroll::Focus(), 2);
}

TEST_F(ScrollListTest, ClicksWithShiftAndCtrl) {
  auto list = Make(1);
  list->OnMouse(platform::kMouseDown, 0, 10, RowY(*list, 2));
  list->OnMouse(platform::kMouseUp, 0, 10, RowY(*list, 2));
  list->OnMouse(platform::kMouseDown, platform::kMkShift, 10, RowY(*list, 4));
  EXPECT_EQ(Selected(items_), "0011100000000000");
  list->OnMouse(platform::kMouseDown, platform::kMkShift, 10, RowY(*list, 2));
  EXPECT_EQ(Selected(items_), "0010000000000000");
  list->OnMouse(platform::kMouseDown, platform::kMkControl, 10, RowY(*list, 7));
  EXPECT_EQ(Selected(items_), "0010000100000000");
  list->OnMouse(platform::kMouseDown, platform::kMkControl, 10, RowY(*list, 2));
  EXPECT_EQ(Selected(items_), "0000000100000000");
}

TEST_F(ScrollListTest, APressOnASelectedRowOfADraggingListArmsADragInstead) {
  auto list = Make(5);
  list->OnMouse(platform::kMouseDown, 0, 10, RowY(*list, 2));
  list->OnMouse(platform::kMouseUp, 0, 10, RowY(*list, 2));
  list->OnMouse(platform::kMouseDown, platform::kMkShift, 10, RowY(*list, 4));
  list->OnMouse(platform::kMouseUp, platform::kMkShift, 10, RowY(*list, 4));
  EXPECT_EQ(Selected(items_), "0011100000000000");
  list->OnMouse(platform::kMouseDown, 0, 10, RowY(*list, 3));
  EXPECT_EQ(list->DragArmed(), 1);
  EXPECT_EQ(Selected(items_), "0011100000000000");
  // On an unselected row a press selects as usual.
  list->OnMouse(platform::kMouseUp, 0, 10, RowY(*list, 3));
  list->OnMouse(platform::kMouseDown, 0, 10, RowY(*list, 7));
  EXPECT_EQ(Selected(items_), "0000000100000000");
}

// A press on a selected row of a dragging list arms a drag; released
// where it was pressed it is a click after all: plain, it leaves that row
// alone selected, with Ctrl it deselects the row, with Shift it spans
// from the anchor to it.
TEST_F(ScrollListTest, AClickOnASelectedRowOfADraggingListSelectsAsAClickWhenNothingWasDragged) {
  struct Case {
    int keys;
    int row;
    const char* selected;
  };
  const Case cases[] = {
      {0, 3, "0001000000000000"},
      {platform::kMkControl, 3, "0010100000000000"},
      {platform::kMkShift, 2, "0010000000000000"},
      {platform::kMkShift, 3, "0011000000000000"},
  };
  for (const Case& c : cases) {
    auto list = Make(5);
    list->OnMouse(platform::kMouseDown, 0, 10, RowY(*list, 2));
    list->OnMouse(platform::kMouseUp, 0, 10, RowY(*list, 2));
    list->OnMouse(platform::kMouseDown, platform::kMkShift, 10, RowY(*list, 4));
    list->OnMouse(platform::kMouseUp, platform::kMkShift, 10, RowY(*list, 4));
    ASSERT_EQ(Selected(items_), "0011100000000000");
    list->OnMouse(platform::kMouseDown, c.keys, 10, RowY(*list, c.row));
    EXPECT_EQ(list->DragArmed(), 1) << c.selected;
    EXPECT_EQ(Selected(items_), "0011100000000000") << c.selected;
    list->OnMouse(platform::kMouseUp, c.keys, 10, RowY(*list, c.row));
    EXPECT_EQ(Selected(items_), c.selected);
    EXPECT_EQ(list->DragArmed(), 0);
  }
}

TEST_F(ScrollListTest, AHeldButtonBeyondTheViewWalksTheFocusAndScrolls) {
  auto list = Make(0, 100);
  const int page = list->VViewScroll::PageSize();
  ASSERT_LT(page, 50);
  list->OnMouse(platform::kMouseDown, platform::kMkLButton, 10, RowY(*list, 0));
  // The timer's ticks arrive as moves at the same point below the view.
  const int below = list->VViewScroll::ViewRect().bottom + 5;
  for (int tick = 0; tick < page + 3; ++tick)
    EXPECT_EQ(list->OnMouse(platform::kMouseMove, platform::kMkLButton, 10, below), 1) << tick;
  EXPECT_EQ(list->VViewScroll::Focus(), page + 3);
  EXPECT_EQ(list->VViewScroll::Position(), 4);
  EXPECT_EQ(items_.SelectedCount(), 1);
  EXPECT_EQ(items_.IsSelected(page + 3), 1);
  // Above the view it walks back; a press there does nothing.
  EXPECT_EQ(list->OnMouse(platform::kMouseMove, platform::kMkLButton, 10, -5), 1);
  EXPECT_EQ(list->VViewScroll::Focus(), page + 2);
  EXPECT_EQ(list->OnMouse(platform::kMouseDown, 0, 10, -5), 0);
  EXPECT_EQ(list->VViewScroll::Focus(), page + 2);
}

// Type-ahead through a navigator over the typed text: the first name
// starting with it.
class TypeAheadList : public TestList {
 public:
  using TestList::TestList;
  int OnNavKey(int key, int isKeyDown) override {
    if (isKeyDown) return kNavNotForNavigator;
    return typed.AppendKey(key) ? kNavKeyTaken : kNavResetAndIgnore;
  }
  void ResetKeyBuffer() override { typed.ResetKeyBuffer(); }
  int SeekKeyBuffer() override {
    for (int i = 0; i < GetItemCount(); ++i) {
      const std::string name = reinterpret_cast<const char*>(List()->GetValue(i));
      if (name.compare(0, typed.TypedText().size(), typed.TypedText()) == 0) return i;
    }
    return VViewScroll::Focus();
  }
  EKeyBufferNavigator typed;
};

TEST_F(ScrollListTest, TypedCharactersFocusTheMatchingRow) {
  FillNames(items_, 16);
  TypeAheadList list(0, &items_);
  const WindowRef ref{&system_, system_.CreateDocumentWindow(system_.CreateFrame("T", nullptr), nullptr)};
  list.SetWindows(ref, ref);
  list.SetDisplayWindow(ref);
  list.SetListRect(0, 0, 200, 300);
  EXPECT_EQ(list.OnKey(EEventZone::kCharMessage, 'L', 0), 1);
  EXPECT_EQ(list.VViewScroll::Focus(), 10);  // Lambda
  EXPECT_EQ(Selected(items_), "0000000000100000");
  // A leading space is refused: the buffer resets and the key is not handled.
  list.ResetKeyBuffer();
  EXPECT_EQ(list.OnKey(EEventZone::kCharMessage, ' ', 0), 0);
  EXPECT_EQ(list.OnKey(EEventZone::kCharMessage, 'E', 0), 1);
  EXPECT_EQ(list.OnKey(EEventZone::kCharMessage, 't', 0), 1);
  EXPECT_EQ(list.VViewScroll::Focus(), 6);  // Eta
  // A mouse step forgets the typed text.
  list.OnMouse(platform::kMouseDown, 0, 10, list.GetRowRect(1).top + 1);
  EXPECT_EQ(list.typed.TypedText(), "");
}

// The test list document, counting the rows its paints ask for.
class CountingListDocument : public ListDocument {
 public:
  CountingListDocument(WindowHost& host, EList* list, int titled)
      : EWindow(host), ListDocument(host, list, 1, titled) {}
  int GetItemText(int row, std::string& text, int* selected) override {
    asked.insert(row);
    return ListDocument::GetItemText(row, text, selected);
  }
  std::set<int> asked;
};

class ListDocumentTest : public RecordingDocumentsTest {
 protected:
  ListDocumentTest() : RecordingDocumentsTest(1000, 700) {}
  CountingListDocument* Open(int rows, int titled) {
    items_.Resize(rows, 0);
    for (int i = 0; i < rows; ++i) items_.SetValue(i, i);
    auto* d = new CountingListDocument(*app_, &items_, titled);
    d->Activate();
    system_.Dispatch(false);
    system_.Resize(d->GetFrameWindow(), 400, 300);
    system_.PaintPending(d->GetFrameWindow());
    return d;
  }
  // The texts drawn, with their left x and top y.
  struct Text {
    std::string text;
    double x, y;
  };
  static std::vector<Text> Texts(const std::vector<RecordedDrawing>& drawings) {
    std::vector<Text> out;
    for (const RecordedDrawing& d : drawings)
      if (d.kind == RecordedDrawing::kText && !d.text.empty()) out.push_back({d.text, d.points[0].x, d.points[0].y});
    return out;
  }

  EList items_;
};

TEST_F(ListDocumentTest, APaintAsksOnlyForTheRowsMeetingTheUpdateRectangle) {
  CountingListDocument* d = Open(1000000, 0);
  const platform::WindowId w = d->GetFrameWindow();
  const int h = d->GetRowHeight();
  ASSERT_GT(h, 0);
  const int visible = 300 / h;
  // The first paint: the visible rows (and the partly visible one) only.
  EXPECT_LE(*d->asked.rbegin(), visible + 1);
  EXPECT_EQ(system_.Get(w).bars[1].maximum, 999999);

  // A strip of two rows in the middle asks for those two rows.
  d->asked.clear();
  d->InvalidateZoneRect(3 * h, 0, 5 * h, 400);
  system_.PaintPending(w);
  EXPECT_EQ(d->asked, (std::set<int>{3, 4}));

  // Far down, one line of scrolling paints the uncovered strip: the new
  // last rows only.
  d->VViewScroll::ScrollTo(500000);
  system_.PaintPending(w);
  d->asked.clear();
  d->VViewScroll::ScrollLineForward();
  system_.PaintPending(w);
  ASSERT_FALSE(d->asked.empty());
  EXPECT_GE(*d->asked.begin(), 500000 + visible - 1);
  EXPECT_LE(*d->asked.rbegin(), 500001 + visible + 1);
}

TEST_F(ListDocumentTest, TabsFillColumnsAndNewLinesStartLinesTheTitleAbove) {
  CountingListDocument* d = Open(5, 1);
  const platform::WindowId w = d->GetFrameWindow();
  d->InvalidateAll();
  const std::vector<Text> texts = Texts(system_.PaintPending(w));
  auto find = [&](const std::string& s) {
    auto it = std::find_if(texts.begin(), texts.end(), [&](const Text& t) { return t.text == s; });
    EXPECT_NE(it, texts.end()) << s;
    return it == texts.end() ? Text{"", -1, -1} : *it;
  };
  const int lh = d->LineHeight();
  // Row 3 reads "3\t21\t9": three texts in the three columns, one line.
  const Text a = find("3"), b = find("21"), c = find("9");
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(b.y, c.y);
  EXPECT_LT(a.x, d->Stop(1).start);
  EXPECT_GT(b.x, d->Stop(0).start + d->Stop(0).width - 1);
  EXPECT_LT(b.x, d->Stop(1).start + d->Stop(1).width);
  EXPECT_GT(c.x, d->Stop(2).start);
  // Row 1 has a second line in its first column, one line lower.
  const Text first = find("7"), second = find("second line");
  EXPECT_EQ(second.y - first.y, lh);
  EXPECT_LT(second.x, d->Stop(1).start);
  // The title line above the rows.
  const Text title = find("Name"), row0 = find("0");
  EXPECT_LT(title.y, row0.y);
  EXPECT_EQ(row0.y - title.y, lh);
}

}  // namespace
