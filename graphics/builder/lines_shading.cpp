// Reference lines, shaded bands, clipped straight lines, entry shading on
// a date axis and placed text.
#include "core/text/na_value.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/transforms/graph_axis_scale.h"

namespace {

bool Marked(double v) { return !IsNA(v) && v != 0; }

// A line (51) or band (50) record from p to q across the whole frame:
// vertical ones run bottom to top, horizontal ones left to right.
void WriteAcross(GraphBuilder& b, int opcode, bool vertical, double p, double q) {
  b.AppendOpcode(opcode);
  if (vertical) {
    b.AppendFraction(p), b.AppendFraction(0), b.AppendFraction(q), b.AppendFraction(1);
  } else {
    b.AppendFraction(0), b.AppendFraction(p), b.AppendFraction(1), b.AppendFraction(q);
  }
}

}  // namespace

void GraphBuilder::WriteReferenceLines(bool vertical, const double* values, int count, const GraphAxisScale& scale) {
  for (int i = 0; i < count; ++i) {
    const double p = scale.Map(values[i]);
    WriteAcross(*this, 51, vertical, p, p);
  }
}

void GraphBuilder::WriteShadeBands(bool vertical, const double* pairs, int count, const GraphAxisScale& scale) {
  for (int i = 0; i < count; ++i) WriteAcross(*this, 50, vertical, scale.Map(pairs[2 * i]), scale.Map(pairs[2 * i + 1]));
}

void GraphBuilder::WriteClippedLines(const double* lines, int count, const GraphAxisScale& x,
                                     const GraphAxisScale& y) {
  for (int i = 0; i < count; ++i) WriteClippedLine(lines[2 * i], lines[2 * i + 1], x, y);
}

void GraphBuilder::WriteClippedLine(double a, double b, const GraphAxisScale& x, const GraphAxisScale& y) {
  double x0 = x.minimum, x1 = x.maximum, y0, y1;
  if (b == 0) {
    if (a < y.minimum || a > y.maximum) return;
    y0 = y1 = a;
  } else {
    // Each end starts at the horizontal limit and moves in to where the
    // line meets the vertical limit it would pass.
    const auto clip = [&](double& xe, double& ye) {
      ye = a + b * xe;
      if (ye > y.maximum) {
        ye = y.maximum;
        xe = (ye - a) / b;
      } else if (ye < y.minimum) {
        ye = y.minimum;
        xe = (ye - a) / b;
      }
    };
    clip(x0, y0);
    clip(x1, y1);
    if (x0 < x.minimum || x0 > x.maximum) return;
  }
  AppendOpcode(graphop::kGridLine);
  AppendFraction(x.Map(x0));
  AppendFraction(y.Map(y0));
  AppendFraction(x.Map(x1));
  AppendFraction(y.Map(y1));
}

void GraphBuilder::WriteEntryShading(const double* shading, const double* grid, std::int32_t first,
                                     std::int32_t last) {
  AppendOpcode(graphop::kEntryShading);
  WriteShadingRuns(shading, first, last);
  WriteGridEntries(grid, first, last);
}

void GraphBuilder::WriteShadingRuns(const double* shading, std::int32_t first, std::int32_t last) {
  if (shading) {
    bool open = false;
    for (std::int32_t k = 0; k <= last - first; ++k) {
      if (Marked(shading[k]) != open) {
        AppendInt32(k);
        open = !open;
      }
    }
    if (open) AppendInt32(last - first + 1);
  }
  AppendInt32(-1);
}

void GraphBuilder::WriteGridEntries(const double* grid, std::int32_t first, std::int32_t last) {
  if (grid)
    for (std::int32_t k = 0; k <= last - first; ++k)
      if (Marked(grid[k])) AppendInt32(k);
  AppendInt32(-1);
}

void GraphBuilder::WritePlacedText(std::string_view text, std::uint16_t spec, int placement, double x, double y) {
  AppendOpcode(graphop::kPlacedLabel);
  WriteFont(spec);
  AppendShort(placement);
  AppendFraction(x);
  AppendFraction(y);
  WriteString(text);
}
