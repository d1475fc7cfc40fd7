#pragma once
// The graph device that draws through the platform painter: on a window
// (WMFScreen), on printer pages (WMFPrinter), into PNG images and
// metafiles. Each player owns its pens, so two players never disturb
// each other.
#include <cstdint>
#include <vector>

#include "graphics/player/graph_player.h"
#include "platform/painter/painter.h"

class WMFPlayer : public GraphPlayer {
 public:
  explicit WMFPlayer(Painter& painter) : painter_(painter) {}

  // Prepares drawing over width x height pixels from (x0, y0) of the
  // painter's surface; the reference page is 720 by 576.
  void SetupGraphics(int x0, int y0, int width, int height);
  void Release() { painter_.ClearPath(); }

  int BeginPage() override;
  int EndPage() override;
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void Dot(double x, double y) override;
  void Rectangle(double x0, double y0, double x1, double y1, int outline) override;
  void Polygon(const double (&points)[4][2]) override;
  void Text(const std::string& text, int horizontal, int vertical, int mode, double x, double y) override;
  void SetLineThickness(int thick) override;
  void Symbol(double x, double y) override;
  void SetLineStyle(int style, int colorMode, int variant) override;
  void SetFillStyle(int style, int colorMode) override;
  void SetGradedFillStyle(int style, int colorMode, int level, int levels) override;
  void DefineSymbol(int style, int colorMode, int variant) override;
  void MeasureText(const std::string& text, double& width, double& height) override;
  void StrokePath() override;
  void Box(const double (&rect)[4], int outline) override;
  void ResetFont() override;
  void SetTextAngle(int direction) override;
  void SetFontSize(int points, int flag) override;
  void SetFontStyle(int bold, int italic) override;
  void SetFontFace(const char* name) override;

  virtual std::uint32_t MakeColor(int r, int g, int b);
  virtual std::uint32_t BackgroundColor() { return MakeColor(255, 255, 255); }
  virtual std::uint32_t ForegroundColor() { return MakeColor(0, 0, 0); }
  // 1 at the start of a page, 0 at its end.
  virtual void PageBoundary(int start) {}

  // The width of a line of thickness t in pixels (0 for the thinnest).
  int PenWidth(double thickness) const;
  const PainterPen& Pen() const { return pen_; }

 protected:
  Painter& painter_;
  double xResolution_ = 1, yResolution_ = 1;
  // A screen of pixels: the points of a line that fall in one pixel column
  // after its first are drawn as the column's span, so a line of a
  // million points costs what the window's width costs. Files and
  // printers keep every point.
  bool collapseColumns_ = false;
  // The smallest text height in pixels: a window keeps its texts legible
  // when it is small, files and printers draw them to scale.
  double smallestTextPixels_ = 1;

 private:
  struct SymbolPoint {
    int code;
    int dx, dy;
  };
  std::uint32_t StyleColour(int rgb, double gray, bool colour, double fade = 0);
  void LineSegmentTo(const PainterPoint& p);
  void FlushColumn();
  void ApplyPen() { painter_.SetPen(pen_); }
  void ApplyFont();
  void ComputeSymbolOffsets();
  PainterPoint Device(double x, double y) const;
  int Escapement() const;

  int originX_ = 0, originY_ = 0;
  int colourCapable_ = 1;
  PainterPen pen_;
  PainterBrush brush_;
  DevicePoint last_{0, 0};
  int segments_ = 0;
  // The pixel column a line is in, with the span of its points.
  struct LineColumn {
    bool open = false;
    bool hidden = false;  // points after the first were taken in
    long pixel = 0;
    double low = 0, high = 0;
    PainterPoint last{0, 0};
  } column_;
  // The symbol being drawn.
  int shape_ = 0;
  bool filled_ = true;
  std::uint32_t symbolColour_ = 0xFF000000;
  bool offsetsValid_ = false;
  std::vector<SymbolPoint> offsets_;
  bool onePixel_ = false;
  // The font, made before the next text after any change.
  PainterFont font_;
  int fontPoints_ = 12;
  int textDirection_ = 0;
  bool fontDirty_ = true;
};

class WMFScreen : public WMFPlayer {
 public:
  explicit WMFScreen(Painter& painter) : WMFPlayer(painter) {
    collapseColumns_ = true;
    smallestTextPixels_ = 11;
  }
  // On a black window every style colour is inverted.
  void SetReverseVideo(bool on) { reverse_ = on; }
  std::uint32_t MakeColor(int r, int g, int b) override;
  std::uint32_t BackgroundColor() override { return reverse_ ? 0xFF000000 : 0xFFFFFFFF; }
  std::uint32_t ForegroundColor() override { return reverse_ ? 0xFFFFFFFF : 0xFF000000; }

 private:
  bool reverse_ = false;
};

// Where a printer's pages begin and end.
class PrinterPages {
 public:
  virtual ~PrinterPages() = default;
  virtual void StartPage() = 0;
  virtual void EndPage() = 0;
};

class WMFPrinter : public WMFPlayer {
 public:
  WMFPrinter(Painter& painter, PrinterPages& pages) : WMFPlayer(painter), pages_(pages) {}
  void PageBoundary(int start) override {
    if (start)
      pages_.StartPage();
    else
      pages_.EndPage();
  }

 private:
  PrinterPages& pages_;
};

struct PrintArea {
  int left, top, width, height;
};
// The area a graph takes on a printer page: a sized picture (width and
// height in hundredths of an inch) at its size, scaled down to fit; else
// the full width, and on an upright page a height that turns the page's
// aspect on its side. Centred horizontally at the top.
PrintArea ComputePrintArea(bool sized, double width, double height, int printableWidth, int printableHeight,
                           double pixelsPerInchX, double pixelsPerInchY);
