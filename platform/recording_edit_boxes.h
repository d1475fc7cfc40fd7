#pragma once
// The edit boxes and push buttons of the recording window system. Each is
// a window of it (it can take the focus) whose text, selection, modified
// flag and place are kept for the test, which types, presses keys, clicks
// and presses buttons as a person would: the handler sees the input
// first, and what it leaves acts on the box as a single-line edit does.
#include <map>
#include <string>
#include <vector>

#include "platform/edit_boxes.h"

namespace platform {

class RecordingWindowSystem;

class RecordingEditBoxes : public EditBoxes {
 public:
  struct Control {
    WindowId parent = kNoWindow;
    bool button = false;
    bool bordered = false;
    bool shown = false;
    int maxLength = 0;
    Rect rect;
    PainterFont font;
    std::string text;  // a button's caption
    int selStart = 0, selEnd = 0;  // the caret at selEnd
    bool modified = false;
    EditBoxHandler* handler = nullptr;
  };

  explicit RecordingEditBoxes(RecordingWindowSystem& system) : system_(system) {}

  WindowId CreateEditBox(WindowId parent, const Rect& rect, bool bordered, int maxLength,
                         EditBoxHandler* handler) override;
  WindowId CreatePushButton(WindowId parent, const Rect& rect, const std::string& caption,
                            EditBoxHandler* handler) override;
  void DestroyControl(WindowId control) override;
  void PlaceControl(WindowId control, const Rect& rect) override;
  void ShowControl(WindowId control, bool show) override;
  void FocusControl(WindowId control) override;
  void SetControlFont(WindowId control, const PainterFont& font) override;
  void SetEditText(WindowId box, const std::string& text) override;
  std::string EditText(WindowId box) const override;
  bool IsEditModified(WindowId box) const override;
  void SetEditModified(WindowId box, bool modified) override;
  void SelectEditText(WindowId box, int start, int end) override;
  void ReplaceEditSelection(WindowId box, const std::string& text) override;

  // Test side.
  bool IsControl(WindowId control) const { return controls_.count(control) != 0; }
  const Control& Get(WindowId control) const { return controls_.at(control); }
  // The controls made inside a window, in the order made.
  std::vector<WindowId> ControlsOf(WindowId parent) const;
  // A key pressed in the box; what the handler leaves moves the caret
  // (Left, Right, Home, End) or deletes (Back, Delete).
  void PressKey(WindowId box, int key, int keys = 0);
  // Characters typed one by one; each the handler lets through replaces
  // the selection, up to the box's length.
  void Type(WindowId box, const std::string& text);
  // A click in the box putting the caret before character position.
  void Click(WindowId box, int position);
  void PressButton(WindowId button);

 private:
  Control* Find(WindowId control);
  void Replace(Control& box, const std::string& text);
  RecordingWindowSystem& system_;
  std::map<WindowId, Control> controls_;
};

}  // namespace platform
