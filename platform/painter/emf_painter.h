#pragma once
// A painter that records a Windows enhanced metafile of plain EMF records
// (pens, brushes, fonts, polylines, polygons, rectangles, ellipses,
// pixels, EXTTEXTOUTW text), one logical unit a pixel at 96 pixels an
// inch. Texts are measured by the measurer given.
#include <cstdint>
#include <vector>

#include "platform/painter/painter.h"

class EmfPainter : public Painter {
 public:
  // The picture is width x height pixels; its frame in 0.01 mm follows.
  EmfPainter(int width, int height, TextMeasurer& measurer);

  void SetPen(const PainterPen& pen) override;
  void SetBrush(const PainterBrush& brush) override;
  void SetFont(const PainterFont& font) override;
  void SetAntialiasing(bool) override {}
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void StrokePath() override;
  void ClearPath() override { figures_.clear(); }
  void FillRectangle(double x0, double y0, double x1, double y1) override;
  void StrokeRectangle(double x0, double y0, double x1, double y1) override;
  void FillPolygon(const PainterPoint* points, int count, bool winding) override;
  void FillEllipse(double x0, double y0, double x1, double y1) override;
  void SetPixel(int x, int y, std::uint32_t colour) override;
  void SetClipRectangle(double x0, double y0, double x1, double y1) override;
  void ClearClip() override;
  void DrawText(double x, double y, double degrees, std::string_view text) override;
  TextMetrics MeasureText(std::string_view text) override { return measurer_.Measure(font_, text); }

  // Ends the metafile (EOF record, header counts) and gives its bytes.
  const std::vector<std::uint8_t>& Finish();

 private:
  class Record;
  void Emit(Record& record);
  void SelectPenObject();
  void SelectBrushObject(bool hatched);
  void UseNullPen();
  void UseNullBrush();
  void Bound(double x, double y);
  void BoundsOf(const std::vector<std::int32_t>& xy, std::int32_t (&rect)[4]) const;

  int width_, height_;
  TextMeasurer& measurer_;
  std::vector<std::uint8_t> bytes_;
  std::uint32_t records_ = 0;
  bool finished_ = false;
  PainterPen pen_;
  PainterBrush brush_;
  PainterFont font_;
  bool penSelected_ = false, brushSelected_ = false;
  bool penMade_ = false, brushMade_ = false, fontMade_ = false;
  int selectedHatch_ = -1;
  std::vector<std::vector<std::int32_t>> figures_;
  std::int32_t bounds_[4] = {0, 0, -1, -1};
  bool anyBounds_ = false;
  bool clipped_ = false;  // a SAVEDC holds the state before the clip
};
