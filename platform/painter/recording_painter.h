#pragma once
// A painter that draws nothing and keeps every drawing it was asked for,
// with the pen, brush and font in force, for tests of the devices. Texts
// measure by fixed proportions of the font size.
#include <string>
#include <vector>

#include "platform/painter/painter.h"

struct RecordedDrawing {
  enum Kind { kStroke, kFillRectangle, kStrokeRectangle, kFillPolygon, kFillEllipse, kPixel, kText, kClip, kClearClip };
  Kind kind;
  std::vector<PainterPoint> points;  // a stroke's figures in order; shapes' corners
  std::vector<int> figureStarts;     // index in points where each stroked figure begins
  PainterPen pen;
  PainterBrush brush;
  PainterFont font;
  std::uint32_t colour = 0;          // of a pixel
  std::string text;
  double degrees = 0;
  bool winding = false;
};

class ProportionalTextMeasurer : public TextMeasurer {
 public:
  TextMetrics Measure(const PainterFont& font, std::string_view text) override;
};

class RecordingPainter : public Painter {
 public:
  void SetPen(const PainterPen& pen) override { pen_ = pen; }
  void SetBrush(const PainterBrush& brush) override { brush_ = brush; }
  void SetFont(const PainterFont& font) override { font_ = font; }
  void SetAntialiasing(bool) override {}
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void StrokePath() override;
  void ClearPath() override { path_.clear(); starts_.clear(); }
  void FillRectangle(double x0, double y0, double x1, double y1) override;
  void StrokeRectangle(double x0, double y0, double x1, double y1) override;
  void FillPolygon(const PainterPoint* points, int count, bool winding) override;
  void FillEllipse(double x0, double y0, double x1, double y1) override;
  void SetPixel(int x, int y, std::uint32_t colour) override;
  void SetClipRectangle(double x0, double y0, double x1, double y1) override;
  void ClearClip() override { drawings_.push_back(Start(RecordedDrawing::kClearClip)); }
  void DrawText(double x, double y, double degrees, std::string_view text) override;
  TextMetrics MeasureText(std::string_view text) override { return measurer_.Measure(font_, text); }

  const std::vector<RecordedDrawing>& Drawings() const { return drawings_; }
  void Clear() { drawings_.clear(); }

 private:
  RecordedDrawing Start(RecordedDrawing::Kind kind) const;
  PainterPen pen_;
  PainterBrush brush_;
  PainterFont font_;
  std::vector<PainterPoint> path_;
  std::vector<int> starts_;
  std::vector<RecordedDrawing> drawings_;
  ProportionalTextMeasurer measurer_;
};
