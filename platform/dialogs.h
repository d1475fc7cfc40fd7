#pragma once
// Dialogs made from templates in dialog units: a title, a font, a size and
// place, and controls each with an id, a text, a style and a rectangle.
// Dialog units become pixels by the dialog font's base units (see
// dialog_units.h). Each dialog is a window with one handler; the custom
// controls ("DialogList", "DialogTable", "FolderTabs") are surfaces with
// window ids of their own that take the window system's surface events
// and operations, like a document's surface.
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace platform {

enum class ControlKind {
  kPushButton,
  kCheckBox,
  kRadioButton,
  kGroupBox,
  kStaticText,
  kEdit,
  kListBox,
  kComboBox,      // an edit field with a drop-down list
  kDropDownList,  // a combo box that only picks
  kUpDown,        // a spinner: its steps come to the handler (kSpin)
  kProgressBar,
  kDialogList,    // surfaces
  kDialogTable,
  kFolderTabs,
};

// Style bits; each kind heeds those that concern it.
enum ControlStyle : unsigned {
  kStyleNone = 0,
  kStyleDefault = 1u << 0,    // push button: Enter presses it
  kStyleMultiLine = 1u << 1,  // edit
  kStyleReadOnly = 1u << 2,   // edit
  kStyleNumber = 1u << 3,     // edit: digits only
  kStyleAuto = 1u << 4,       // check box and radio button: a click sets the mark
  kStyleHidden = 1u << 5,     // not shown until shown
  kStyleDisabled = 1u << 6,
  kStyleHScroll = 1u << 7,    // surfaces: with a horizontal scroll bar
  kStyleVScroll = 1u << 8,    // surfaces: with a vertical scroll bar
  kStyleSorted = 1u << 9,     // list and combo boxes
};

struct DialogControl {
  ControlKind kind = ControlKind::kStaticText;
  int id = 0;
  std::string text;
  unsigned style = kStyleNone;
  Rect rect;  // dialog units, in the dialog's client area
};

struct DialogTemplate {
  std::string title;
  std::string fontFace = "Tahoma";
  int pointSize = 9;
  Rect rect;  // dialog units: the place from the owner's client origin, the client size
  bool centred = true;  // placed on the screen by the system, the place ignored
  std::vector<DialogControl> controls;
};

// Notification codes of a command from a control, as the framework knows them.
enum NotifyCode {
  kNotifyClicked = 0,      // buttons; the lists' selection change
  kNotifySelChange = 1,    // list and combo boxes
  kNotifyDoubleClick = 2,  // list boxes
  kNotifyKillFocus = 0x200,
  kNotifyChange = 0x300,   // edit and combo text typed
};

// The ids of the two buttons that end a dialog, also sent by Enter and Escape.
constexpr int kOkId = 1, kCancelId = 2;
// The template id of a dialog's control n: OK and Cancel keep theirs, the
// others are numbered from 3 and carry 1000 + n.
constexpr int DialogControlId(int n) { return n < 3 ? n : n + 1000; }
// The control number of a template id: the inverse of DialogControlId.
constexpr int DialogControlNumber(int id) { return id < 1001 ? id : id - 1000; }

enum class DialogEventKind {
  kInit,     // the controls exist; answer nonzero to let the system place the focus
  kCommand,  // control: id; code: notification code
  kSpin,     // control: the up-down's id; code: the step (+1 for its up arrow); nonzero keeps its position
  kClose,    // the close box
  kTimer,    // code: timer id
  kHelp,     // F1
  kDestroy,  // the window goes
};

struct DialogEvent {
  DialogEventKind kind;
  int control = 0;
  int code = 0;
};

class DialogHandler {
 public:
  virtual ~DialogHandler() = default;
  virtual long Handle(WindowId dialog, const DialogEvent& event) = 0;
};

// A dialog font's base units in pixels: x pixels = units * x / 4, y pixels
// = units * y / 8.
struct DialogBaseUnits {
  int x = 0, y = 0;
  bool operator==(const DialogBaseUnits&) const = default;
};

class DialogSystem {
 public:
  virtual ~DialogSystem() = default;

  // Runs the dialog owned by owner (kNoWindow: none) until EndDialog and
  // answers the result EndDialog gave. What a handler threw during the run
  // is rethrown when the run is over.
  virtual int RunModal(WindowId owner, const DialogTemplate& dialog, DialogHandler* handler) = 0;
  // A dialog that runs beside the loop: made, initialised and shown before
  // this returns. kNoWindow when it cannot be made.
  virtual WindowId CreateModeless(WindowId owner, const DialogTemplate& dialog, DialogHandler* handler) = 0;
  // Ends a modal run with a result; a modeless dialog is destroyed with
  // DestroyWindow (which ends a modal run cancelled).
  virtual void EndDialog(WindowId dialog, int result) = 0;

  // The dialog's outer rectangle on the screen, and a move of it there
  // (the framework centres its dialogs by its own rule).
  virtual Rect DialogRect(WindowId dialog) const = 0;
  virtual void MoveDialog(WindowId dialog, int x, int y) = 0;
  // Gives the dialog a client area of width by height pixels, its place kept.
  virtual void ResizeDialog(WindowId dialog, int width, int height) = 0;

  virtual DialogBaseUnits BaseUnits(WindowId dialog) const = 0;
  // A control's rectangle in the dialog's client pixels; moving keeps its
  // z-order.
  virtual Rect ControlRect(WindowId dialog, int id) const = 0;
  virtual void MoveControl(WindowId dialog, int id, const Rect& pixels) = 0;
  // The width in pixels of a text in the dialog's font.
  virtual int TextWidth(WindowId dialog, const std::string& text) const = 0;

  virtual void SetText(WindowId dialog, int id, const std::string& text) = 0;
  virtual std::string Text(WindowId dialog, int id) const = 0;
  void SetNumber(WindowId dialog, int id, long value) { SetText(dialog, id, std::to_string(value)); }
  // False when the text is not a whole number (blanks around it allowed).
  bool Number(WindowId dialog, int id, long& value) const;
  virtual void SetCheck(WindowId dialog, int id, bool checked) = 0;
  virtual bool IsChecked(WindowId dialog, int id) const = 0;
  virtual void EnableControl(WindowId dialog, int id, bool enabled) = 0;
  virtual void ShowControl(WindowId dialog, int id, bool shown) = 0;
  virtual void FocusControl(WindowId dialog, int id) = 0;
  virtual void SelectText(WindowId dialog, int id, int start, int end) = 0;

  // List boxes and combo boxes; indices from 0, -1 for none.
  virtual void AddItem(WindowId dialog, int id, const std::string& text) = 0;
  // Many items in one step: a list of thousands of series fills at once.
  virtual void AddItems(WindowId dialog, int id, const std::vector<std::string>& texts);
  virtual void ClearItems(WindowId dialog, int id) = 0;
  virtual int ItemCount(WindowId dialog, int id) const = 0;
  virtual std::string ItemText(WindowId dialog, int id, int index) const = 0;
  virtual void SelectItem(WindowId dialog, int id, int index) = 0;
  virtual int Selection(WindowId dialog, int id) const = 0;

  // Up-down spinners and progress bars.
  virtual void SetRange(WindowId dialog, int id, int minimum, int maximum) = 0;
  virtual void SetPosition(WindowId dialog, int id, int position) = 0;
  virtual int Position(WindowId dialog, int id) const = 0;

  // Timers of the dialog; they come as kTimer events.
  virtual void SetTimer(WindowId dialog, int timerId, int milliseconds) = 0;
  virtual void KillTimer(WindowId dialog, int timerId) = 0;

  // The custom controls: their surfaces' window ids, and the handler that
  // takes their events (none until bound: no events reach anybody, and a
  // paint only clears the background).
  virtual WindowId ControlWindow(WindowId dialog, int id) const = 0;
  virtual void BindSurface(WindowId control, WindowHandler* handler) = 0;

  // The framework paints control id itself from now on (a framed group):
  // the control becomes a surface that keeps its text, place, shown and
  // enabled states, takes neither input nor the focus and lies under the
  // other controls. Answers its window id, which ControlWindow answers
  // from then on; a control that is a surface already answers its own.
  virtual WindowId PaintControlItself(WindowId dialog, int id) = 0;
  // Tab and Shift+Tab from a control that takes every key: the focus moves
  // to the next (previous) control that takes it.
  virtual void FocusNextControl(WindowId dialog, bool previous) = 0;
};

}  // namespace platform
