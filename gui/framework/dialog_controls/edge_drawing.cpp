/*
 * Draws a raised ridge as two nested one-step frames whose light and shadow colours are swapped.
 */
#include "gui/framework/dialog_controls/edge_drawing.h"

namespace {

void DrawFrameLines(Painter& p, double left, double top, double right, double bottom, std::uint32_t topLeft,
                    std::uint32_t bottomRight) {
  PainterPen pen;
  pen.colour = topLeft;
  p.SetPen(pen);
  p.MoveTo(left, bottom);
  p.LineTo(left, top);
  p.LineTo(right, top);
  p.StrokePath();
  // Drawn second, so the two corners that both paths share take this colour.
  pen.colour = bottomRight;
  p.SetPen(pen);
  p.MoveTo(right, top);
  p.LineTo(right, bottom);
  p.LineTo(left, bottom);
  p.StrokePath();
}

}  // namespace

void DrawBumpEdge(Painter& p, double left, double top, double right, double bottom, std::uint32_t light,
                  std::uint32_t shadow) {
  DrawFrameLines(p, left, top, right, bottom, light, shadow);
  // Corners 0, 8, 99, 79 put the inner frame at 1, 9, 98, 78.
  DrawFrameLines(p, left + 1, top + 1, right - 1, bottom - 1, shadow, light);
}
