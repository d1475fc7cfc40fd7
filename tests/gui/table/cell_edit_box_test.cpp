// The in-place cell editor on the recording window system: the edit line
// with its Done button and the in-cell box, the keys it shares with the
// grid, Enter, Escape and refused texts, its length limit, and the in-cell
// box that follows its cell and ends the editing when scrolled away.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app/window_requests.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "language/interpreter/run_state.h"
#include "platform/key_codes.h"
#include "platform/recording_window_system.h"
#include "tests/gui/recording_app_test.h"
#include "tests/gui/table/editor_grid_document.h"

namespace {

using platform::RecordingEditBoxes;
using platform::RecordingWindowSystem;

class CellEditBoxTest : public RecordingDocumentsTest {
 protected:
  // A 40 x 8 grid whose editor opened (the window's user message) and
  // shows cell (1, 1).
  EditorGridDocument* OpenEdited(bool inCell) {
    auto* d = new EditorGridDocument(*app_, 40, 8, &saves_, inCell);
    d->Activate();
    system_.Dispatch(false);
    system_.Resize(d->GetFrameWindow(), 400, 300);
    system_.Dispatch(false);
    system_.PaintPending(d->GetFrameWindow());
    d->SetCurrentCell(1, 1, 0);
    system_.PaintPending(d->GetFrameWindow());
    return d;
  }
  RecordingEditBoxes& Boxes() { return system_.EditControls(); }
  const RecordingEditBoxes::Control& BoxOf(EditorGridDocument* d) { return Boxes().Get(d->editor.Box()); }
  void Press(EditorGridDocument* d, int key) { Boxes().PressKey(d->editor.Box(), key); }
  static ClientRect CellEditCellRect(EditorGridDocument* d, int row, int column) {
    const ZoneRect& v = d->CellView();
    int left = v.left;
    for (int c = d->HViewScroll::Position(); c < column; ++c) left += d->GetColumnWidth(c);
    const int top = v.top + (row - d->VViewScroll::Position()) * d->GetRowHeight();
    return d->ZoneRectToClient({top, left, top + d->GetRowHeight(), left + d->GetColumnWidth(column)});
  }

