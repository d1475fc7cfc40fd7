/*
 * Turns drawing and clipping calls into entries of one list, in call order. Each entry copies the
 * pen, brush and font at that moment, so later changes leave it alone. Path calls only gather
 * points, which become an entry when stroked.
 */
#include "platform/painter/recording_painter.h"

#include "core/text/text_encodings.h"

TextMetrics ProportionalTextMeasurer::Measure(const PainterFont& font, std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters) {
    char32_t cp;
    const std::size_t n = DecodeUtf8(text, i, cp);
    // A length of 0 still moves on one byte, so the loop ends and that byte counts as a character.
    i += n ? n : 1;
  }
  const double px = font.pixelSize;
  // At 10 pixels, two characters measure 11 wide and 11.5 high, whatever the letters.
  return {0.55 * px * static_cast<double>(characters), 1.15 * px, 0.9 * px, 0.25 * px};
}

RecordedDrawing RecordingPainter::Start(RecordedDrawing::Kind kind) const {
  RecordedDrawing d;
  d.kind = kind;
  d.pen = pen_;
  d.brush = brush_;
  d.font = font_;
  return d;
}

void RecordingPainter::MoveTo(double x, double y) {
  // Taken before the point is added, so it is the index of the figure's first point: MoveTo,
  // LineTo, MoveTo gives starts 0 and 2.
  starts_.push_back(static_cast<int>(path_.size()));
  path_.push_back({x, y});
}

void RecordingPainter::LineTo(double x, double y) {
  // Without a MoveTo the line's own end point begins the figure, so a path with points has a start
  // at 0.
  if (path_.empty()) starts_.push_back(0);
  path_.push_back({x, y});
}

void RecordingPainter::StrokePath() {
  if (path_.empty()) return;
  RecordedDrawing d = Start(RecordedDrawing::kStroke);
  d.points = std::move(path_);
  d.figureStarts = std::move(starts_);
  drawings_.push_back(std::move(d));
  // A moved-from vector is only promised to be valid, not empty.
  path_.clear();
  starts_.clear();
}

void RecordingPainter::FillRectangle(double x0, double y0, double x1, double y1) {
  RecordedDrawing d = Start(RecordedDrawing::kFillRectangle);
  d.points = {{x0, y0}, {x1, y1}};
  drawings_.push_back(std::move(d));
}

void RecordingPainter::StrokeRectangle(double x0, double y0, double x1, double y1) {
  RecordedDrawing d = Start(RecordedDrawing::kStrokeRectangle);
  d.points = {{x0, y0}, {x1, y1}};
  drawings_.push_back(std::move(d));
}

void RecordingPainter::FillPolygon(const PainterPoint* points, int count, bool winding) {
  RecordedDrawing d = Start(RecordedDrawing::kFillPolygon);
  // Copied, so the caller's array need only last for the call.
  d.points.assign(points, points + count);
  d.winding = winding;
  drawings_.push_back(std::move(d));
}

void RecordingPainter::FillEllipse(double x0, double y0, double x1, double y1) {
  RecordedDrawing d = Start(RecordedDrawing::kFillEllipse);
  d.points = {{x0, y0}, {x1, y1}};
  drawings_.push_back(std::move(d));
}

void RecordingPainter::SetPixel(int x, int y, std::uint32_t colour) {
  RecordedDrawing d = Start(RecordedDrawing::kPixel);
  d.points = {{static_cast<double>(x), static_cast<double>(y)}};
  d.colour = colour;
  drawings_.push_back(std::move(d));
}

void RecordingPainter::DrawText(double x, double y, double degrees, std::string_view text) {
  RecordedDrawing d = Start(RecordedDrawing::kText);
  d.points = {{x, y}};
  d.degrees = degrees;
  d.text = std::string(text);
  drawings_.push_back(std::move(d));
}

void RecordingPainter::SetClipRectangle(double x0, double y0, double x1, double y1) {
  RecordedDrawing d = Start(RecordedDrawing::kClip);
  // Corners stay in the order given, unsorted, as for the other shapes.
  d.points = {{x0, y0}, {x1, y1}};
  drawings_.push_back(std::move(d));
}
