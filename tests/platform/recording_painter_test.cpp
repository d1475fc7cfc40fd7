/*
 * Drives the recording painter directly and checks what it keeps of a stroked path and how it
 * measures text.
 */
#include "platform/painter/recording_painter.h"

#include <gtest/gtest.h>

TEST(RecordingPainter, StrokeKeepsItsFiguresAndThePenInForce) {
  RecordingPainter p;
  PainterPen dashed;
  dashed.colour = 0xFF0000FF;
  dashed.dashes = {3, 27};
  p.SetPen(dashed);
  p.MoveTo(0, 0);
  p.LineTo(10, 0);
  p.MoveTo(0, 5);
  p.LineTo(10, 5);
  p.StrokePath();
  p.StrokePath();  // nothing left to stroke
  p.MoveTo(1, 1);
  p.ClearPath();
  p.StrokePath();
  ASSERT_EQ(p.Drawings().size(), 1u);
  const RecordedDrawing& d = p.Drawings()[0];
  EXPECT_EQ(d.kind, RecordedDrawing::kStroke);
  EXPECT_EQ(d.points.size(), 4u);
  // Indexes into points: the second MoveTo opens its figure at point 2.
  EXPECT_EQ(d.figureStarts, (std::vector<int>{0, 2}));
  EXPECT_EQ(d.pen.colour, 0xFF0000FFu);
  EXPECT_EQ(d.pen.dashes, (std::vector<double>{3, 27}));
}

TEST(RecordingPainter, TextMeasuresByCharactersNotBytes) {
  RecordingPainter p;
  PainterFont f;
  f.pixelSize = 20;
  p.SetFont(f);
  EXPECT_DOUBLE_EQ(p.MeasureText("abc").width, 33);
  // Five bytes but three characters: 3 * 0.55 * 20 = 33. The height, 1.15 * 20 = 23, holds even
  // for empty text.
  EXPECT_DOUBLE_EQ(p.MeasureText("\xC3\xA9t\xC3\xA9").width, 33);  // été
  EXPECT_DOUBLE_EQ(p.MeasureText("").height, 23);
}
