/*
 * Plays a window system in memory: it keeps the state of frames and document windows, and sends
 * events straight to their handlers through Inject, before the call that caused them returns. Many
 * requests also add a line to calls_, so a test can check what was asked and in what order.
 * Nothing happens by itself: tests move time with AdvanceClock, ask for painting with
 * PaintPending, and queue the answers to message boxes and popup menus beforehand. Handlers may
 * create or destroy windows while an event runs, so the state must be looked up again after an
 * Inject.
 */
#include "platform/recording_window_system.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gui_calls.h"
#include "platform/recording_editing_control.h"
#include "platform/rect_geometry.h"

namespace platform {

RecordingWindowSystem::RecordingWindowSystem() = default;

WindowId RecordingWindowSystem::CreateFrame(const std::string& title, WindowHandler* handler) {
  const WindowId id = nextId_++;
  Window& w = windows_[id];
  w.title = title;
  w.handler = handler;
  calls_.push_back("CreateFrame " + title);
  // The handler gets kCreate before the caller has the id, so it must take the id from the event
  // call.
  Inject(id, {EventKind::kCreate});
  return id;
}

void RecordingWindowSystem::ShowFrame(WindowId frame) {
  if (!IsWindow(frame)) return;
  windows_[frame].shown = true;
  calls_.push_back("ShowFrame");
  // A shown frame fills the screen, and its handler learns the size through kSize.
  Resize(frame, screen_.width, screen_.height);
}

void RecordingWindowSystem::DestroyWindow(WindowId window) {
  if (!IsWindow(window)) return;
  // A frame's dialogs (owned by it or by its documents) and documents go
  // first, each as it would on its own.
  const bool frame = !windows_[window].document && windows_[window].parent == kNoWindow &&
                     !templateDialogs_.IsDialog(window);
  // The ids are collected first because each nested DestroyWindow erases from windows_, which must
  // not happen while the loop walks it.
  if (frame) {
    std::vector<WindowId> dialogs, documents;
    for (auto& [id, w] : windows_) {
      if (w.document && w.frame == window) documents.push_back(id);
      if (!templateDialogs_.IsDialog(id)) continue;
      const WindowId owner = templateDialogs_.Get(id).owner;
      if (owner == window || (IsWindow(owner) && windows_[owner].document && windows_[owner].frame == window))
        dialogs.push_back(id);
    }
    for (WindowId id : dialogs) DestroyWindow(id);
    // Destroying the active document brings another one forward, so documents still waiting here
    // may get kActivate first. With documents 2, 3 and 4 and 2 active, 3 is activated, then 4,
    // then none.
    for (WindowId id : documents) DestroyWindow(id);
    if (!IsWindow(window)) return;  // a handler destroyed the frame meanwhile
    active_.erase(window);
  }
  calls_.push_back("DestroyWindow");
  // The handler hears of the end while the window's entry still exists, so it can still query the
  // window.
  Inject(window, {EventKind::kDestroy});
  templateDialogs_.Forget(window);
  // Copied now, since the entry is erased before the choice of the next active document needs
  // them.
  const bool document = windows_[window].document;
  const WindowId documentFrame = windows_[window].frame;
  windows_.erase(window);
  if (focus_ == window) focus_ = kNoWindow;
  if (capture_ == window) capture_ = kNoWindow;
  // Timers left behind would make AdvanceClock fire for a window that is gone.
  for (auto it = nextFire_.begin(); it != nextFire_.end();)
    it = it->first.first == window ? nextFire_.erase(it) : std::next(it);
  // As an MDI area does: the active document gone, the first other one
  // made comes forward.
  auto active = active_.find(documentFrame);
  if (!document || active == active_.end() || active->second != window) return;
  // Erased before the search, so a frame whose last document went has no active entry. The dead
  // window gets no kActivate 0.
  active_.erase(active);
  for (auto& [id, w] : windows_) {
    if (!w.document || w.frame != documentFrame) continue;
    active_[documentFrame] = id;
    Inject(id, {EventKind::kActivate, 1});
    return;
  }
}

void RecordingWindowSystem::SetMenuBar(WindowId frame, const std::vector<MenuEntry>& menu) {
  if (IsWindow(frame)) windows_[frame].menu = menu;
}

void RecordingWindowSystem::EnableMenuItem(WindowId frame, int commandId, bool enabled) {
  // Stored inverted, so a command never mentioned here reads as false and counts as enabled in
  // PressKey.
  if (IsWindow(frame)) windows_[frame].disabled[commandId] = !enabled;
}

void RecordingWindowSystem::PlaceChild(WindowId frame, FrameChild child, const Rect& rect) {
  if (IsWindow(frame)) windows_[frame].children[child] = rect;
}

void RecordingWindowSystem::SetStatusText(WindowId frame, const std::string& text) {
  if (IsWindow(frame)) windows_[frame].status = text;
}

Rect RecordingWindowSystem::ClientRect(WindowId window) const {
  return IsWindow(window) ? windows_.at(window).client : Rect{};
}

void RecordingWindowSystem::SetTimer(WindowId window, int timerId, int milliseconds) {
  if (!IsWindow(window)) return;
  // AdvanceClock also relies on this: with a period of 0 the due time would never pass the end and
  // its loop would not stop.
  const int period = milliseconds > 0 ? milliseconds : 1;  // a zero period fires once per tick
  windows_[window].timers[timerId] = period;
  // Due times are absolute clock values. Setting a timer again under the same id replaces its
  // period and restarts the wait from now.
  nextFire_[{window, timerId}] = clock_ + period;
}

void RecordingWindowSystem::KillTimer(WindowId window, int timerId) {
  if (IsWindow(window)) windows_[window].timers.erase(timerId);
  nextFire_.erase({window, timerId});
}

BoxAnswer RecordingWindowSystem::MessageBox(WindowId owner, const std::string& text, const std::string& title,
                                            BoxButtons buttons, BoxAnswer defaultButton) {
  // Recorded before the answer is looked up, so a test can see the box even when no answer was
  // queued and the call throws.
  boxes_.push_back({owner, text, title, buttons, defaultButton});
  if (answers_.empty()) throw std::logic_error("unscripted message box: " + text);
  const BoxAnswer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

LoopState RecordingWindowSystem::Dispatch(bool wait) {
  // Never blocks: a caller that wants to wait is told kWouldBlock instead. Pending work runs
  // before quit_ is read, so a quit set by that work is reported by the same call.
  ++dispatches_;
  if (work_) work_->RunPending();
  if (quit_) return LoopState::kQuit;
  return wait ? LoopState::kWouldBlock : LoopState::kRunning;
}

// Delivers one event at once and returns the handler's result, or 0 when the window is gone or has
// no handler. The handler may destroy this or other windows, so a reference into windows_ held
// across the call may dangle.
long RecordingWindowSystem::Inject(WindowId window, const WindowEvent& event) {
  if (!IsWindow(window) || !windows_[window].handler) return 0;
  GuardedHandler guard(windows_[window].handler);
  return guard.Handle(window, event);
}

void RecordingWindowSystem::Resize(WindowId window, int width, int height) {
  if (!IsWindow(window)) return;
  windows_[window].client = {0, 0, width, height};
  Inject(window, {EventKind::kSize, width, height});
}

// Fires due timers in order of time, not of timer. With periods of 30 and 50 set at 0, advancing
// by 100 fires at 30, 50, 60, 90 and 100.
void RecordingWindowSystem::AdvanceClock(int milliseconds) {
  const long end = clock_ + milliseconds;
  for (;;) {
    // Searched afresh each round because a handler may set or kill timers. Of two timers due at
    // the same moment, the one earlier in nextFire_ goes first.
    auto due = nextFire_.end();
    for (auto it = nextFire_.begin(); it != nextFire_.end(); ++it)
      if (it->second <= end && (due == nextFire_.end() || it->second < due->second)) due = it;
    if (due == nextFire_.end()) break;
    // A copy of the key, not a reference, as the handler may erase this entry.
    const auto [window, timerId] = due->first;
    // The clock stands at the due time during the event, so a timer set by the handler counts from
    // then and can still fire within this advance.
    clock_ = due->second;
    // Moved on before the event, because due may be invalid once the handler has run.
    due->second += windows_[window].timers[timerId];
    Inject(window, {EventKind::kTimer, timerId});
  }
  clock_ = end;
}

}  // namespace platform

namespace platform {
namespace {

// The form rectangles take in calls_: x,y,width,height. Tests that compare those lines depend on
// it.
std::string Text(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
         std::to_string(r.height);
}

bool Empty(const Rect& r) { return r.width <= 0 || r.height <= 0; }

const char* BarName(ScrollBar bar) { return bar == ScrollBar::kHorizontal ? "H" : "V"; }

}  // namespace

void RecordingWindowSystem::SetMenuItemText(WindowId frame, int commandId, const std::string& caption,
                                            const std::string& shortcut) {
  // Caption and shortcut are joined by a tab. PressKey does not read this text: it matches the
  // accelerators and the shortcuts given to SetMenuBar.
  if (IsWindow(frame)) windows_[frame].itemText[commandId] = shortcut.empty() ? caption : caption + "\t" + shortcut;
}

void RecordingWindowSystem::CheckMenuItem(WindowId frame, int commandId, bool checked) {
  if (IsWindow(frame)) windows_[frame].checked[commandId] = checked;
}

void RecordingWindowSystem::SetMenuItemPopup(WindowId frame, int commandId, const std::string& caption,
                                             const std::vector<MenuEntry>& items) {
  if (IsWindow(frame)) windows_[frame].itemPopups[commandId] = {caption, items};
}

void RecordingWindowSystem::SetAccelerators(WindowId frame, const std::vector<Accelerator>& keys) {
  if (IsWindow(frame)) windows_[frame].accelerators = keys;
}

// Returns the next queued choice and sends no kCommand, so acting on the id is up to the caller.
// The call and the menu are recorded before the throw for an empty queue.
int RecordingWindowSystem::TrackPopupMenu(WindowId owner, const std::vector<MenuEntry>& menu, int x, int y) {
  calls_.push_back("Popup " + std::to_string(owner) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                   std::to_string(menu.size()));
  lastPopup_ = menu;
  if (popups_.empty()) throw std::logic_error("unscripted popup menu");
  const int id = popups_.front();
  popups_.pop_front();
  return id;
}

void RecordingWindowSystem::SetToolbarButtons(WindowId frame, const std::vector<ToolbarButton>& buttons) {
  if (!IsWindow(frame)) return;
  Window& w = windows_[frame];
  w.toolbar = buttons;
  // Kept the same length as the toolbar, because the range checks on w.toolbar also guard the
  // access to toolbarState. New buttons lose any state set earlier.
  w.toolbarState.assign(buttons.size(), {});
  calls_.push_back("Toolbar " + std::to_string(frame) + " " + std::to_string(buttons.size()));
}

void RecordingWindowSystem::SetToolbarButtonState(WindowId frame, int position, bool enabled, bool alternate) {
  if (!IsWindow(frame)) return;
  Window& w = windows_[frame];
  if (position < 0 || position >= static_cast<int>(w.toolbar.size())) return;
  w.toolbarState[position] = {enabled, alternate};
  calls_.push_back("ToolbarState " + std::to_string(frame) + " " + std::to_string(position) +
                   (enabled ? " enabled" : " disabled") + (alternate ? " alternate" : ""));
}

void RecordingWindowSystem::ClickToolbar(WindowId frame, int position) {
  if (!IsWindow(frame)) return;
  const Window& w = windows_[frame];
  if (position < 0 || position >= static_cast<int>(w.toolbar.size())) return;
  const int id = w.toolbar[position].commandId;
  // Acts as a click would: a disabled button, or one without a positive command id, sends nothing.
  if (id > 0 && w.toolbarState[position].enabled) Inject(frame, {EventKind::kCommand, id});
}

// Looks the keys up among the accelerators first and then in the menu, taking the first match; an
// id of 0 means none was found. True means that a kCommand was sent, not that the handler did
// anything with it.
bool RecordingWindowSystem::PressKey(WindowId frame, const std::string& keys) {
  if (!IsWindow(frame)) return false;
  int id = 0;
  for (const Accelerator& key : windows_[frame].accelerators)
    if (key.keys == keys) {
      id = key.commandId;
      break;
    }
  if (id == 0)
    for (const MenuEntry& entry : windows_[frame].menu)
      if (entry.kind == MenuEntry::kItem && entry.shortcut == keys) {
        id = entry.id;
        break;
      }
  if (id == 0) return false;
  // Sent first so the handler can bring its menu states up to date, as before a menu opens. Only
  // then is the disabled flag worth reading, and the window may be gone by then.
  Inject(frame, {EventKind::kInitMenu});
  if (!IsWindow(frame) || windows_[frame].disabled[id]) return false;
  Inject(frame, {EventKind::kCommand, id});
  return true;
}

WindowId RecordingWindowSystem::CreateDocumentWindow(WindowId frame, WindowHandler* handler) {
  if (!IsWindow(frame)) return kNoWindow;
  const WindowId id = nextId_++;
  Window& w = windows_[id];
  w.handler = handler;
  w.document = true;
  w.frame = frame;
  // New documents cascade as a system would place them.
  const int offset = 24 * static_cast<int>((id % 8));
  w.frameRect = {offset, offset, 400, 300};
  calls_.push_back("CreateDocument " + std::to_string(id));
  // Creation is announced before the first size, so the handler can set itself up before it gets
  // kSize. The new document is not made active here.
  Inject(id, {EventKind::kCreate});
  PlaceClient(id);
  return id;
}

// Derives the client area from the outer rectangle, less borders, caption and the scroll bars
// shown. Callers change frameRect or barShown first and then call this. A minimised window gets
// its new client size stored but no kSize.
void RecordingWindowSystem::PlaceClient(WindowId window) {
  Window& w = windows_[window];
  const Rect& f = w.frameRect;
  const Rect client{0, 0, std::max(0, f.width - 2 * kBorder - (w.barShown[1] ? kBarExtent : 0)),
                    std::max(0, f.height - 2 * kBorder - kCaption - (w.barShown[0] ? kBarExtent : 0))};
  // Without this check, moving a window without resizing it would send a needless kSize.
  if (client == w.client) return;
  w.client = client;
  if (w.showMode != ShowMode::kMinimize) Inject(window, {EventKind::kSize, client.width, client.height});
}

void RecordingWindowSystem::SetWindowTitle(WindowId window, const std::string& title) {
  if (!IsWindow(window)) return;
  windows_[window].title = title;
  calls_.push_back("Title " + std::to_string(window) + " " + title);
}

void RecordingWindowSystem::ShowWindow(WindowId window, ShowMode mode) {
  if (!IsWindow(window)) return;
  // The order must follow that of ShowMode, whose value is the index.
  static const char* names[] = {"show", "shownoactivate", "hide", "minimize", "maximize", "restore"};
  calls_.push_back(std::string("Show ") + std::to_string(window) + " " + names[static_cast<int>(mode)]);
  Window& w = windows_[window];
  w.shown = mode != ShowMode::kHide;
  if (mode == ShowMode::kShow && w.showMode != ShowMode::kHide) return;  // keeps minimised or maximised
  w.showMode = mode;
  if (mode == ShowMode::kMaximize && IsWindow(w.frame)) {
    // A maximised document fills the area placed for the MDI client, or the frame's whole client
    // area if none was placed.
    const Rect area = Get(w.frame).children.count(FrameChild::kMdiClient)
                          ? Get(w.frame).children.at(FrameChild::kMdiClient)
                          : Get(w.frame).client;
    // Borders and caption lie outside the area, so the client part fills it exactly: an 800 x 600
    // area gives a client of 800 x 600 when no scroll bar is shown.
    w.frameRect = {-kBorder, -kBorder - kCaption, area.width + 2 * kBorder, area.height + 2 * kBorder + kCaption};
    PlaceClient(window);
  }
}

bool RecordingWindowSystem::IsMinimized(WindowId window) const {
  return IsWindow(window) && windows_.at(window).showMode == ShowMode::kMinimize;
}

Rect RecordingWindowSystem::FrameRect(WindowId window) const {
  return IsWindow(window) ? windows_.at(window).frameRect : Rect{};
}

void RecordingWindowSystem::MoveWindow(WindowId window, const Rect& frameRect, bool repaint) {
  if (!IsWindow(window)) return;
  calls_.push_back("Move " + std::to_string(window) + " " + Text(frameRect) + (repaint ? "" : " norepaint"));
  Window& w = windows_[window];
  if (w.showMode == ShowMode::kMaximize) w.showMode = ShowMode::kRestore;
  w.frameRect = frameRect;
  // The client area is updated before Invalidate, which marks the client as it is then.
  PlaceClient(window);
  if (repaint) Invalidate(window, nullptr);
}

void RecordingWindowSystem::SizeClient(WindowId window, int width, int height) {
  if (!IsWindow(window)) return;
  Window& w = windows_[window];
  // Grows the frame by the difference, so borders and visible bars need no separate sum: a client
  // 300 wide asked to be 350 adds 50 to the frame.
  w.frameRect.width += width - w.client.width;
  w.frameRect.height += height - w.client.height;
  calls_.push_back("SizeClient " + std::to_string(window) + " " + std::to_string(width) + "x" +
                   std::to_string(height));
  PlaceClient(window);
}

void RecordingWindowSystem::ActivateDocument(WindowId window) {
  if (!IsWindow(window) || !windows_[window].document) return;
  const WindowId frame = windows_[window].frame;
  const WindowId previous = ActiveDocument(frame);
  calls_.push_back("Activate " + std::to_string(window));
  if (previous == window) return;
  // Set before either event, so both handlers already see the new document through ActiveDocument.
  // The one losing activation hears first. A document already active is logged but gets no event.
  active_[frame] = window;
  if (previous != kNoWindow) Inject(previous, {EventKind::kActivate, 0});
  Inject(window, {EventKind::kActivate, 1});
}

WindowId RecordingWindowSystem::ActiveDocument(WindowId frame) const {
  auto it = active_.find(frame);
  return it != active_.end() && IsWindow(it->second) ? it->second : kNoWindow;
}

void RecordingWindowSystem::SetFocus(WindowId window) {
  // Unlike ActivateDocument, a repeated request leaves no line in calls_.
  if (!IsWindow(window) || focus_ == window) return;
  const WindowId previous = FocusWindow();
  focus_ = window;
  calls_.push_back("Focus " + std::to_string(window));
  if (previous != kNoWindow) Inject(previous, {EventKind::kFocus, 0});
  Inject(window, {EventKind::kFocus, 1});
}

void RecordingWindowSystem::Invalidate(WindowId window, const Rect* rect) {
  if (!IsWindow(window)) return;
  Window& w = windows_[window];
  // A null rect means the whole client area. The log keeps the rectangle as asked, while only its
  // part inside the client is stored; an empty part adds nothing to paint.
  const Rect r = rect ? Intersect(*rect, w.client) : w.client;
  calls_.push_back("Invalidate " + std::to_string(window) + " " + (rect ? Text(*rect) : std::string("all")));
  if (!Empty(r)) w.invalid.push_back(r);
}

void RecordingWindowSystem::Validate(WindowId window, const Rect* rect) {
  if (!IsWindow(window)) return;
  Window& w = windows_[window];
  calls_.push_back("Validate " + std::to_string(window) + " " + (rect ? Text(*rect) : std::string("all")));
  if (!rect) {
    w.invalid.clear();
    return;
  }
  // Only invalid rectangles wholly inside the validated one go; a system
  // would cut the others, which no caller here relies on.
  std::erase_if(w.invalid, [&](const Rect& r) { return Intersect(r, *rect) == r; });
}

// Returns the parts that the move uncovers but does not mark them invalid; a caller that wants
// them painted must do so.
std::vector<Rect> RecordingWindowSystem::ScrollPixels(WindowId window, const Rect& rect, int dx, int dy) {
  if (!IsWindow(window)) return {};
  calls_.push_back("Scroll " + std::to_string(window) + " " + Text(rect) + " " + std::to_string(dx) + "," +
                   std::to_string(dy));
  // A shift as large as the rectangle leaves no old pixels in it, so all of it is uncovered.
  if (std::abs(dx) >= rect.width || std::abs(dy) >= rect.height) return {rect};
  const std::vector<Rect> uncovered = UncoveredBands(rect, dx, dy);
  // Invalid parts move with the pixels.
  for (Rect& r : windows_[window].invalid) {
    const Rect inside = Intersect(r, rect);
    // With a rect of {0, 0, 100, 80} and dy = -20, an invalid {0, 10, 100, 30} moves to y = -10
    // and is cut to {0, 0, 100, 20}.
    if (inside == r) r = Intersect({r.x + dx, r.y + dy, r.width, r.height}, rect);
  }
  return uncovered;
}

void RecordingWindowSystem::SetScrollBar(WindowId window, ScrollBar bar, const ScrollBarState& state) {
  if (!IsWindow(window)) return;
  // Only the state is stored; the bar takes room from the client area through ShowScrollBar alone.
  windows_[window].bars[static_cast<int>(bar)] = state;
  std::string line = "ScrollBar " + std::to_string(window) + " " + BarName(bar);
  if (state.enabled)
    line += " " + std::to_string(state.minimum) + ".." + std::to_string(state.maximum) + " page " +
            std::to_string(state.page) + " pos " + std::to_string(state.position);
  else
    line += " disabled";
  calls_.push_back(line);
}

void RecordingWindowSystem::ShowScrollBar(WindowId window, ScrollBar bar, bool show) {
  if (!IsWindow(window)) return;
  Window& w = windows_[window];
  if (w.barShown[static_cast<int>(bar)] == show) return;
  w.barShown[static_cast<int>(bar)] = show;
  calls_.push_back(std::string("ShowScrollBar ") + std::to_string(window) + " " + BarName(bar) +
                   (show ? " on" : " off"));
  // A bar that appears or goes changes the client size, so the handler can get kSize before this
  // returns.
  PlaceClient(window);
}

void RecordingWindowSystem::SetCapture(WindowId window) {
  if (!IsWindow(window)) return;
  capture_ = window;
  calls_.push_back("Capture " + std::to_string(window));
}

void RecordingWindowSystem::ReleaseCapture() {
  if (capture_ == kNoWindow) return;
  capture_ = kNoWindow;
  calls_.push_back("ReleaseCapture");
}

// Leaves x and y untouched when the pointer is not over a document, so callers must check the
// result before using them.
WindowId RecordingWindowSystem::DocumentAtPointer(int* x, int* y) const {
  auto it = windows_.find(pointer_.window);
  if (it == windows_.end() || !it->second.document) return kNoWindow;
  *x = pointer_.x;
  *y = pointer_.y;
  return pointer_.window;
}

void RecordingWindowSystem::SetCursorShape(CursorShape shape) {
  // The order must follow that of CursorShape, whose value is the index.
  static const char* names[] = {"arrow", "wait", "nodrop", "dropfiles"};
  cursor_ = shape;
  calls_.push_back(std::string("Cursor ") + names[static_cast<int>(shape)]);
}

// Fixed colours, so that recorded drawings do not depend on the machine's settings.
std::uint32_t RecordingWindowSystem::SystemColour(ColourRole role) const {
  switch (role) {
    case ColourRole::kWindow: return 0xFFFFFFFF;
    case ColourRole::kWindowText: return 0xFF000000;
    case ColourRole::kButtonFace: return 0xFFF0F0F0;
    case ColourRole::kButtonText: return 0xFF000000;
    case ColourRole::kHighlight: return 0xFF308CC6;
    case ColourRole::kHighlightText: return 0xFFFFFFFF;
    case ColourRole::kMid: return 0xFFA0A0A0;
  }
  return 0xFF000000;
}

// Sends one kPaint for the box around all invalid rectangles and returns what was drawn. {0, 0,
// 10, 10} and {50, 20, 10, 10} become {0, 0, 60, 30}, so areas between them are painted too.
std::vector<RecordedDrawing> RecordingWindowSystem::PaintPending(WindowId window) {
  if (!IsWindow(window) || windows_[window].invalid.empty()) return {};
  Window& w = windows_[window];
  int x0 = w.invalid[0].x, y0 = w.invalid[0].y, x1 = x0 + w.invalid[0].width, y1 = y0 + w.invalid[0].height;
  for (const Rect& r : w.invalid) {
    x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
  }
  // Cleared before the handler runs, so that what it invalidates while painting stays for the next
  // call.
  w.invalid.clear();
  RecordingPainter painter;
  WindowEvent paint{EventKind::kPaint};
  paint.rect = {x0, y0, x1 - x0, y1 - y0};
  paint.painter = &painter;
  calls_.push_back("Paint " + std::to_string(window) + " " + Text(paint.rect));
  Inject(window, paint);
  return painter.Drawings();
}

std::unique_ptr<EditingControl> RecordingWindowSystem::CreateEditingControl(WindowId window,
                                                                           EditingControlListener* listener) {
  if (!IsWindow(window)) return nullptr;
  calls_.push_back("CreateEditingControl");
  // Each control gets the same clipboard, so text cut in one can be pasted in another. It holds a
  // reference, so it must not outlive clipboard_. The caller owns the control.
  return std::make_unique<RecordingEditingControl>(listener, clipboard_);
}

}  // namespace platform
