#pragma once
// A window inside the frame's MDI area: its document frame on the layer,
// and the parts every window carries as virtual bases (event zone,
// display, focus box, one scroller per direction), so that a window kind
// that is also a table or list has one of each. The title is the window
// name followed directly by the tag in braces when there is a tag. A
// window reaches its application only through the host it is made with.
#include <string>

#include "core/memory/eobject.h"
#include "gui/framework/event_handler.h"
#include "gui/framework/view_scroll.h"
#include "gui/framework/window_host.h"

class EWindow : public virtual EEventHandler,
                public virtual HViewScroll,
                public virtual VViewScroll,
                public ELockedObject {
 public:
  static constexpr std::size_t kMaxNameLength = 79;  // the name buffer holds 80 with its NUL
  static constexpr std::size_t kMaxTagLength = 17;
  static constexpr std::size_t kAbbreviateAbove = 70;

  // Makes the document frame (hidden) in the host's frame and gives it to
  // the zone; the window waits for its first layout.
  explicit EWindow(WindowHost& host);
  ~EWindow() override;

  // Gives the frame to both scrollers and the display, then the readiness
  // step of a created zone.
  void MarkCreated() override;
  int GetHoldState() override;

  platform::WindowId GetFrameWindow() const { return frame_; }
  WindowHost& Host() const { return host_; }
  WindowRef FrameRef() const;

  // Activates the frame in the MDI area (posted), makes the zone created
  // when it is not yet, and gives the frame the focus.
  void ActivateFrame();
  void EnsureCreated();
  void Show();
  void Minimize();
  void Maximize();
  // Shows the frame without activating it and moves it into the rectangle
  // with a margin of one pixel on every side, repainting.
  void PlaceInRect(int left, int top, int right, int bottom);
  // Sizes the frame so that its client area is width by height inches.
  void SizeClientInInches(double width, double height);
  // Grows the frame so that its client area is width by height as far as
  // the MDI area holds the whole frame; it never gets smaller than it is.
  // It stays where it is unless it would then cross the area's right or
  // bottom edge: it moves back in just so far.
  void GrowClientTo(int width, int height);

  void ApplyTitle();
  // The path becomes the name, shortened for display when longer than 70.
  void SetTitleFromPath(const std::string& path);
  void SetTitleTag(const std::string& tag);
  std::string ComposeTitle() const;
  const std::string& GetName() const { return name_; }

  // Frames open now (made and not yet let go by their window object).
  static int OpenFrameCount();
  // Runs OnUserMessage from the loop, when the window still exists.
  void PostUserMessage();

 private:
  static platform::WindowId CreateDocumentFrame(WindowHost& host);
  WindowHost& host_;
  platform::WindowId frame_ = platform::kNoWindow;
  std::string name_;
  std::string tag_;
};
