#pragma once
// The painter on any paint device: a QImage, a window's surface or a
// printer's page at its own resolution; antialiased, text in gray
// antialiasing.
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/painter/painter.h"

// The font whose em is font.pixelSize pixels of a device with that many
// dots an inch.
QFont QtFontFor(const PainterFont& font, double dotsPerInch = 96);

class QtTextMeasurer : public TextMeasurer {
 public:
  QtTextMeasurer();
  TextMetrics Measure(const PainterFont& font, std::string_view text) override;

 private:
  QImage device_;  // gives the metrics the resolution of the images
  // The metrics of the font measured last, and the widths of the texts
  // measured in it lately: a grid measures many texts, most of them again
  // and again ("0", titles), in one font; making the font's metrics costs
  // far more than a text.
  PainterFont lastFont_;
  std::optional<QFontMetricsF> lastMetrics_;
  std::unordered_map<std::string, double> widths_;
};

class QtRasterPainter : public Painter {
 public:
  explicit QtRasterPainter(QPaintDevice& device, double dotsPerInch = 96);
  ~QtRasterPainter() override;
  void Finish();
  // The part of the device a paint covers (device pixels); text wholly
  // outside it is not drawn.
  void SetPaintArea(const QRect& area) { paintArea_ = area; }
  // For window surfaces: aliased drawing names pixel edges, so a fill
  // covers exactly [x0, x1) x [y0, y1) and a one-pixel line lies on the
  // row or column it names, as cells and borders expect. Antialiasing
  // starts off; turned on (a graph), points name pixel centres again and
  // draw as on images.
  void UsePixelEdges();

  void SetPen(const PainterPen& pen) override;
  void SetBrush(const PainterBrush& brush) override;
  void SetFont(const PainterFont& font) override;
  void SetAntialiasing(bool on) override;
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void StrokePath() override;
  void ClearPath() override;
  void FillRectangle(double x0, double y0, double x1, double y1) override;
  void StrokeRectangle(double x0, double y0, double x1, double y1) override;
  void FillPolygon(const PainterPoint* points, int count, bool winding) override;
  void FillEllipse(double x0, double y0, double x1, double y1) override;
  void SetPixel(int x, int y, std::uint32_t colour) override;
  void SetClipRectangle(double x0, double y0, double x1, double y1) override;
  void ClearClip() override { painter_.setClipping(false); }
  void DrawText(double x, double y, double degrees, std::string_view text) override;
  TextMetrics MeasureText(std::string_view text) override;

 private:
  void FillWithBrush(const QPainterPath& path);
  // The metrics of the current font, made once per font: a table paint
  // draws and measures hundreds of texts in one font.
  const QFontMetricsF& Metrics();
  QPaintDevice& device_;
  QRect paintArea_;
  double dotsPerInch_;
  QPainter painter_;
  QPen pen_;
  PainterBrush brush_;
  PainterFont fontAsked_;
  QFont font_;
  std::optional<QFontMetricsF> metrics_;
  bool fontOnPainter_ = false;  // font_ is the painter's font
  bool antialias_ = true;
  bool pixelEdges_ = false;
  std::vector<std::vector<QPointF>> figures_;
};
