#pragma once
// Single-line edit boxes and push buttons placed inside a document window
// (or a dialog's control surface) by the framework: what a table's cell
// editor needs. Their input reaches a handler first, which may consume a
// key before the box acts on it. Rectangles are in the parent's client
// pixels; every control starts hidden.
#include <string>

#include "platform/painter/painter.h"
#include "platform/window_system.h"

namespace platform {

class EditBoxHandler {
 public:
  virtual ~EditBoxHandler() = default;
  // A key pressed in the box (virtual key, MouseKeys bits of shift and
  // control); true consumes it: the box does nothing with it.
  virtual bool OnBoxKey(int key, int keys) = 0;
  // A character typed in the box; true swallows it.
  virtual bool OnBoxChar(int character) = 0;
  // A mouse button went down in the box, before the box moves its caret.
  virtual void OnBoxClick() = 0;
  // The push button was pressed.
  virtual void OnButtonPress() = 0;
  // True while the text is edited within (after a click into it, or
  // while a typed text waits): Ctrl+A then selects the box's text instead
  // of reaching the frame.
  virtual bool EditsWithinText() { return false; }
};

class EditBoxes {
 public:
  virtual ~EditBoxes() = default;
  // A right-aligned edit box holding at most maxLength characters, with a
  // border or without one. Ctrl+Z, C, A, S and W are left to the frame's
  // accelerators (Ctrl+A not while the handler edits within the text). A
  // box keeps its selection while another window has the keys.
  virtual WindowId CreateEditBox(WindowId parent, const Rect& rect, bool bordered, int maxLength,
                                 EditBoxHandler* handler) = 0;
  virtual WindowId CreatePushButton(WindowId parent, const Rect& rect, const std::string& caption,
                                    EditBoxHandler* handler) = 0;
  virtual void DestroyControl(WindowId control) = 0;
  virtual void PlaceControl(WindowId control, const Rect& rect) = 0;
  virtual void ShowControl(WindowId control, bool show) = 0;
  virtual void FocusControl(WindowId control) = 0;
  virtual void SetControlFont(WindowId control, const PainterFont& font) = 0;
  // The text replaced, the box unmodified.
  virtual void SetEditText(WindowId box, const std::string& text) = 0;
  virtual std::string EditText(WindowId box) const = 0;
  // Set by typing since the text was set or the flag cleared.
  virtual bool IsEditModified(WindowId box) const = 0;
  virtual void SetEditModified(WindowId box, bool modified) = 0;
  // Characters start..end selected (end past the text: to its end).
  virtual void SelectEditText(WindowId box, int start, int end) = 0;
  // The selection replaced by text, as typing it would (the box modified).
  virtual void ReplaceEditSelection(WindowId box, const std::string& text) = 0;
};

}  // namespace platform
