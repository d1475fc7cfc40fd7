#pragma once
// The event zone of a window, table or list: where input and repaint
// requests arrive, whether the part is ready to paint, and the focus box's
// redraw. A zone paints only when it is created (bit 1), sized (bit 4)
// and initialised (bit 2); Initialize runs once, when the second of
// created and sized arrives.
#include <optional>

#include "gui/framework/focus_box.h"
#include "gui/framework/zone_geometry.h"

class EEventZone : public virtual EFocusBoxHandler, public virtual EDropTargetHandler {
 public:
  enum Readiness { kCreated = 1, kInitialized = 2, kSized = 4, kReady = 7 };
  // The message word OnKey receives: a key pressed, a character typed.
  static constexpr int kKeyDownMessage = 256;
  static constexpr int kCharMessage = 258;

  EEventZone() = default;
  EEventZone(const EEventZone&) = delete;
  EEventZone& operator=(const EEventZone&) = delete;
  ~EEventZone() override = default;

  // Readiness protocol.
  virtual void MarkCreated();
  virtual void MarkSized();
  // Drag and drop over the window: 0 refuses.
  virtual int QueryDrop(int x, int y) { return 0; }
  virtual int AcceptDrop(int x, int y) { return 0; }
  virtual void OnUserMessage() {}
  virtual void OnResize() {}
  virtual void OnTimer() {}
  // action: 0 move (or a tick while captured), 1 down, 2 double click, 3 up.
  virtual int OnMouse(int action, int keys, int x, int y) { return 0; }
  virtual void OnHScroll(int code, int position) {}
  virtual void OnVScroll(int code, int position) {}
  virtual void TakeFocus();
  // message: kKeyDownMessage (isKeyDown 1) or kCharMessage (0); nonzero
  // when handled.
  virtual int OnKey(int message, int key, int isKeyDown) { return 0; }
  virtual void Paint() {}
  virtual void Initialize() {}
  virtual int GetHoldState() { return layoutPending_; }
  virtual ClientRect ZoneRectToClient(const ZoneRect& r) { return {r.left, r.top, r.right, r.bottom}; }
  virtual ZoneRect ClientRectToZone(const ClientRect& r) { return {r.top, r.left, r.bottom, r.right}; }
  virtual ZonePoint ClientPointToZone(int x, int y) { return {x, y}; }
  virtual ZonePoint ZonePointToClient(int x, int y) { return {x, y}; }
  virtual ZonePoint MapPoint(int x, int y) { return {x, y}; }

  // The windows: the owner (a document's frame, a control) and the one
  // painted, invalidated and focused.
  void SetWindows(const WindowRef& owner, const WindowRef& window) {
    ownerWindow_ = owner;
    window_ = window;
  }
  const WindowRef& OwnerWindow() const { return ownerWindow_; }
  const WindowRef& ZoneWindow() const { return window_; }

  int ReadinessBits() const { return readiness_; }
  bool IsReady() const { return readiness_ == kReady; }
  // Repaints when created and not held.
  void RepaintIfCreated();

  // A hold (nested) keeps the readiness steps from repainting, as during a
  // re-layout.
  void BeginPaintHold() { ++paintHold_; }
  void EndPaintHold() { --paintHold_; }
  int PaintHold() const { return paintHold_; }
  void SetLayoutPending(int pending) { layoutPending_ = pending; }

  // What the window procedure stores for a paint.
  void SetUpdateRect(const ZoneRect& r) {
    updateRect_ = r;
    paintPhase_ = 2;
  }
  const ZoneRect& UpdateRect() const { return updateRect_; }
  int PaintPhase() const { return paintPhase_; }
  // A part that paints only inside a paint clears the phase when done.
  void EndPaintPhase() { paintPhase_ = 0; }

  // The modifier keys (MouseKeys Shift and Control bits) held during the
  // key event being handled, as the window procedure stores them.
  void SetHeldKeys(int keys) { heldKeys_ = keys; }
  int HeldKeys() const { return heldKeys_; }

  void InvalidateAll();
  void InvalidateZoneRect(int top, int left, int bottom, int right);
  void ValidateZoneRect(int top, int left, int bottom, int right);
  ZoneRect GetZoneRect();

  // Deferred invalidation: between Begin and End, invalidated regions are
  // collected and reach the window together at End.
  void BeginDeferredInvalidation() { pending_ = Region{}; }
  void InvalidateRegion(Region region);
  void EndDeferredInvalidation();
  bool IsDeferring() const { return pending_.has_value(); }

  // A synchronous OnUserMessage, as the window procedure would run it.
  void SendUserMessage() { OnUserMessage(); }

  // Invalidates the focus box where it was and where it is now when it
  // changed (force: even without a request). See the focus box.
  void RedrawFocusBox(int force);

 private:
  void InvalidateClient(const ClientRect& r);
  void ReadyFollowUp();
  void MarkBit(int bit, int other);
  WindowRef ownerWindow_, window_;
  int readiness_ = 0;
  std::optional<Region> pending_;
  ZoneRect updateRect_;
  int paintPhase_ = 0;
  int paintHold_ = 0;
  int layoutPending_ = 0;
  int heldKeys_ = 0;
};

// Sets the mouse cursor and remembers its kind: 0 arrow, 1 hourglass,
// 2 a drag the window under it refuses, 3 a drag it accepts.
void SetCursorShape(platform::WindowSystem* system, int kind);
// The kind last set.
int CursorShapeKind();