  int saves_ = 0;
};

TEST_F(CellEditBoxTest, TheEditLineAndItsDoneButtonOpenOnTheUserMessageInTheTablesWindow) {
  EditorGridDocument* d = OpenEdited(false);
  const platform::WindowId w = d->GetFrameWindow();
  ASSERT_NE(d->editor.Box(), platform::kNoWindow);
  EXPECT_EQ(Boxes().ControlsOf(w).size(), 2u) << "one box and one button, however often asked";
  d->SendUserMessage();
  EXPECT_EQ(Boxes().ControlsOf(w).size(), 2u);

  const RecordingEditBoxes::Control& box = BoxOf(d);
  ClientRect line;
  d->GetEditBoxRect(&line);
  EXPECT_EQ(box.rect, (platform::Rect{line.left, line.top, line.right - line.left, line.bottom - line.top}));
  EXPECT_TRUE(box.bordered);
  EXPECT_TRUE(box.shown);
  EXPECT_EQ(box.font.face, "Verdana");
  const RecordingEditBoxes::Control& done = Boxes().Get(d->editor.DoneButton());
  EXPECT_TRUE(done.button);
  EXPECT_EQ(done.text, "Done");
  EXPECT_TRUE(done.shown);
  ClientRect button;
  d->GetDoneButtonRect(&button);
  EXPECT_EQ(done.rect.x, button.left);
  EXPECT_EQ(done.rect.width, 80);

  // The current cell's text, whole and selected, unmodified.
  EXPECT_EQ(box.text, "2.2");
  EXPECT_EQ(box.selStart, 0);
  EXPECT_EQ(box.selEnd, 3);
  EXPECT_FALSE(box.modified);
}

TEST_F(CellEditBoxTest, ArrowsMoveBetweenCellsUntilAClickIntoTheTextThenTheyMoveTheCaret) {
  struct Case {
    const char* name;
    bool clickFirst;
    int key;
    int row, column;  // the current cell after the key
    const char* text;
  };
  const Case cases[] = {
      {"Right just after the value is shown", false, platform::kVkRight, 1, 2, "2.3"},
      {"Left just after the value is shown", false, platform::kVkLeft, 1, 0, "2.1"},
      {"Home just after the value is shown", false, platform::kVkHome, 0, 1, "1.2"},
      {"Right after a click", true, platform::kVkRight, 1, 1, "2.2"},
      {"Home after a click", true, platform::kVkHome, 1, 1, "2.2"},
      {"Down after a click", true, platform::kVkDown, 2, 1, "3.2"},
      {"Page Down after a click", true, platform::kVkNext, -1, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorGridDocument* d = OpenEdited(false);
    if (c.clickFirst) Boxes().Click(d->editor.Box(), 1);
    Press(d, c.key);
    if (c.row >= 0) {
      EXPECT_EQ(d->CurrentRow(), c.row);
    } else {
      EXPECT_GT(d->CurrentRow(), 2);
    }
    EXPECT_EQ(d->CurrentColumn(), c.column);
    if (c.text) {
      EXPECT_EQ(BoxOf(d).text, c.text);
    }
    if (c.clickFirst && c.key == platform::kVkRight) {
      EXPECT_EQ(BoxOf(d).selEnd, 2) << "the caret moved one on";
    }
    EXPECT_TRUE(d->texts.empty());
    d->Close();
    system_.Dispatch(false);
  }
}

TEST_F(CellEditBoxTest, EnterStoresOnlyAChangedTextAndARefusedTextStaysSelected) {
  EditorGridDocument* d = OpenEdited(false);
  d->SetEnterDirection(ETable::kEnterDown);
  // Unchanged: nothing stored, the table's Enter moves down.
  Press(d, platform::kVkReturn);
  EXPECT_TRUE(d->texts.empty());
  EXPECT_EQ(d->CurrentRow(), 2);
  EXPECT_EQ(BoxOf(d).text, "3.2");

  // Changed: stored in the cell typed in, reloaded there, not moved.
  Boxes().Type(d->editor.Box(), "42");
  Press(d, platform::kVkReturn);
  EXPECT_EQ(d->texts[std::make_pair(2, 1)], "42");
  EXPECT_EQ(d->CurrentRow(), 2);
  EXPECT_FALSE(BoxOf(d).modified);

  // Refused, by Enter or by a move: the cell stays, the text stays, all
  // of it selected for the next try.
  for (int key : {platform::kVkReturn, platform::kVkDown, platform::kVkRight}) {
    SCOPED_TRACE(key);
    Boxes().Type(d->editor.Box(), "bad");  // over the selected text
    Press(d, key);
    EXPECT_EQ(d->CurrentRow(), 2);
    EXPECT_EQ(d->CurrentColumn(), 1);
    EXPECT_EQ(BoxOf(d).text, "bad");
    EXPECT_EQ(BoxOf(d).selStart, 0);
    EXPECT_EQ(BoxOf(d).selEnd, 3);
    EXPECT_EQ(d->texts[std::make_pair(2, 1)], "42");
  }
  // Escape brings the stored text back.
  Boxes().Type(d->editor.Box(), "bad");
  Press(d, platform::kVkEscape);
  EXPECT_EQ(BoxOf(d).text, "42");
  EXPECT_FALSE(BoxOf(d).modified);
}

TEST_F(CellEditBoxTest, TheBoxTakesAtMost255CharactersAndEnterTypesNothing) {
  EditorGridDocument* d = OpenEdited(false);
  Boxes().Type(d->editor.Box(), std::string(300, '7') + "\r");
  EXPECT_EQ(BoxOf(d).text, std::string(255, '7'));
  EXPECT_EQ(BoxOf(d).maxLength, CellEditBox::kMaxText);
}

TEST_F(CellEditBoxTest, CharactersReachingTheGridWhileTheEditorHasTheKeysAreTypedIntoIt) {
  EditorGridDocument* d = OpenEdited(false);
  d->SetEditorHasFocus(1);
  EXPECT_EQ(d->OnKey(EEventZone::kCharMessage, '9', 0), 1);
  EXPECT_EQ(d->OnKey(EEventZone::kCharMessage, '8', 0), 1);
  EXPECT_EQ(BoxOf(d).text, "98") << "the first character replaced the selected text";
  EXPECT_EQ(system_.FocusWindow(), d->editor.Box());
  // A key-down moves in the table, storing the typed text.
  EXPECT_EQ(d->OnKey(EEventZone::kKeyDownMessage, platform::kVkDown, 1), 1);
  EXPECT_EQ(d->CurrentRow(), 2);
  EXPECT_EQ(d->texts[std::make_pair(1, 1)], "98");
}

TEST_F(CellEditBoxTest, TheInCellBoxCoversItsCellWhichIsNotPaintedUnderItAndScrollingItAwayEndsTheEdit) {
  EditorGridDocument* d = OpenEdited(true);
  const platform::WindowId w = d->GetFrameWindow();
  const RecordingEditBoxes::Control& box = BoxOf(d);
  EXPECT_FALSE(box.bordered);
  EXPECT_TRUE(box.shown);
  const ClientRect cell = CellEditCellRect(d, 1, 1);
  EXPECT_EQ(box.rect, (platform::Rect{cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top}));
  EXPECT_EQ(system_.FocusWindow(), d->editor.Box());
  EXPECT_EQ(d->EditorHasFocus(), 1);

  // A full repaint draws every visible cell's text but the edited one.
  d->InvalidateZoneRect(0, 0, 300, 400);
  bool editedDrawn = false, neighbourDrawn = false;
  for (const RecordedDrawing& drawing : system_.PaintPending(w)) {
    editedDrawn = editedDrawn || (drawing.kind == RecordedDrawing::kText && drawing.text == "2.2");
    neighbourDrawn = neighbourDrawn || (drawing.kind == RecordedDrawing::kText && drawing.text == "2.3");
  }
  EXPECT_FALSE(editedDrawn);
  EXPECT_TRUE(neighbourDrawn);

  // Moving to the next cell moves the box with it.
  Press(d, platform::kVkRight);
  const ClientRect next = CellEditCellRect(d, 1, 2);
  EXPECT_EQ(BoxOf(d).rect.x, next.left);
  EXPECT_EQ(BoxOf(d).text, "2.3");

  // Scrolled by one row, the box follows; scrolled out of view, the
  // editing ends: the box hides and what was typed is not stored.
  d->VViewScroll::ScrollTo(1);
  system_.PaintPending(w);
  EXPECT_EQ(BoxOf(d).rect.y, CellEditCellRect(d, 1, 2).top);
  EXPECT_TRUE(BoxOf(d).shown);
  Boxes().Type(d->editor.Box(), "5");
  d->VViewScroll::ScrollTo(20);
  system_.PaintPending(w);
  EXPECT_FALSE(BoxOf(d).shown);
  EXPECT_EQ(d->editor.Editing(), 0);
  EXPECT_EQ(d->editor.IsModified(), 0);
  EXPECT_EQ(d->OnKey(EEventZone::kKeyDownMessage, platform::kVkDown, 1), 1);
  EXPECT_TRUE(d->texts.empty());
}

TEST_F(CellEditBoxTest, AnInCellEditMovedBelowTheViewFollowsOnceTheTableScrolledItIn) {
  EditorGridDocument* d = OpenEdited(true);
  const platform::WindowId w = d->GetFrameWindow();
  const int last = d->VViewScroll::PageSize() - 1;
  d->SetCurrentCell(last, 1, 0);
  system_.PaintPending(w);
  ASSERT_EQ(d->VViewScroll::Position(), 0);
  Boxes().Type(d->editor.Box(), "6");
  Press(d, platform::kVkDown);
  system_.PaintPending(w);
  EXPECT_GT(d->VViewScroll::Position(), 0) << "the table scrolled";
  EXPECT_EQ(d->texts[std::make_pair(last, 1)], "6");
  EXPECT_EQ(d->editor.Editing(), 1);
  EXPECT_TRUE(BoxOf(d).shown);
  EXPECT_EQ(BoxOf(d).rect.y, CellEditCellRect(d, last + 1, 1).top);
  EXPECT_EQ(BoxOf(d).text, std::to_string(last + 2) + ".2");
}

TEST_F(CellEditBoxTest, TheDoneButtonRunsTheDoneActionFromTheLoop) {
  EditorGridDocument* d = OpenEdited(false);
  Boxes().PressButton(d->editor.DoneButton());
  EXPECT_EQ(saves_, 0) << "not inside the button's own event";
  EXPECT_TRUE(app_->Documents().IsRegistered(d));
  system_.Dispatch(false);
  EXPECT_EQ(saves_, 1);
  EXPECT_FALSE(app_->Documents().IsRegistered(d));
}

}  // namespace
