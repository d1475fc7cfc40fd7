/*
 * Wraps one MDI document frame: makes it through the host's window system, shows, sizes and titles
 * it, and has it destroyed when the window object goes. The window system is fetched from the host
 * on each use and may be null, in which case the operation is skipped. Work that may run after the
 * object has gone is posted with the system or manager and the frame id, not the object. A count
 * of open frames, shared by all windows, decides whether a new one is placed as the first.
 */
#include "gui/framework/window.h"

#include <algorithm>

#include "core/text/paths.h"
#include "gui/framework/document_window_proc.h"
#include "platform/gui_calls.h"

namespace {

int openFrames = 0;  // GUI thread only

}  // namespace

int EWindow::OpenFrameCount() { return openFrames; }

// Runs in the constructor's initializer list, before frame_ has a value, hence static with the
// host passed in. A failed creation returns before the count rises; the destructor likewise skips
// its decrement for kNoWindow, so the two stay in balance.
platform::WindowId EWindow::CreateDocumentFrame(WindowHost& host) {
  platform::WindowSystem* system = host.System();
  if (!system) return platform::kNoWindow;
  const platform::WindowId frame = system->CreateDocumentWindow(host.OwnerFrame(), host.DocumentFrameHandler());
  if (frame == platform::kNoWindow) return frame;
  // The first document of a run starts at the MDI area's top-left corner.
  if (openFrames == 0) {
    const platform::Rect client = system->ClientRect(frame);
    system->MoveWindow(frame, {0, 0, client.width, client.height}, false);
  }
  ++openFrames;
  return frame;
}

// Only the zone learns of the frame here. The scrollers and the display get it in MarkCreated,
// which EnsureCreated runs later.
EWindow::EWindow(WindowHost& host) : host_(host), frame_(CreateDocumentFrame(host)) {
  const WindowRef ref = FrameRef();
  SetWindows(ref, ref);
  SetLayoutPending(1);
}

EWindow::~EWindow() {
  // The frame goes after the object: messages that reach it meanwhile find
  // no document.
  if (frame_ == platform::kNoWindow) return;
  // The count drops now although the frame is destroyed later, so a window made right after the
  // last one has gone is already placed as a first one.
  --openFrames;
  if (platform::WindowSystem* system = host_.System()) {
    const platform::WindowId frame = frame_;
    platform::GuiCalls::Instance().PostToWindow(frame, [system, frame] { system->DestroyWindow(frame); });
  }
}

WindowRef EWindow::FrameRef() const { return {frame_ != platform::kNoWindow ? host_.System() : nullptr, frame_}; }

void EWindow::MarkCreated() {
  const WindowRef ref = FrameRef();
  HViewScroll::SetHorzBarWindow(ref);
  VViewScroll::SetVertBarWindow(ref);
  SetDisplayWindow(ref);
  // Comes last, so the scrollers and the display have their window before the zone takes its
  // created step.
  EEventZone::MarkCreated();
}

int EWindow::GetHoldState() { return EEventZone::GetHoldState(); }

// Only the activation is posted; the created step and the focus call are made before this returns.
void EWindow::ActivateFrame() {
  platform::WindowSystem* system = host_.System();
  if (system && frame_ != platform::kNoWindow) {
    const platform::WindowId frame = frame_;
    platform::GuiCalls::Instance().PostToWindow(frame, [system, frame] { system->ActivateDocument(frame); });
  }
  EnsureCreated();
  if (system) system->SetFocus(frame_);
}

void EWindow::EnsureCreated() {
  if (!(ReadinessBits() & kCreated)) MarkCreated();
}
void EWindow::Show() {
  if (platform::WindowSystem* system = host_.System()) system->ShowWindow(frame_, platform::ShowMode::kShow);
}

void EWindow::Minimize() {
  if (platform::WindowSystem* system = host_.System()) system->ShowWindow(frame_, platform::ShowMode::kMinimize);
}

