#pragma once
// The display of a window, table or list: the window drawn into, the
// painter shared by nested drawing code, the table font, clipping and the
// drawing operations. Drawing happens only inside a paint, with the
// painter of that paint; outside one the drawing operations do nothing,
// and metrics come from the layer's measurer either way, so a layout made
// outside a paint matches what the paint draws.
#include <string>

#include "gui/framework/focus_box.h"
#include "gui/framework/zone_geometry.h"
#include "platform/painter/painter.h"

// The font of tables and lists ("Verdana" 9) on a screen of pixelsPerInch.
PainterFont TableFontAt(int pixelsPerInch);
// A line of the font in pixels, from the capitals' top to the descenders'
// bottom: the row of a table or list in the table font.
int LineHeight(TextMeasurer& measurer, const PainterFont& font);

// How a cell is laid out: alignment 0 left, 1 right, 2 centred, 5 on the
// decimal point with `decimals` places; border bits 2 left, 4 right, 8
// top, 1 bottom edge.
struct CellFormat {
  int alignment = 0;
  int decimals = 0;
  int borders = 0;
};

// What DrawCellText draws: colour state 0 normal, 1 title or read-only,
// 2 selected, any other a dimmed text.
struct CellDrawing {
  int scrollOffset = 0;  // pixels the text moves left
  int colourState = 0;
  CellFormat* format = nullptr;  // a decimal cell without a point reads alignment 1 afterwards
  const char* text = nullptr;    // null draws the background only
  ClientRect textRect;
  ClientRect cellRect;
};

struct DisplayFontMetrics {
  int charWidth = 0;   // (average + maximum character width + 1) / 2
  int lineHeight = 0;  // height and external leading
};

class EDisplay : public virtual EFocusBoxHandler, public virtual EDropTargetHandler {
 public:
  EDisplay() = default;
  EDisplay(const EDisplay&) = delete;
  EDisplay& operator=(const EDisplay&) = delete;
  ~EDisplay() override = default;

  // Scrolls the rectangle's pixels and invalidates what the move uncovered.
  virtual void InvalidateScrolled(const ClientRect& rect, int dx, int dy);
  // Moves the rectangle's pixels by (dx, dy) and answers the uncovered
  // part; no move answers the whole rectangle.
  virtual Region ScrollRegion(const ClientRect& rect, int dx, int dy);

  void SetDisplayWindow(const WindowRef& window) { window_ = window; }
  const WindowRef& DisplayWindow() const { return window_; }

  // The window procedure hands over the paint's painter and takes it back
  // when the paint ends; it is never kept past the paint.
  void UsePaintDC(Painter* painter) {
    paintPainter_ = painter;
    dcNesting_ = 0;
  }
  void EndPaintDC() {
    paintPainter_ = nullptr;
    dcNesting_ = 0;
    fontNesting_ = 0;
    clipSet_ = 0;
  }
  bool InPaint() const { return paintPainter_ != nullptr; }

  // Nested use of the painter: the paint's painter while a paint runs,
  // null (nothing may draw) otherwise.
  Painter* AcquireDC();
  void ReleaseDC();
  void ResetNesting() { dcNesting_ = 0; }
  int DCNesting() const { return dcNesting_; }

  // The table font ("Verdana" 9) for this window system's resolution.
  PainterFont TableFont() const;
  // Nested selection; true on the outermost one.
  bool SelectTableFont();
  void ReleaseTableFont();
  DisplayFontMetrics GetFontMetrics();
  // Width of n copies of a character in the table font; 0 for n below 1.
  int RepeatedCharWidth(int n, char character);
  // Width of the text in the table font.
  int TextWidth(std::string_view text);

  void SetClip(int left, int top, int right, int bottom);
  void ClearClip();
  void DrawFocusRectangle(const ClientRect& rect);
  // A one-pixel frame in the inverted colour.
  void InvertFrame(int left, int top, int right, int bottom);
  void DrawCellText(const CellDrawing& cell);

 private:
  std::uint32_t Colour(platform::ColourRole role) const;
  WindowRef window_;
  Painter* paintPainter_ = nullptr;
  int dcNesting_ = 0;
  int fontNesting_ = 0;
  int clipSet_ = 0;
};
