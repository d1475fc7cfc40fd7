/*
 * Paints a group box in place of the control's own drawing: the face colour first, then the ridge,
 * then the text over the ridge's top edge. The text is read from the dialog at each paint, so
 * nothing is cached here.
 */
#include "gui/framework/dialog_controls/framed_group.h"

#include <cmath>
#include <string>

#include "gui/framework/dialog.h"
#include "gui/framework/dialog_controls/edge_drawing.h"

namespace {

// The longest text a framed group shows.
constexpr std::size_t kFramedGroupTextLength = 255;

}  // namespace

long FramedGroupControl::Handle(platform::WindowId window, const platform::WindowEvent& event) {
  if (event.kind != platform::EventKind::kPaint || !event.painter) return 0;
  Painter& p = *event.painter;
  p.SetFont(font_);
  const TextMetrics m = p.MeasureText("M");
  const int cx = static_cast<int>(std::lround(m.width)), cy = static_cast<int>(std::lround(m.height));
  const platform::Rect c = system_.ClientRect(window);
  const std::uint32_t face = system_.SystemColour(platform::ColourRole::kButtonFace);
  p.SetBrush({face});
  p.FillRectangle(0, 0, c.width, c.height);
  // Half a letter down, so the ridge runs through the middle of the text: a height of 16 puts it
  // at 8 and the text from 0 to 16.
  const int top = cy / 2;
  DrawBumpEdge(p, 0, top, c.width - 1, c.height - 1, system_.SystemColour(platform::ColourRole::kWindow),
               system_.SystemColour(platform::ColourRole::kMid));
  char text[kFramedGroupTextLength + 1];
  dialog_.GetFieldText(control_, text, static_cast<int>(kFramedGroupTextLength));
  if (!text[0]) return 0;
  // The text stands on its own background, breaking the ridge behind it.
  const int width = static_cast<int>(std::lround(p.MeasureText(text).width));
  // The brush still holds the face colour, which wipes out the ridge behind the text.
  p.FillRectangle(cx, top - cy / 2, cx + width, top - cy / 2 + cy);
  PainterPen pen;
  pen.colour = system_.SystemColour(platform::ColourRole::kButtonText);
  p.SetPen(pen);
  p.DrawText(cx, top - cy / 2, 0, text);
  return 0;
}
