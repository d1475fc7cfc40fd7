#pragma once
// The painter on a QImage or a window's surface (any paint device):
// antialiased, text in gray antialiasing.
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <vector>

#include "platform/painter/painter.h"

QFont QtFontFor(const PainterFont& font);

class QtTextMeasurer : public TextMeasurer {
 public:
  QtTextMeasurer();
  TextMetrics Measure(const PainterFont& font, std::string_view text) override;

 private:
  QImage device_;  // gives the metrics the resolution of the images
};

class QtRasterPainter : public Painter {
 public:
  explicit QtRasterPainter(QPaintDevice& device);
  ~QtRasterPainter() override;
  void Finish();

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
  QPaintDevice& device_;
  QPainter painter_;
  QPen pen_;
  PainterBrush brush_;
  QFont font_;
  bool antialias_ = true;
  std::vector<std::vector<QPointF>> figures_;
};
