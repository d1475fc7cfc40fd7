// Line and list documents on the recording window system: the title line
// of an empty list, the item opened by Enter and a double click, the focus
// kept inside a list that shrank, Select All with the Edit menu following
// the selection, and the active mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/framework/command_ids.h"
#include "gui/lines/list_document.h"
#include "platform/key_codes.h"
#include "tests/gui/recording_app_test.h"

namespace {

// Items valued 10, 20, ...; each row shows "item V\tV" under the title
// "Item\tValue"; the lines opened are kept.
class LinesTestDocument : public EListDocument {
 public:
  // EWindow and EDocument are virtual bases, so this most derived class must initialize them
  // itself; the calls EListDocument makes for them are ignored.
  LinesTestDocument(WindowHost& host, int rows) : EWindow(host), EDocument(host), EListDocument(host, 7, nullptr) {
    AddTabStop(10, 0, 'M');
    AddTabStop(8, 1, '0');
    SetRows(rows);
    SetTitleFromPath("Lines");
  }
  // Changes only the list's items. Once the document is open, a test calls RefreshLines afterwards
  // to bring the focus and the view in line with the new count.
  void SetRows(int rows) {
    Items().Resize(rows, 0);
    for (int i = 0; i < rows; ++i) Items().SetValue(i, 10 * (i + 1));
  }
  int GetTitleHeight() override { return LineHeight(); }
  void GetTitleText(std::string& text) override { text = "Item\tValue"; }
  // A row outside the list returns 0 and leaves text and selected as they were. Row 2 holds 30 and
  // gives "item 30\t30"; the tab splits it into two columns, which are painted as two separate
  // texts.
  int GetItemText(int row, std::string& text, int* selected) override {
    if (row < 0 || row >= Items().Count()) return 0;
    const auto v = Items().GetValue(row);
    text = "item " + std::to_string(v) + "\t" + std::to_string(v);
    *selected = Items().IsSelected(row);
    return 1;
  }
  void OpenLine(int line) override { opened.push_back(line); }
  std::vector<int> opened;
};

class LineDocumentTest : public RecordingDocumentsTest {
 protected:
  // Activates, dispatches and sizes the window before the first paint, so a test starts with a
  // laid-out list and no paint pending.
  LinesTestDocument* Open(int rows) {
    auto* d = new LinesTestDocument(*app_, rows);
    d->Activate();
    system_.Dispatch(false);
    system_.Resize(d->GetFrameWindow(), 400, 300);
    system_.PaintPending(d->GetFrameWindow());
    return d;
  }
  std::vector<std::string> PaintedTexts(LinesTestDocument* d) {
    // The paint in Open has already used up the pending update, so the whole window is invalidated
    // to get every visible text again.
    d->InvalidateAll();
    std::vector<std::string> texts;
    for (const auto& r : system_.PaintPending(d->GetFrameWindow()))
      if (r.kind == RecordedDrawing::kText) texts.push_back(r.text);
    return texts;
  }
  static int Key(LinesTestDocument* d, int key) { return d->OnKey(EEventZone::kKeyDownMessage, key, 1); }
  static int RowY(LinesTestDocument* d, int row) { return d->GetRowRect(row).top + d->GetRowHeight() / 2; }
  // An id with no entry in the map counts as enabled; only an entry holding true means greyed.
  bool Enabled(int id) {
    const auto& disabled = system_.Get(app_->Frame()).disabled;
    const auto it = disabled.find(id);
    return it == disabled.end() || !it->second;
  }
};

TEST_F(LineDocumentTest, AnEmptyListShowsOnlyItsTitleAndOpensNothing) {
  LinesTestDocument* d = Open(0);
  EXPECT_EQ(PaintedTexts(d), (std::vector<std::string>{"Item", "Value"}));
  Key(d, platform::kVkReturn);
  // Row 0 does not exist here; the clicks land where it would be, and must not reach OpenLine.
  d->OnMouse(platform::kMouseDown, platform::kMkLButton, 10, RowY(d, 0));
  d->OnMouse(platform::kMouseUp, 0, 10, RowY(d, 0));
  d->OnMouse(platform::kMouseDoubleClick, platform::kMkLButton, 10, RowY(d, 0));
  EXPECT_TRUE(d->opened.empty());
}

TEST_F(LineDocumentTest, RowsArePaintedInTheirColumnsBelowTheTitle) {
  LinesTestDocument* d = Open(3);
  const auto texts = PaintedTexts(d);
  for (const char* t : {"item 10", "10", "item 30", "30", "Item", "Value"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
  EXPECT_GT(d->GetRowRect(0).top, 0);  // below the title line
}

TEST_F(LineDocumentTest, EnterAndADoubleClickOpenTheFocusLine) {
  LinesTestDocument* d = Open(6);
  Key(d, platform::kVkDown);
  Key(d, platform::kVkDown);
  EXPECT_EQ(Key(d, platform::kVkReturn), 1);
  d->OnMouse(platform::kMouseDown, platform::kMkLButton, 10, RowY(d, 4));
  d->OnMouse(platform::kMouseUp, 0, 10, RowY(d, 4));
  d->OnMouse(platform::kMouseDoubleClick, platform::kMkLButton, 10, RowY(d, 4));
  EXPECT_EQ(d->opened, (std::vector<int>{2, 4}));
}

TEST_F(LineDocumentTest, AListThatShrankBelowTheFocusMovesItToTheLastLine) {
  LinesTestDocument* d = Open(10);
  Key(d, platform::kVkEnd);
  ASSERT_EQ(d->VViewScroll::Focus(), 9);
  d->SetRows(5);
  d->RefreshLines();
  // Focus 9 no longer exists among five rows, so it moves to the last index, 5 - 1 = 4.
  EXPECT_EQ(d->VViewScroll::Focus(), 4);
  EXPECT_EQ(d->VViewScroll::End(), 4);
  // Emptied, the menus are stale: the window has no lines any more.
  app_->UpdateMenuStates();
  d->SetRows(0);
  d->RefreshLines();
  EXPECT_TRUE(d->MenusStale());
}

TEST_F(LineDocumentTest, SelectAllSelectsEveryItemAndTheEditMenuFollows) {
  LinesTestDocument* d = Open(4);
  d->UpdateDocumentMenus();
  // Checked before selecting, so that Delete being enabled later is known to come from the
  // selection.
  EXPECT_FALSE(Enabled(command::kDelete));
  d->SelectAll();
  EXPECT_EQ(d->Items().SelectedCount(), 4);
  EXPECT_EQ(d->GetItemState(2), EList::kNewlySelected);
  EXPECT_TRUE(d->MenusStale());
  d->UpdateDocumentMenus();
  EXPECT_TRUE(Enabled(command::kDelete));
  EXPECT_TRUE(Enabled(command::kSelectAll));
}

TEST_F(LineDocumentTest, ActivationSetsTheActiveMark) {
  LinesTestDocument* d = Open(2);
  // Open has already activated the document, so the mark is cleared first; otherwise the last
  // check would pass without OnActivate doing anything.
  d->OnDeactivate();
  EXPECT_FALSE(d->IsActiveList());
  d->OnActivate();
  EXPECT_TRUE(d->IsActiveList());
}

}  // namespace
