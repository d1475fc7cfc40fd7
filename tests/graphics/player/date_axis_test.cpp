// The entry axis of record 29 and the shading of record 44, drawn on the
// recording painter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/builder/graph_builder.h"
#include "graphics/devices/wmf_player.h"
#include "graphics/picture/zgf_picture.h"
#include "graphics/settings/month_labels.h"
#include "platform/painter/recording_painter.h"

namespace {

// Record 29 for entries first..last of a calendar of `periods` periods a
// year starting in 1990, period 1.
void DateAxis(GraphBuilder& b, int labelled, int first, int last, int periods) {
  b.AppendOpcode(graphop::kDateAxis);
  b.WriteFont(0x12);
  b.AppendShort(labelled);
  b.AppendInt32(first);
  b.AppendInt32(last);
  b.AppendInt32(0);       // base day
  b.AppendShort(0);       // no panel
  b.AppendInt32(1);       // panel size
  b.AppendShort(2);       // periods a year
  b.AppendInt32(periods);
  b.AppendShort(1);
  b.AppendShort(1990);
  b.AppendShort(1);
  b.AppendShort(1);
}

std::vector<RecordedDrawing> Play(GraphBuilder& b, int width) {
  PictureMem picture(b.TakeBytes());
  RecordingPainter painter;
  WMFPlayer player(painter);
  player.Attach(&picture);
  player.SetupGraphics(0, 0, width, 540);
  player.Play(0);
  return painter.Drawings();
}

std::vector<std::string> Texts(const std::vector<RecordedDrawing>& drawings) {
  std::vector<std::string> out;
  for (const auto& d : drawings)
    if (d.kind == RecordedDrawing::kText) out.push_back(d.text);
  return out;
}

bool Has(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

TEST(DateAxis, MonthlyDataNameTheirMonthsAndYear) {
  GraphBuilder b(0, 0);
  b.WriteHeader(0, 0);
  DateAxis(b, 1, 1, 12, 12);
  const auto texts = Texts(Play(b, 7200));
  EXPECT_TRUE(Has(texts, "January"));
  EXPECT_TRUE(Has(texts, "December"));
  EXPECT_TRUE(Has(texts, "1990"));
  // On a narrow graph the names shorten to the tier that fits.
  GraphBuilder n(0, 0);
  n.WriteHeader(0, 0);
  DateAxis(n, 1, 1, 12, 12);
  const auto narrow = Texts(Play(n, 500));
  EXPECT_FALSE(Has(narrow, "January"));
  EXPECT_TRUE(Has(narrow, "Jan") || Has(narrow, "J"));
}

TEST(DateAxis, MonthLabelsOfGrparmReplaceTheNames) {
  std::vector<std::string> names;
  for (int m = 1; m <= 12; ++m) names.push_back("M" + std::to_string(m));
  SetMonthLabels(MonthLabelKind::kFull, names);
  GraphBuilder b(0, 0);
  b.WriteHeader(0, 0);
  DateAxis(b, 1, 1, 12, 12);
  const auto texts = Texts(Play(b, 7200));
  ClearMonthLabels();
  EXPECT_TRUE(Has(texts, "M1"));
  EXPECT_TRUE(Has(texts, "M12"));
  EXPECT_FALSE(Has(texts, "January"));
}

TEST(DateAxis, QuarterlyDataHaveNoMonthNames) {
  GraphBuilder b(0, 0);
  b.WriteHeader(0, 0);
  DateAxis(b, 1, 1, 8, 4);
  const auto texts = Texts(Play(b, 7200));
  EXPECT_FALSE(Has(texts, "January"));
  EXPECT_TRUE(Has(texts, "1990"));
  EXPECT_TRUE(Has(texts, "1991"));
}

// Record 29 of an undated axis over entries first..last whose first entry
// is numbered `number` (the calendar's base holds number - first + 1).
void NumberAxis(GraphBuilder& b, int first, int last, int number) {
  b.AppendOpcode(graphop::kDateAxis);
  b.WriteFont(0x12);
  b.AppendShort(1);
  b.AppendInt32(first);
  b.AppendInt32(last);
  b.AppendInt32(number - first + 1);
  b.AppendShort(0);
  b.AppendInt32(1);
  b.AppendShort(0);  // undated
  b.AppendInt32(1);
  b.AppendShort(0);
  b.AppendShort(0);
  b.AppendShort(0);
  b.AppendShort(0);
}

TEST(DateAxis, UndatedEntriesAreNumberedFromTheGraphsFirstNumber) {
  struct Case {
    int first, last, number, width;
    std::vector<std::string> shown, absent;
  } cases[] = {
      {1, 20, 1, 7200, {"1", "2", "20"}, {"0", "21"}},
      // Lags from 0, as autocorrelations and impulse responses count them.
      {1, 20, 0, 7200, {"0", "1", "19"}, {"20"}},
      {11, 30, 0, 7200, {"0", "19"}, {"20", "30"}},
      {1, 10, -5, 7200, {"-5", "0", "4"}, {"5", "10"}},
      // Narrow: every second number, counted from the first.
      {1, 20, 0, 300, {"0", "2", "18"}, {"1", "19", "20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last) + " from " + std::to_string(c.number));
    GraphBuilder b(0, 0);
    b.WriteHeader(0, 0);
    NumberAxis(b, c.first, c.last, c.number);
    const auto texts = Texts(Play(b, c.width));
    for (const std::string& t : c.shown) EXPECT_TRUE(Has(texts, t)) << t;
    for (const std::string& t : c.absent) EXPECT_FALSE(Has(texts, t)) << t;
  }
}

TEST(EntryShading, RunsShadeTheirSlotsFromTopToBottom) {
  GraphBuilder b(0, 0);
  b.WriteHeader(0, 0);
  DateAxis(b, 0, 1, 10, 1);
  b.AppendOpcode(graphop::kEntryShading);
  b.AppendInt32(2), b.AppendInt32(5), b.AppendInt32(-1);
  b.AppendInt32(-1);
  const int width = 10001;
  const auto drawings = Play(b, width);
  ASSERT_EQ(drawings.size(), 1u);
  const auto& r = drawings[0];
  ASSERT_EQ(r.kind, RecordedDrawing::kFillRectangle);
  // Slots 0.09 wide from 0.05: entries 2, 3 and 4 (offsets) span 0.23 .. 0.5.
  EXPECT_EQ(r.points[0].x, 0.23 * (width - 1));
  EXPECT_EQ(r.points[1].x, 0.5 * (width - 1));
  EXPECT_EQ(std::min(r.points[0].y, r.points[1].y), 0);
  EXPECT_EQ(std::max(r.points[0].y, r.points[1].y), 539);
}

}  // namespace
