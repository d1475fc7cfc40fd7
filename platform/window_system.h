#pragma once
// The windowing services the framework needs, without any toolkit type:
// a frame with menu bar, toolbar, MDI area and status line, timers, message
// boxes, the screen's size and a way to hand the pending work of the GUI
// thread to the toolkit. Two back ends implement it: the Qt one (a module
// loaded when first needed) and a recording one for tests.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/painter/painter.h"

namespace platform {

class CommonDialogs;  // platform/common_dialogs.h
class Clipboard;      // platform/clipboard.h
class Printing;       // platform/printing.h
class DialogSystem;   // platform/dialogs.h
class EditBoxes;      // platform/edit_boxes.h
class EditingControl;          // platform/editing_control.h
class EditingControlListener;

// Window ids are checked: an id whose window has gone is refused, never
// reused for another window.
using WindowId = std::uint32_t;
constexpr WindowId kNoWindow = 0;

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// The frame's children, placed by the framework's layout.
enum class FrameChild { kToolbar, kMdiClient, kStatus };
constexpr int kMdiClientControlId = 3244;

// One row of a menu bar given as data: a popup opens a level that an end
// closes; items carry a command id, a caption with '&' before the access
// key and an optional shortcut text such as "Ctrl+N" or "Shift+Ctrl+.".
// An item not enabled shows grey.
struct MenuEntry {
  enum Kind { kItem, kSeparator, kPopup, kEnd } kind = kItem;
  int id = 0;
  std::string caption;
  std::string shortcut;
  bool enabled = true;
};

// What the layer reports to a window's handler; codes as the framework
// knows them (platform/key_codes.h). Points and rectangles are in the
// window's client pixels.
enum class EventKind {
  kCreate,
  kSize,
  kClose,         // a: 1 when the program itself asked
  kDestroy,
  kCommand,       // a: command id; b: notification code
  kInitMenu,
  kTimer,         // a: timer id
  kPaint,         // rect: the area to paint; painter: valid for this event only
  kDropFiles,
  kActivate,      // a document window: a 1 activated, 0 deactivated
  kFocus,         // a: 1 gained, 0 lost
  kKeyDown,       // a: virtual key; keys: shift and control
  kChar,          // a: the character typed (a Unicode code point)
  kMouse,         // a: mouse action; x, y; keys
  kMouseActivate, // a: hit code of a click on an inactive document; answer kMouseActivateAndEat to drop it
  kSetCursor,     // the mouse is over the client area: the handler sets the cursor shape
  kHScroll,       // a: scroll code; b: the 32-bit thumb position for codes 4 and 5
  kVScroll,
  kWheel,         // a: wheel delta, positive away from the user
  kContextMenu,   // x, y
  kUser,          // a message the framework posted to its own window; a: its argument
};

struct WindowEvent {
  WindowEvent(EventKind k, int first = 0, int second = 0) : kind(k), a(first), b(second) {}
  EventKind kind;
  int a = 0;  // size: width; command: id; timer: timer id
  int b = 0;  // size: height
  int x = 0, y = 0;
  int keys = 0;  // MouseKeys bits held during a mouse or key event
  Rect rect;
  Painter* painter = nullptr;
  std::vector<std::string> files;  // dropped files
};

// One handler per window; the result is the window procedure's answer. A
// close only asks: the handler destroys the window when it agrees.
class WindowHandler {
 public:
  virtual ~WindowHandler() = default;
  virtual long Handle(WindowId window, const WindowEvent& event) = 0;
};

enum class BoxButtons { kOk, kYesNo, kOkCancel, kYesNoCancel };
enum class BoxAnswer { kOk = 1, kCancel = 2, kYes = 6, kNo = 7 };

enum class ShowMode { kShow, kShowNoActivate, kHide, kMinimize, kMaximize, kRestore };
enum class ScrollBar { kHorizontal = 0, kVertical = 1 };

// A scroll bar's range, page and position. A bar that cannot scroll is
// shown disabled (range 0 to 0), not hidden.
struct ScrollBarState {
  int minimum = 0, maximum = 0, page = 0, position = 0;
  bool enabled = false;
  bool operator==(const ScrollBarState&) const = default;
};

enum class CursorShape { kArrow, kWait, kNoDrop, kDropFiles };

// Colours by what they paint, from the desktop's palette.
enum class ColourRole { kWindow, kWindowText, kButtonFace, kButtonText, kHighlight, kHighlightText, kMid };

// A key that runs a command whether or not a menu item shows it ("F1",
// "Ctrl+W"); such keys act before the focused window sees them.
struct Accelerator {
  std::string keys;
  int commandId = 0;
};

// A toolbar picture: width by height pixels, ARGB row by row (alpha 0 is
// transparent).
struct ToolbarImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

// A button of the frame's toolbar: its command id (1 to 49; 0 makes a
// separator), its picture and tooltip, and the alternate pair a button may
// switch to (a toggle such as Ready/Local Edit).
struct ToolbarButton {
  int commandId = 0;
  ToolbarImage picture, alternate;
  std::string tooltip, alternateTooltip;
};

// How the loop left a round of dispatching.
enum class LoopState { kRunning, kQuit, kWouldBlock };

// The work queued for the GUI thread (posts and blocking calls); the back
// end runs it from its loop after a Wake.
class PendingWork {
 public:
  virtual ~PendingWork() = default;
  virtual void RunPending() = 0;
  // What a handler threw where nothing could take it (a modeless dialog's
  // event), kept for the framework's loop to rethrow.
  virtual void Keep(std::exception_ptr error) = 0;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  virtual void SetPendingWork(PendingWork* work) = 0;

