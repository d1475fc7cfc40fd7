#pragma once
// What an editable table asks of the in-place cell editor that plugs into
// it: the text typed, whether it was changed, showing a cell's text, and
// the keys while the editor has them. The table keeps the edit's cell and
// decides what is stored; the editor owns its window.
#include <string>

class CellEditor {
 public:
  virtual ~CellEditor() = default;
  // Shows a cell's stored text, unmodified, the whole of it selected.
  virtual void ShowText(const std::string& text) = 0;
  // The text as typed.
  virtual std::string Text() = 0;
  // 1 when the text changed since it was shown.
  virtual int IsModified() = 0;
  // Hidden, not destroyed (an in-cell editor after a commit).
  virtual void Hide() = 0;
  // A key while the editor has the keys; nonzero when it was used.
  virtual int OnKey(int message, int key, int isKeyDown) = 0;
  // The editor takes the keyboard focus.
  virtual void TakeFocus() = 0;
  // The whole text is selected, so the next typing replaces it (a text
  // the table refused).
  virtual void SelectText() = 0;
  // The table's window asked for the editor (its user message): the
  // editor makes its window unless it has one.
  virtual void Open() {}
  // The table painted (it may have scrolled): an editor over a cell
  // follows it.
  virtual void FollowCell() {}
};