void EWindow::Maximize() {
  platform::WindowSystem* system = host_.System();
  if (!system || frame_ == platform::kNoWindow) return;
  const platform::WindowId frame = frame_;
  platform::GuiCalls::Instance().PostToWindow(frame,
                                              [system, frame] { system->ShowWindow(frame, platform::ShowMode::kMaximize); });
}

void EWindow::PlaceInRect(int left, int top, int right, int bottom) {
  platform::WindowSystem* system = host_.System();
  if (!system) return;
  system->ShowWindow(frame_, platform::ShowMode::kShowNoActivate);
  // The rectangle 0, 0, 100, 50 puts the frame at (1, 1) with a size of 98 by 48.
  system->MoveWindow(frame_, {left + 1, top + 1, right - left - 2, bottom - top - 2}, true);
}

void EWindow::SizeClientInInches(double width, double height) {
  platform::WindowSystem* system = host_.System();
  if (!system) return;
  const int ppi = system->PixelsPerInch();
  // Fractions of a pixel are cut off: 2.51 inches at 96 pixels per inch is 240.96, giving 240.
  system->SizeClient(frame_, static_cast<int>(width * ppi), static_cast<int>(height * ppi));
}

void EWindow::GrowClientTo(int width, int height) {
  platform::WindowSystem* system = host_.System();
  if (!system || frame_ == platform::kNoWindow) return;
  const platform::Rect area = host_.GetMDIClientRect();
  const platform::Rect outer = system->FrameRect(frame_), client = system->ClientRect(frame_);
  // What the frame adds around its client area: border, caption, bars.
  const int aroundWidth = outer.width - client.width, aroundHeight = outer.height - client.height;
  // In an area 800 wide with 16 around the client, a request for 1000 gives 784. The outer max
  // keeps the present size when less is asked for, or when the area is empty and the inner value
  // turns negative.
  const int w = std::max(client.width, std::min(width, area.width - aroundWidth));
  const int h = std::max(client.height, std::min(height, area.height - aroundHeight));
  if (w == client.width && h == client.height) return;
  system->SizeClient(frame_, w, h);
  // Where the grown frame would cross the area's right or bottom edge, it
  // moves back in just so far.
  const platform::Rect grown = system->FrameRect(frame_);
  // A frame 600 wide at x 300 in an area of 800 moves to 200. The max with 0 wins last, so a frame
  // wider than the area keeps its left edge in view.
  const int x = std::max(0, std::min(grown.x, area.width - grown.width));
  const int y = std::max(0, std::min(grown.y, area.height - grown.height));
  if (x != grown.x || y != grown.y) system->MoveWindow(frame_, {x, y, grown.width, grown.height}, false);
}

std::string EWindow::ComposeTitle() const { return tag_.empty() ? name_ : name_ + "{" + tag_ + "}"; }

void EWindow::ApplyTitle() {
  if (platform::WindowSystem* system = host_.System()) system->SetWindowTitle(frame_, ComposeTitle());
}

void EWindow::SetTitleFromPath(const std::string& path) {
  name_ = path.size() > kAbbreviateAbove ? AbbreviatePath(path) : path;
  // Abbreviation starts above 70 characters, and this cut still bounds whatever length it leaves.
  if (name_.size() > kMaxNameLength) name_.resize(kMaxNameLength);
  ApplyTitle();
}

void EWindow::SetTitleTag(const std::string& tag) {
  // An empty tag takes the braces out of the title again.
  tag_ = tag.substr(0, kMaxTagLength);
  ApplyTitle();
}

void EWindow::PostUserMessage() {
  if (frame_ == platform::kNoWindow) return;
  const platform::WindowId frame = frame_;
  EDocumentManager& documents = host_.Documents();
  // The lambda holds the manager and the frame id, so the document is looked up when the message
  // runs. The manager must outlive the queued call.
  platform::GuiCalls::Instance().PostToWindow(
      frame, [&documents, frame] { DocumentWindowProc(documents, frame, {platform::EventKind::kUser}); });
}
