#pragma once
// The windowing services the framework needs, without any toolkit type:
// a frame with menu bar, toolbar, MDI area and status line, timers, message
// boxes, the screen's size and a way to hand the pending work of the GUI
// thread to the toolkit. Two back ends implement it: the Qt one (a module
// loaded when first needed) and a recording one for tests.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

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
struct MenuEntry {
  enum Kind { kItem, kSeparator, kPopup, kEnd } kind = kItem;
  int id = 0;
  std::string caption;
  std::string shortcut;
};

// What the layer reports to a window's handler; codes as the framework
// knows them.
enum class EventKind { kCreate, kSize, kClose, kDestroy, kCommand, kInitMenu, kTimer, kPaint, kDropFiles };

struct WindowEvent {
  WindowEvent(EventKind k, int first = 0, int second = 0) : kind(k), a(first), b(second) {}
  EventKind kind;
  int a = 0;  // size: width; command: id; timer: timer id
  int b = 0;  // size: height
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

// How the loop left a round of dispatching.
enum class LoopState { kRunning, kQuit, kWouldBlock };

// The work queued for the GUI thread (posts and blocking calls); the back
// end runs it from its loop after a Wake.
class PendingWork {
 public:
  virtual ~PendingWork() = default;
  virtual void RunPending() = 0;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  virtual void SetPendingWork(PendingWork* work) = 0;

  // The frame: hidden until shown, then filling the screen's available
  // area. kNoWindow when it cannot be made.
  virtual WindowId CreateFrame(const std::string& title, WindowHandler* handler) = 0;
  virtual void ShowFrame(WindowId frame) = 0;
  virtual void DestroyWindow(WindowId window) = 0;
  virtual bool IsWindow(WindowId window) const = 0;
  virtual void SetMenuBar(WindowId frame, const std::vector<MenuEntry>& menu) = 0;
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
  // Opens an address (a file:// page) in the user's browser (xdg-open).
  virtual bool OpenUrl(const std::string& url) = 0;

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
};

}  // namespace platform
