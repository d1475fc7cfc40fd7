#pragma once
// The in-place cell editor of an editable table: a standard edit box that
// the table's window holds, either as the edit line above the grid (with
// an optional "Done" button beside it) or borderless over the edited cell.
// It shares its keys with the grid: the vertical moves always go to the
// table, the horizontal ones too until a click into the text; Enter
// commits, Escape reverts. What a text means is the table's affair
// (AcceptEditText, StoreEditText).
#include <string>

#include "gui/table/cell_editor.h"
#include "gui/table/table_edit.h"
#include "platform/edit_boxes.h"

class CellEditBox : public CellEditor, private platform::EditBoxHandler {
 public:
  // The longest text the box takes.
  static constexpr int kMaxText = 255;

  // Attaches itself to the table; withDone puts the Done button beside an
  // edit line.
  CellEditBox(ETableEdit& table, bool withDone);
  ~CellEditBox() override;
  CellEditBox(const CellEditBox&) = delete;
  CellEditBox& operator=(const CellEditBox&) = delete;

  // Creates the box (and the Done button) in the table's window unless
  // they exist: the edit line shows at once, the in-cell box when a
  // cell's text is shown.
  void Open() override;
  // Shows a cell's text, all of it selected, the arrows moving between
  // cells.
  void ShowText(const std::string& text) override;
  std::string Text() override;
  int IsModified() override;
  void Hide() override;
  // A key that reached the grid while the editor has the keys: key-downs
  // move in the table, characters are typed into the box, which takes
  // the focus.
  int OnKey(int message, int key, int isKeyDown) override;
  // The box takes the focus when the table's editor has the keys.
  void TakeFocus() override;
  void SelectText() override;
  // After a paint: an in-cell box follows its cell; scrolled out of view,
  // the editing ends.
  void FollowCell() override;

  platform::WindowId Box() const { return box_; }
  platform::WindowId DoneButton() const { return done_; }
  // A cell's text is shown in the box.
  int Editing() const { return editing_; }

 private:
  bool OnBoxKey(int key, int keys) override;
  bool OnBoxChar(int character) override;
  void OnBoxClick() override;
  void OnButtonPress() override;
  // After a click into the text, or while a typed text waits: Ctrl+A
  // selects the text.
  bool EditsWithinText() override { return table_.Navigation() == 0 || IsModified() != 0; }

  platform::EditBoxes* Controls() const;
  // Moves an in-cell box over the edited cell; out of view, the editing
  // ends and the box stays hidden.
  void PlaceInCell();
  // The edited cell's visible part in the window's client pixels; false
  // when none of it is in view.
  bool EditedCellRect(platform::Rect* out);
  // A key the table acts on.
  void PassToTable(int key);
  void Destroy();

  ETableEdit& table_;
  const bool withDone_;
  platform::WindowId box_ = platform::kNoWindow;
  platform::WindowId done_ = platform::kNoWindow;
  int editing_ = 0;
  // An in-cell text waits for its cell to come into view.
  int placePending_ = 0;
  platform::Rect cellRect_;
};
