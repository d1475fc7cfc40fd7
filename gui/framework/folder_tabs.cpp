/*
 * Draws a dialog's page tabs and turns clicks on them into page changes. Paint lays the tabs out
 * from the measured captions and stores their rectangles in the shared DialogTabSet; the mouse
 * branch of Handle tests those, so a click is judged by the layout of the last paint. A page
 * change goes through the dialog first and then invalidates the window, which brings Paint back
 * with the new current tab. The window system, the dialog and the tab set are held by reference
 * and must outlive the handler.
 */
#include "gui/framework/folder_tabs.h"

#include <cmath>

#include "gui/framework/dialog.h"
#include "gui/framework/dialog_controls/edge_drawing.h"
#include "platform/key_codes.h"

namespace {

// The tab row's top, the first tab's left, a tab's room beside its caption
// and the caption's place inside it, in pixels.
constexpr int kTabTop = 2, kFirstTabLeft = 7, kTabPadding = 14, kCaptionInset = 7;
// The body's top edge sits this far below a caption's height.
constexpr int kBodyGap = 16;

PainterPen Pen(std::uint32_t colour) {
  PainterPen pen;
  pen.colour = colour;
  return pen;
}

// The right and bottom edges lie outside, so a point where two tabs meet belongs to the right one
// alone.
bool Holds(const platform::Rect& r, int x, int y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

}  // namespace

FolderTabsHandler::FolderTabsHandler(platform::WindowSystem& system, EDialog& dialog, DialogTabSet& tabs,
                                     PainterFont font)
    : system_(system), dialog_(dialog), tabs_(tabs), font_(std::move(font)) {}

int FolderTabsHandler::CaptionHeight() {
  return static_cast<int>(std::lround(system_.Measurer().Measure(font_, "1").height));
}

long FolderTabsHandler::Handle(platform::WindowId window, const platform::WindowEvent& event) {
  switch (event.kind) {
    case platform::EventKind::kPaint:
      if (event.painter) Paint(window, *event.painter);
      return 0;
    case platform::EventKind::kMouse:
      if (event.a != platform::kMouseDown) return 0;
      for (int page = 0; page < tabs_.pageCount; ++page) {
        // Blocked pages are passed over before their rectangle is read, since Paint leaves those
        // rectangles unset.
        if (tabs_.blocked[page] || !Holds(tabs_.tabs[page], event.x, event.y)) continue;
        if (page != tabs_.currentPage) {
          dialog_.SelectTabPage(tabs_.control, page);
          system_.Invalidate(window, nullptr);
        }
        // A click on the current tab is used up too, but changes and redraws nothing.
        return 1;
      }
      return 0;
    case platform::EventKind::kKeyDown:
      // The tabs take no keys: Enter and Escape press OK and Cancel, as
      // anywhere in a dialog outside a control that wants them.
      if (event.a == platform::kVkReturn || event.a == platform::kVkEscape) {
        const int id = event.a == platform::kVkReturn ? dialog_.OkId() : dialog_.CancelId();
        dialog_.Handle(dialog_.Window(), {platform::DialogEventKind::kCommand, id, platform::kNotifyClicked});
        return 1;
      }
      return 0;
    default: return 0;
  }
}

void FolderTabsHandler::Paint(platform::WindowId window, Painter& p) {
  const platform::Rect client = system_.ClientRect(window);
  const std::uint32_t face = system_.SystemColour(platform::ColourRole::kButtonFace);
  const std::uint32_t shadow = system_.SystemColour(platform::ColourRole::kMid);
  const std::uint32_t light = system_.SystemColour(platform::ColourRole::kWindow);
  p.SetFont(font_);
  const int h = CaptionHeight();
  // With a caption height of 13 the body starts at 2 + 13 + 16 = 31.
  const int bodyTop = kTabTop + h + kBodyGap;
  p.SetBrush({face});
  p.FillRectangle(0, 0, client.width, client.height);
  // Has to come before the tabs, because the current one is painted over part of this edge.
  DrawBumpEdge(p, 0, bodyTop, client.width - 1, client.height - 1, light, shadow);
  int x = kFirstTabLeft;
  for (int page = 0; page < tabs_.pageCount; ++page) {
    if (tabs_.blocked[page]) continue;
    const char* caption = tabs_.pages[page].caption;
    const int w = static_cast<int>(std::lround(p.MeasureText(caption).width));
    const bool current = page == tabs_.currentPage;
    // The current tab is drawn 2 pixels higher than the others, its top at 2 instead of 4.
    const int top = kTabTop + (current ? 0 : 2);
    const int bottom = bodyTop + 2;
    // The click area is the same height for current and other tabs. With bodyTop 31 and a caption
    // 40 wide, the first tab gets {7, 2, 54, 31} and the next one starts at x = 61.
    tabs_.tabs[page] = {x, kTabTop, w + kTabPadding, bottom - kTabTop};
    // The current tab covers the body's top edge beneath it.
    p.SetBrush({face});
    // The other tabs stop at bodyTop - 1, which leaves the body's edge visible below them.
    p.FillRectangle(x, top, x + w + kTabPadding, current ? bottom : bodyTop - 1);
    p.SetPen(Pen(light));
    p.MoveTo(x, current ? bottom : bodyTop);
    p.LineTo(x, top);
    p.LineTo(x + w + kTabPadding, top);
    p.StrokePath();
    p.SetPen(Pen(shadow));
    p.MoveTo(x + w + kTabPadding, top);
    p.LineTo(x + w + kTabPadding, current ? bottom : bodyTop);
    p.StrokePath();
    p.SetPen(Pen(system_.SystemColour(platform::ColourRole::kButtonText)));
    p.DrawText(x + kCaptionInset, top + kCaptionInset, 0, caption);
    x += w + kTabPadding;
  }
}
