#pragma once
// A window system without a screen, for tests: it records the windows,
// menus, placements and calls made on it, runs posted work when the test
// dispatches, keeps a manual clock for timers and answers message boxes
// from a script (a box nobody scripted is a test failure: it throws).
// Document windows keep their invalid area, bars and title; drawing
// requests are logged as lines such as "Invalidate 3 0,0,100,16",
// "Scroll 3 0,16,100,144 0,-16", "ScrollBar 3 V 0..99 page 10 pos 20" or
// "ScrollBar 3 V disabled", and a paint is run by PaintPending.
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/painter/recording_painter.h"
#include "platform/recording_clipboard.h"
#include "platform/recording_common_dialogs.h"
#include "platform/recording_printing.h"
#include "platform/recording_dialogs.h"
#include "platform/recording_edit_boxes.h"
#include "platform/window_system.h"

namespace platform {

class RecordingWindowSystem : public WindowSystem {
 public:
  struct Box {
    WindowId owner;
    std::string text, title;
    BoxButtons buttons;
    BoxAnswer defaultButton;
  };
  struct Window {
    std::string title;
    WindowHandler* handler = nullptr;
    bool shown = false;
    Rect client;
    std::vector<MenuEntry> menu;
    std::map<int, bool> disabled;
    std::map<FrameChild, Rect> children;
    std::string status;
    std::map<int, int> timers;  // id -> period
    // Document windows.
    bool document = false;
    WindowId frame = kNoWindow;
    Rect frameRect;  // in the MDI area
    ShowMode showMode = ShowMode::kHide;
    std::vector<Rect> invalid;  // what the next paint covers
    ScrollBarState bars[2];
    bool barShown[2] = {true, true};
    std::map<int, std::string> itemText;  // command id -> caption
    std::map<int, bool> checked;
    struct ItemPopup {
      std::string caption;
      std::vector<MenuEntry> items;
    };
    std::map<int, ItemPopup> itemPopups;  // command id -> the popup it became
    std::vector<Accelerator> accelerators;
    WindowId parent = kNoWindow;  // a dialog's control surface: the dialog
    std::vector<ToolbarButton> toolbar;
    struct ButtonState {
      bool enabled = true, alternate = false;
    };
    std::vector<ButtonState> toolbarState;
  };
  // Border and bar sizes of a document window: the client area is the
  // frame rectangle less the borders, the caption and the bars shown.
  static constexpr int kBorder = 4, kCaption = 22, kBarExtent = 16;

  RecordingWindowSystem();

  void SetPendingWork(PendingWork* work) override { work_ = work; }
  WindowId CreateFrame(const std::string& title, WindowHandler* handler) override;
  void ShowFrame(WindowId frame) override;
  void DestroyWindow(WindowId window) override;
  bool IsWindow(WindowId window) const override { return windows_.count(window) != 0; }
  void SetMenuBar(WindowId frame, const std::vector<MenuEntry>& menu) override;
  // Menus are recorded, not shown: no popup lists the documents.
  void SetWindowListMenu(WindowId, int) override {}
  void EnableMenuItem(WindowId frame, int commandId, bool enabled) override;
  void PlaceChild(WindowId frame, FrameChild child, const Rect& rect) override;
  void SetStatusText(WindowId frame, const std::string& text) override;
  Rect ClientRect(WindowId window) const override;
  Rect AvailableScreen() const override { return screen_; }
  void SetTimer(WindowId window, int timerId, int milliseconds) override;
  void KillTimer(WindowId window, int timerId) override;
  BoxAnswer MessageBox(WindowId owner, const std::string& text, const std::string& title, BoxButtons buttons,
                       BoxAnswer defaultButton) override;
  void Beep() override { calls_.push_back("Beep"); }
  void OpenUrl(const std::string& url, std::function<void()>) override {
    calls_.push_back("OpenUrl " + url);
  }
  LoopState Dispatch(bool wait) override;
  void PostQuit() override { quit_ = true; }
  void Wake() override {}
  void SendKey(const std::string& key) override { calls_.push_back("SendKey " + key); }