  // The frame: hidden until shown, then filling the screen's available
  // area. kNoWindow when it cannot be made.
  virtual WindowId CreateFrame(const std::string& title, WindowHandler* handler) = 0;
  virtual void ShowFrame(WindowId frame) = 0;
  // A document window that goes while it is the active one: the MDI area
  // activates another of its own choosing (the first made), reported as
  // kActivate.
  virtual void DestroyWindow(WindowId window) = 0;
  virtual bool IsWindow(WindowId window) const = 0;
  virtual void SetMenuBar(WindowId frame, const std::vector<MenuEntry>& menu) = 0;
  // The popup of the bar (from 0) that lists the open document windows
  // below its items whenever it opens, the active one checked; choosing
  // one activates it. Kept across later menu bars.
  virtual void SetWindowListMenu(WindowId frame, int popup) = 0;
  virtual void EnableMenuItem(WindowId frame, int commandId, bool enabled) = 0;
  virtual void PlaceChild(WindowId frame, FrameChild child, const Rect& rect) = 0;
  virtual void SetStatusText(WindowId frame, const std::string& text) = 0;
  virtual Rect ClientRect(WindowId window) const = 0;
  virtual Rect AvailableScreen() const = 0;

  virtual void SetTimer(WindowId window, int timerId, int milliseconds) = 0;
  virtual void KillTimer(WindowId window, int timerId) = 0;

  // A modal box owned by the window (or none); runs the loop until answered.
  virtual BoxAnswer MessageBox(WindowId owner, const std::string& text, const std::string& title,
                               BoxButtons buttons, BoxAnswer defaultButton) = 0;
  virtual void Beep() = 0;
  // Opens an address (a file:// page) in the user's browser (xdg-open)
  // without waiting for it. When no program takes the address, `refused`
  // runs on the GUI thread: at once when the opener cannot start, else
  // when it ends without success (it may try browsers for many seconds).
  virtual void OpenUrl(const std::string& url, std::function<void()> refused) = 0;

  // Dispatches what is pending, waiting for something first when wait is
  // set; work posted with the call queue runs here too.
  virtual LoopState Dispatch(bool wait) = 0;
  // Ends the loop: the next Dispatch answers kQuit.
  virtual void PostQuit() = 0;
  // Wakes a Dispatch waiting on the GUI thread; callable from any thread.
  virtual void Wake() = 0;
  // A key press on the window that has the keyboard focus, as a person
  // would type it ("Return", "Escape", "Alt+F", "X").
  virtual void SendKey(const std::string& key) = 0;

  // Menus beyond the bar: texts and check marks changed in place, keys
  // without a menu item, and a popup menu at a client point of the owner
  // that answers the chosen command (0: none).
  virtual void SetMenuItemText(WindowId frame, int commandId, const std::string& caption,
                               const std::string& shortcut) = 0;
  virtual void CheckMenuItem(WindowId frame, int commandId, bool checked) = 0;
  virtual void SetAccelerators(WindowId frame, const std::vector<Accelerator>& keys) = 0;
  virtual int TrackPopupMenu(WindowId owner, const std::vector<MenuEntry>& menu, int x, int y) = 0;
  // The item of the command becomes a popup item with the caption whose
  // menu holds the items given (kItem rows; a later call replaces them).
  // It keeps the command id, so enabling it greys or enables the popup.
  virtual void SetMenuItemPopup(WindowId frame, int commandId, const std::string& caption,
                                const std::vector<MenuEntry>& items) = 0;

