#pragma once
// What graph devices and windows draw with, independent of any window
// system. Coordinates are device pixels with y downwards; colours are
// 0xAARRGGBB; texts are UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PainterPoint {
  double x;
  double y;
};

struct PainterPen {
  std::uint32_t colour = 0xFF000000;
  double width = 0;             // 0: the thinnest line the device draws
  std::vector<double> dashes;   // dash and gap lengths in pixels; empty: solid
};

// Hatches as graph fill patterns number them.
enum class PainterHatch : int {
  kSolid = 0,
  kDiagonalCross = 1,
  kRising = 2,      // lines rising to the right
  kFalling = 3,     // lines falling to the right
  kCross = 4,       // horizontal and vertical
  kVertical = 5,
  kHorizontal = 6,
};

struct PainterBrush {
  std::uint32_t colour = 0xFF000000;
  PainterHatch hatch = PainterHatch::kSolid;
  std::uint32_t background = 0xFFFFFFFF;  // between the hatch lines
};

struct PainterFont {
  std::string face = "Arial";  // as a graph names it; back ends map it
  double pixelSize = 12;       // em size in pixels
  bool bold = false;
  bool italic = false;
};

struct TextMetrics {
  double width = 0;    // advance of the whole text
  double height = 0;   // line spacing
  double ascent = 0;
  double descent = 0;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual TextMetrics Measure(const PainterFont& font, std::string_view text) = 0;
};

class Painter {
 public:
  virtual ~Painter() = default;

  virtual void SetPen(const PainterPen& pen) = 0;
  virtual void SetBrush(const PainterBrush& brush) = 0;
  virtual void SetFont(const PainterFont& font) = 0;
  virtual void SetAntialiasing(bool on) = 0;

  // One open path of lines: MoveTo starts a new figure in it, StrokePath
  // draws it with the pen and empties it, ClearPath empties it unstroked.
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void StrokePath() = 0;
  virtual void ClearPath() = 0;

  // Shapes span two corners given in any order.
  virtual void FillRectangle(double x0, double y0, double x1, double y1) = 0;
  virtual void StrokeRectangle(double x0, double y0, double x1, double y1) = 0;
  virtual void FillPolygon(const PainterPoint* points, int count, bool winding) = 0;
  virtual void FillEllipse(double x0, double y0, double x1, double y1) = 0;
  virtual void SetPixel(int x, int y, std::uint32_t colour) = 0;

  // Limits drawing to a rectangle (two corners in any order) until
  // ClearClip; a new clip replaces the old one.
  virtual void SetClipRectangle(double x0, double y0, double x1, double y1) = 0;
  virtual void ClearClip() = 0;

  // Draws with the font in the pen's colour; (x, y) is the top left of
  // the text's line box, which turns by `degrees` counter-clockwise about
  // that point.
  virtual void DrawText(double x, double y, double degrees, std::string_view text) = 0;
  virtual TextMetrics MeasureText(std::string_view text) = 0;
};