  void SetMenuItemText(WindowId frame, int commandId, const std::string& caption, const std::string& shortcut) override;
  void CheckMenuItem(WindowId frame, int commandId, bool checked) override;
  void SetAccelerators(WindowId frame, const std::vector<Accelerator>& keys) override;
  int TrackPopupMenu(WindowId owner, const std::vector<MenuEntry>& menu, int x, int y) override;
  void SetMenuItemPopup(WindowId frame, int commandId, const std::string& caption,
                        const std::vector<MenuEntry>& items) override;
  void SetToolbarButtons(WindowId frame, const std::vector<ToolbarButton>& buttons) override;
  void SetToolbarButtonState(WindowId frame, int position, bool enabled, bool alternate) override;
  WindowId CreateDocumentWindow(WindowId frame, WindowHandler* handler) override;
  void SetWindowTitle(WindowId window, const std::string& title) override;
  void ShowWindow(WindowId window, ShowMode mode) override;
  bool IsMinimized(WindowId window) const override;
  Rect FrameRect(WindowId window) const override;
  void MoveWindow(WindowId window, const Rect& frameRect, bool repaint) override;
  void SizeClient(WindowId window, int width, int height) override;
  void ActivateDocument(WindowId window) override;
  WindowId ActiveDocument(WindowId frame) const override;
  void SetFocus(WindowId window) override;
  WindowId FocusWindow() const override { return IsWindow(focus_) ? focus_ : kNoWindow; }
  void Invalidate(WindowId window, const Rect* rect) override;
  void Validate(WindowId window, const Rect* rect) override;
  std::vector<Rect> ScrollPixels(WindowId window, const Rect& rect, int dx, int dy) override;
  void SetScrollBar(WindowId window, ScrollBar bar, const ScrollBarState& state) override;
  void ShowScrollBar(WindowId window, ScrollBar bar, bool show) override;
  void SetCapture(WindowId window) override;
  void ReleaseCapture() override;
  WindowId CaptureWindow() const override { return IsWindow(capture_) ? capture_ : kNoWindow; }
  WindowId DocumentAtPointer(int* x, int* y) const override;
  void SetCursorShape(CursorShape shape) override;
  void RefreshCursorShape() override { calls_.push_back("RefreshCursor"); }
  std::uint32_t SystemColour(ColourRole role) const override;
  int PixelsPerInch() const override { return 96; }
  TextMeasurer& Measurer() override { return measurer_; }
  // Scripted dialogs, an in-memory clipboard and recording printers.
  RecordingCommonDialogs& Dialogs() override { return dialogs_; }
  RecordingClipboard& SystemClipboard() override { return clipboard_; }
  RecordingPrinting& Printers() override { return printing_; }
  DialogSystem& TemplateDialogs() override { return templateDialogs_; }
  // A RecordingEditingControl on the window's clipboard.
  std::unique_ptr<EditingControl> CreateEditingControl(WindowId window, EditingControlListener* listener) override;
  // The dialogs, with their test side (scripts, presses, what they hold).
  RecordingDialogs& RecordedDialogs() { return templateDialogs_; }
  // The edit boxes, with their test side.
  RecordingEditBoxes& EditControls() override { return editBoxes_; }

  // Test side.
  void SetScreen(const Rect& screen) { screen_ = screen; }
  void ScriptAnswer(BoxAnswer answer) { answers_.push_back(answer); }
  // Sends an event to the window's handler, as the toolkit would.
  long Inject(WindowId window, const WindowEvent& event);
  // Resizes the window's client area and reports the size.
  void Resize(WindowId window, int width, int height);
  // Moves the clock on, firing each timer as often as its period passed.
  void AdvanceClock(int milliseconds);
  const Window& Get(WindowId window) const { return windows_.at(window); }
  const std::vector<Box>& Boxes() const { return boxes_; }
  const std::vector<std::string>& Calls() const { return calls_; }
  int Dispatches() const { return dispatches_; }
  // The calls logged since the last Clear.
  void ClearCalls() { calls_.clear(); }
  // Clicks the toolbar button at position as a person would: an enabled
  // button sends its command to the frame; a separator or a greyed button
  // sends nothing.
  void ClickToolbar(WindowId frame, int position);
  // Presses a key of the frame as a person would ("Ctrl+S"): the command
  // of its accelerator, else of the menu item showing the key, runs after
  // the menu states were brought up to date (kInitMenu), unless its item
  // is greyed then. False when no command ran.
  bool PressKey(WindowId frame, const std::string& keys);
  // Scripts the command a popup menu answers (none scripted: it throws).
  void ScriptPopup(int commandId) { popups_.push_back(commandId); }
  // The entries of the last popup menu shown.
  const std::vector<MenuEntry>& LastPopup() const { return lastPopup_; }
  // Runs the paint a window's invalid area asks for, as the toolkit would
  // after input: one kPaint over the bounding rectangle of the invalid
  // area with a recording painter, whose drawings are returned. Nothing
  // invalid: no paint, no drawings.
  std::vector<RecordedDrawing> PaintPending(WindowId window);
  CursorShape Cursor() const { return cursor_; }
  // Puts the mouse pointer over a window at a client point (kNoWindow:
  // over none).
  void MovePointer(WindowId window, int x, int y) { pointer_ = {window, x, y}; }

 private:
  std::map<WindowId, Window> windows_;
  WindowId nextId_ = 1;
  Rect screen_{0, 0, 1280, 1024};
  std::deque<BoxAnswer> answers_;
  std::vector<Box> boxes_;
  std::vector<std::string> calls_;
  PendingWork* work_ = nullptr;
  bool quit_ = false;
  int dispatches_ = 0;
  long clock_ = 0;
  std::map<std::pair<WindowId, int>, long> nextFire_;
  std::deque<int> popups_;
  std::vector<MenuEntry> lastPopup_;
  WindowId focus_ = kNoWindow, capture_ = kNoWindow;
  std::map<WindowId, WindowId> active_;  // frame -> active document
  CursorShape cursor_ = CursorShape::kArrow;
  struct Pointer {
    WindowId window = kNoWindow;
    int x = 0, y = 0;
  } pointer_;
  ProportionalTextMeasurer measurer_;
  RecordingCommonDialogs dialogs_;
  RecordingClipboard clipboard_;
  RecordingPrinting printing_;
  RecordingDialogs templateDialogs_{*this};
  RecordingEditBoxes editBoxes_{*this};
  void PlaceClient(WindowId window);
  friend class RecordingDialogs;
  friend class RecordingEditBoxes;
};

}  // namespace platform
