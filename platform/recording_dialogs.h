#pragma once
// The dialogs of the recording window system: each dialog is recorded
// with its controls in pixels and every call made on it is logged
// ("SetText 5 1003 abc"). A modal dialog runs the script a test gave
// (it sets fields and presses buttons as a person would); a modal dialog
// nobody scripted, or one its script leaves open, is a test failure: the
// run throws.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/painter/painter.h"

namespace platform {

class RecordingWindowSystem;

class RecordingDialogs : public DialogSystem {
 public:
  struct Control {
    ControlKind kind;
    int id = 0;
    unsigned style = 0;
    Rect rect;  // client pixels of the dialog
    std::string text;
    bool checked = false, enabled = true, shown = true;
    std::vector<std::string> items;
    int selection = -1;
    int minimum = 0, maximum = 100, position = 0;
    int selStart = 0, selEnd = 0;
    WindowId surface = kNoWindow;
  };
  struct Dialog {
    std::string title;
    WindowId owner = kNoWindow;
    bool modal = false;
    DialogBaseUnits base;
    PainterFont font;
    Rect frame;   // screen pixels, borders and caption included
    Rect client;  // client size in pixels at (0, 0)
    std::vector<Control> controls;
    DialogHandler* handler = nullptr;
    int focus = 0;  // the focused control's id
    bool ended = false;
    int result = 0;
  };
  using Script = std::function<void(RecordingDialogs& dialogs, WindowId dialog)>;

  explicit RecordingDialogs(RecordingWindowSystem& system);
  ~RecordingDialogs() override;

  int RunModal(WindowId owner, const DialogTemplate& dialog, DialogHandler* handler) override;
  WindowId CreateModeless(WindowId owner, const DialogTemplate& dialog, DialogHandler* handler) override;
  void EndDialog(WindowId dialog, int result) override;
  Rect DialogRect(WindowId dialog) const override;
  void MoveDialog(WindowId dialog, int x, int y) override;
  void ResizeDialog(WindowId dialog, int width, int height) override;
  DialogBaseUnits BaseUnits(WindowId dialog) const override;
  Rect ControlRect(WindowId dialog, int id) const override;
  void MoveControl(WindowId dialog, int id, const Rect& pixels) override;
  int TextWidth(WindowId dialog, const std::string& text) const override;
  void SetText(WindowId dialog, int id, const std::string& text) override;
  std::string Text(WindowId dialog, int id) const override;
  void SetCheck(WindowId dialog, int id, bool checked) override;
  bool IsChecked(WindowId dialog, int id) const override;
  void EnableControl(WindowId dialog, int id, bool enabled) override;
  void ShowControl(WindowId dialog, int id, bool shown) override;
  void FocusControl(WindowId dialog, int id) override;
  void SelectText(WindowId dialog, int id, int start, int end) override;
  void AddItem(WindowId dialog, int id, const std::string& text) override;
  void ClearItems(WindowId dialog, int id) override;
  int ItemCount(WindowId dialog, int id) const override;
  std::string ItemText(WindowId dialog, int id, int index) const override;
  void SelectItem(WindowId dialog, int id, int index) override;
  int Selection(WindowId dialog, int id) const override;
  void SetRange(WindowId dialog, int id, int minimum, int maximum) override;
  void SetPosition(WindowId dialog, int id, int position) override;
  int Position(WindowId dialog, int id) const override;
  void SetTimer(WindowId dialog, int timerId, int milliseconds) override;
  void KillTimer(WindowId dialog, int timerId) override;
  WindowId ControlWindow(WindowId dialog, int id) const override;
  void BindSurface(WindowId control, WindowHandler* handler) override;
  WindowId PaintControlItself(WindowId dialog, int id) override;
  // Moves among the enabled, shown controls that take the focus (buttons,
  // boxes, fields, lists, spinners and surfaces), in template order.
  void FocusNextControl(WindowId dialog, bool previous) override;

  // Test side: the script of the next modal dialog, in order.
  void ScriptModal(Script script) { scripts_.push_back(std::move(script)); }
  bool IsDialog(WindowId window) const { return dialogs_.count(window) != 0; }
  const Dialog& Get(WindowId dialog) const { return dialogs_.at(dialog); }
  const Control& GetControl(WindowId dialog, int id) const;
  // What a person does: a click on a button (an automatic check box or
  // radio button takes its mark first), typing a field's text, picking a
  // list or combo item, a step of a spinner, Enter, Escape, the close box,
  // F1.
  void Press(WindowId dialog, int id);
  void Type(WindowId dialog, int id, const std::string& text);
  void Choose(WindowId dialog, int id, int index);
  void Spin(WindowId dialog, int id, int step);
  void PressEnter(WindowId dialog);
  void PressEscape(WindowId dialog);
  void CloseBox(WindowId dialog);
  void PressF1(WindowId dialog);
  // The dialog window goes (from the window system's DestroyWindow).
  void Forget(WindowId dialog);

 private:
  class Adapter;
  WindowId Make(WindowId owner, const DialogTemplate& dialog, DialogHandler* handler, bool modal);
  long Send(WindowId dialog, const DialogEvent& event);
  // A surface window over a control's rectangle, owned by the dialog.
  WindowId MakeSurface(WindowId dialog, Control& control);
  Control* Find(WindowId dialog, int id);
  const Control* Find(WindowId dialog, int id) const;
  void Log(const std::string& what, WindowId dialog, int id, const std::string& argument);

  RecordingWindowSystem& system_;
  std::map<WindowId, Dialog> dialogs_;
  std::map<WindowId, Adapter*> adapters_;
  std::deque<Script> scripts_;
};

}  // namespace platform