  // The toolbar's buttons, replaced as a whole (none: an empty bar); each
  // starts enabled with its own picture. A click is a kCommand with the
  // button's id to the frame. Positions count from 0, separators included.
  virtual void SetToolbarButtons(WindowId frame, const std::vector<ToolbarButton>& buttons) = 0;
  virtual void SetToolbarButtonState(WindowId frame, int position, bool enabled, bool alternate) = 0;

  // Document windows: children of the frame's MDI area with a title bar,
  // both scroll bars and a surface that only the framework paints (on
  // kPaint, with the painter the event carries). Hidden until shown.
  virtual WindowId CreateDocumentWindow(WindowId frame, WindowHandler* handler) = 0;
  virtual void SetWindowTitle(WindowId window, const std::string& title) = 0;
  virtual void ShowWindow(WindowId window, ShowMode mode) = 0;
  virtual bool IsMinimized(WindowId window) const = 0;
  // The document's outer rectangle in its MDI area; moving it repaints
  // when asked, and a maximised document moved is restored (tiling one
  // leaves it maximised no longer).
  virtual Rect FrameRect(WindowId window) const = 0;
  virtual void MoveWindow(WindowId window, const Rect& frameRect, bool repaint) = 0;
  // Resizes the document, not moving it, so that its client area is
  // width by height.
  virtual void SizeClient(WindowId window, int width, int height) = 0;
  virtual void ActivateDocument(WindowId window) = 0;
  virtual WindowId ActiveDocument(WindowId frame) const = 0;
  virtual void SetFocus(WindowId window) = 0;
  virtual WindowId FocusWindow() const = 0;

  // Surfaces. Invalidated areas are painted later by one kPaint; a null
  // rectangle is the whole client area.
  virtual void Invalidate(WindowId window, const Rect* rect) = 0;
  virtual void Validate(WindowId window, const Rect* rect) = 0;
  // Moves the pixels inside rect by (dx, dy), clipped to rect; answers the
  // part of rect the move uncovered, which it does not invalidate.
  virtual std::vector<Rect> ScrollPixels(WindowId window, const Rect& rect, int dx, int dy) = 0;
  virtual void SetScrollBar(WindowId window, ScrollBar bar, const ScrollBarState& state) = 0;
  // Shows or removes a bar; the client area changes and a kSize follows.
  virtual void ShowScrollBar(WindowId window, ScrollBar bar, bool show) = 0;
  virtual void SetCapture(WindowId window) = 0;
  virtual void ReleaseCapture() = 0;
  virtual WindowId CaptureWindow() const = 0;
  // The document window under the mouse pointer and the pointer in its
  // client pixels; kNoWindow when the pointer is over no document window.
  virtual WindowId DocumentAtPointer(int* x, int* y) const = 0;
  virtual void SetCursorShape(CursorShape shape) = 0;
  // Sets the cursor again where it is, so the shape under it is re-chosen.
  virtual void RefreshCursorShape() = 0;

  // Metrics: the colours of the palette, pixels per inch (96) and text
  // measured as a paint would draw it, also outside a paint.
  virtual std::uint32_t SystemColour(ColourRole role) const = 0;
  virtual int PixelsPerInch() const = 0;
  virtual TextMeasurer& Measurer() = 0;

  // The common dialogs, the clipboard and the printers of this system.
  virtual CommonDialogs& Dialogs() = 0;
  virtual Clipboard& SystemClipboard() = 0;
  virtual Printing& Printers() = 0;
  // Dialogs from templates in dialog units (platform/dialogs.h).
  virtual DialogSystem& TemplateDialogs() = 0;
  // Edit boxes and buttons inside document windows (platform/edit_boxes.h).
  virtual EditBoxes& EditControls() = 0;

  // A text-editing control that fills the document window in place of its
  // surface and bars, telling the listener what happens; null when the
  // window is gone.
  virtual std::unique_ptr<EditingControl> CreateEditingControl(WindowId window,
                                                               EditingControlListener* listener) = 0;
};

}  // namespace platform
