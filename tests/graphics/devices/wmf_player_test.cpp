// The painter device on the recording painter: gap bridging, long lines,
// axis labels, style wrapping, pages and the printed area.
#include "graphics/devices/wmf_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "graphics/builder/graph_builder.h"
#include "graphics/picture/zgf_picture.h"
#include "platform/painter/recording_painter.h"

namespace {

// Every stream starts with a header of size 0 by 0, and the tests append their records straight
// after it.
GraphBuilder NewStream() {
  GraphBuilder b(0, 0);
  b.WriteHeader(0, 0);
  return b;
}

// Of keeps the order of drawing, so strokes[0] and strokes[1] in the tests are the first and
// second stroke made, and a bridge or a split can be checked against its neighbours.
struct Played {
  RecordingPainter painter;
  std::vector<RecordedDrawing> drawings;
  std::vector<RecordedDrawing> Of(RecordedDrawing::Kind kind) const {
    std::vector<RecordedDrawing> out;
    for (const auto& d : drawings)
      if (d.kind == kind) out.push_back(d);
    return out;
  }
};

// The picture must be attached and the device size set before playing. Picture and player end with
// this call, so what the tests need is kept in `out`.
void Play(GraphBuilder& b, Played& out, int width = 720, int height = 540) {
  PictureMem picture(b.TakeBytes());
  WMFPlayer player(out.painter);
  player.Attach(&picture);
  player.SetupGraphics(0, 0, width, height);
  player.Play(0);
  out.drawings = out.painter.Drawings();
}

// Record 37 for one series of style `style` at the given entries, values
// rising with the entry.
void LineSeries(GraphBuilder& b, int style, int first, int last, const std::vector<int>& entries) {
  // The order of these calls is the layout of the record. A field added, dropped or moved shifts
  // the ones after it.
  b.AppendOpcode(graphop::kLineSeries);
  b.AppendShort(1);
  b.AppendInt32(first);
  b.AppendInt32(last);
  b.AppendShort(style);
  b.AppendShort(1);
  b.AppendShort(2);
  b.AppendInt32(0);
  b.AppendShort(2);  // style number
  for (int e : entries) {
    b.AppendInt32(e);
    // Divided by the number of entries and not by the last offset, so the value stays below 1: in
    // 1..20, entry 10 gives 9/20 = 0.45 and entry 20 gives 19/20 = 0.95.
    b.AppendFraction(static_cast<double>(e - first) / (last - first + 1));
  }
  // The record holds no count of its points. An entry of -1 ends the list.
  b.AppendInt32(-1);
}

TEST(WMFPlayer, AGapInALineIsBridgedInDashPattern7) {
  GraphBuilder b = NewStream();
  // Entries 1 to 10 and 14 to 20 are present, so the strokes expected are a solid one of 10
  // points, the bridge, and a solid one of 7.
  std::vector<int> entries;
  for (int e = 1; e <= 20; ++e)
    if (e <= 10 || e >= 14) entries.push_back(e);
  LineSeries(b, 1, 1, 20, entries);
  Played p;
  Play(b, p);
  const auto strokes = p.Of(RecordedDrawing::kStroke);
  ASSERT_EQ(strokes.size(), 3u);
  EXPECT_TRUE(strokes[0].pen.dashes.empty());
  EXPECT_EQ(strokes[0].points.size(), 10u);
  // The bridge from entry 10 to 14: one dot in ten dash units.
  ASSERT_EQ(strokes[1].pen.dashes.size(), 2u);
  // The ratio is checked and not the lengths, so the test does not depend on the size of a dash
  // unit: 1 on and 9 off.
  EXPECT_DOUBLE_EQ(strokes[1].pen.dashes[1] / strokes[1].pen.dashes[0], 9);
  ASSERT_EQ(strokes[1].points.size(), 2u);
  EXPECT_EQ(strokes[1].points[0].x, strokes[0].points.back().x);
  EXPECT_EQ(strokes[1].points[1].x, strokes[2].points.front().x);
  EXPECT_TRUE(strokes[2].pen.dashes.empty());
  EXPECT_EQ(strokes[2].points.size(), 7u);
}

TEST(WMFPlayer, LongRangesHalveTheirSlotsKeepingPositions) {
  // Device pixels of a line from the first to the last entry, beside the
  // positions of slots 0.9 / N wide, and of 0.225 / 17500 for 70001
  // entries, which halve twice to 17500 slots.
  struct Case {
    int last;
    double slot;
  };
  for (const Case c : {Case{70000, 0.9 / 70000}, Case{70001, 0.225 / 17500}}) {
    GraphBuilder b = NewStream();
    // Just the last two entries are given, so points[1] is the last entry, where a difference in
    // slot width has added up over the whole range.
    LineSeries(b, 1, 1, c.last, {c.last - 1, c.last});
    Played p;
    const int width = 7200001;  // fine enough to tell the slot widths apart
    Play(b, p, width, 540);
    const auto strokes = p.Of(RecordedDrawing::kStroke);
    ASSERT_EQ(strokes.size(), 1u);
    // The last entry is drawn at the middle of its slot, counted from the left edge at 0.05. For
    // 70001 entries the halved slots put it at about 0.9500064, while slots of 0.9 / 70001 would
    // put it at 0.9499936, some 93 pixels to the left at this width.
    const double end = ((c.last - 1) + 0.5) * c.slot + 0.05;
    EXPECT_EQ(strokes[0].points[1].x, std::floor(end * (width - 1) + 0.5)) << c.last;
  }
}

TEST(WMFPlayer, ALineOf1600SegmentsIsTwoStrokes) {
  GraphBuilder b = NewStream();
  b.MoveTo(0, 0.5);
  // More than two points fall in each pixel column at 720 pixels. The file device keeps them all,
  // which the counts below rely on.
  for (int i = 1; i <= 1600; ++i) b.LineTo(i / 1600.0, i % 2 ? 0.6 : 0.5);
  b.StrokePath();
  Played p;
  Play(b, p);
  const auto strokes = p.Of(RecordedDrawing::kStroke);
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(strokes[0].points.size(), 1502u);  // the move and 1501 segments
  EXPECT_EQ(strokes[1].points.front().x, strokes[0].points.back().x);
  EXPECT_EQ(strokes[1].points.front().y, strokes[0].points.back().y);
  // The path has 1601 points. The first stroke takes 1502, and the second repeats the last of
  // these before the remaining 99, so it has 100 and the sum is one more than the path.
  EXPECT_EQ(strokes[0].points.size() + strokes[1].points.size(), 1602u);
}

// The lowest and highest point of the strokes in each pixel column.
std::map<long, std::pair<double, double>> ColumnSpans(const std::vector<RecordedDrawing>& strokes) {
  std::map<long, std::pair<double, double>> spans;
  for (const RecordedDrawing& s : strokes)
    for (const PainterPoint& p : s.points) {
      // The first point of a column gives both its lowest and highest value, and later points can
      // but widen the span.
      auto [it, made] = spans.try_emplace(std::lround(p.x), p.y, p.y);
      it->second.first = std::min(it->second.first, p.y);
      it->second.second = std::max(it->second.second, p.y);
    }
  return spans;
}

TEST(WMFScreen, ALongLineCostsTheWidthAndCoversTheSamePixels) {
  // 20000 points of a zigzag over a window 200 pixels wide.
  GraphBuilder b = NewStream();
  b.MoveTo(0, 0.5);
  // About 100 points share a column, and every third swing is halved, so many points lie inside
  // their column's span and can be left out without changing it.
  for (int i = 1; i <= 20000; ++i) b.LineTo(i / 20000.0, 0.5 + 0.4 * std::sin(i * 0.37) * (i % 3 ? 1 : 0.5));
  b.StrokePath();
  // The bytes are taken once and both devices play the same ones, so a difference in the strokes
  // comes from the devices.
  const std::vector<std::uint8_t> bytes = b.TakeBytes();
  auto play = [&](WMFPlayer& player, RecordingPainter& painter) {
    PictureMem picture(bytes);
    player.Attach(&picture);
    player.SetupGraphics(0, 0, 200, 150);
    player.Play(0);
    std::vector<RecordedDrawing> strokes;
    for (const RecordedDrawing& d : painter.Drawings())
      if (d.kind == RecordedDrawing::kStroke) strokes.push_back(d);
    return strokes;
  };
  RecordingPainter every, screen;
  WMFPlayer file(every);
  WMFScreen window(screen);
  const auto all = play(file, every), shown = play(window, screen);
  std::size_t points = 0;
  for (const auto& s : shown) points += s.points.size();
  // The bound is 806 points against the 20001 of the path. It follows from the width of the
  // window, so a longer line must not raise it.
  EXPECT_LE(points, 4u * 201 + 2);
  // The maps are equal only if the same columns are touched and each has the same lowest and
  // highest point, so thinning may not shorten a peak.
  EXPECT_EQ(ColumnSpans(shown), ColumnSpans(all));
  // The line ends where it ends.
  EXPECT_EQ(shown.back().points.back().x, all.back().points.back().x);
  EXPECT_EQ(shown.back().points.back().y, all.back().points.back().y);
}

TEST(WMFScreen, TextsOfASmallWindowStayLegibleWhereFilesDrawThemToScale) {
  // A key of the default 14 points of the 576-point high reference page:
  // to scale, a window 300 pixels high would draw it 7 pixels high.
  GraphBuilder b = NewStream();
  b.AppendOpcode(graphop::kKey);
  b.WriteFont(0xE);
  b.AppendShort(1);
  b.AppendShort(7);  // below
  b.AppendShort(1);
  b.AppendShort(1);
  b.AppendFixed(0);
  b.AppendFixed(0);
  b.AppendShort(1);
  b.AppendShort(2);
  b.WriteString("INVEST");
  const std::vector<std::uint8_t> bytes = b.TakeBytes();
  const struct {
    // At 300 pixels the scaled size is 7.29, and the window uses 11 instead. At 1080 it is 26.25,
    // large enough that both devices must agree.
    int width, height;
    double file, window;  // the key text's pixel size
  } cases[] = {{400, 300, 14 * 300 / 576.0, 11}, {1440, 1080, 14 * 1080 / 576.0, 14 * 1080 / 576.0}};
  for (const auto& c : cases) {
    auto play = [&](WMFPlayer& player, RecordingPainter& painter) {
      PictureMem picture(bytes);
      player.Attach(&picture);
      player.SetupGraphics(0, 0, c.width, c.height);
      player.Play(0);
      for (const RecordedDrawing& d : painter.Drawings())
        if (d.kind == RecordedDrawing::kText && d.text == "INVEST") return d.font.pixelSize;
      // When the key text is not drawn at all, 0 is far from every expected size and the
      // comparison fails.
      return 0.0;
    };
    RecordingPainter filed, shown;
    WMFPlayer file(filed);
    WMFScreen window(shown);
    EXPECT_NEAR(play(file, filed), c.file, 0.5) << c.height;
    EXPECT_NEAR(play(window, shown), c.window, 0.5) << c.height;
  }
}

TEST(WMFPlayer, CrowdedVerticalAxisLabelsEveryThirdTickAndTicksEvery) {
  // A first pass measures the label height of the font in frame units.
  RecordingPainter probe;
  WMFPlayer measure(probe);
  measure.SetupGraphics(0, 0, 720, 540);
  // Nothing is played on this device, so Reset is called here by hand before the font is set and
  // measured.
  measure.Reset();
  measure.SetFontSize(18, 0);
  double w, h;
  measure.MeasureText("0", w, h);
  ASSERT_GT(h, 0);

  GraphBuilder b = NewStream();
  b.AppendOpcode(graphop::kVerticalAxis);
  // 0x12 is 18, the font size measured above. The two must stay equal, or h is not the height of
  // these labels.
  b.WriteFont(0x12);
  b.AppendShort(10);    // intervals
  b.AppendShort(257);   // left, with its own span
  b.AppendShort(1);     // ticks outside
  b.WriteString("0");
  b.WriteString("10");
  b.AppendFixed(0.1);
  // Labels on every tick would be 0.6 heights apart and overlap. Every second one gives 1.2
  // heights, which the axis still finds too close, and every third gives 1.8.
  b.AppendFixed(10 * 0.6 * h);  // ticks 0.6 label heights apart
  for (int i = 0; i <= 10; ++i) b.WriteString(std::to_string(i));
  b.AppendShort(-1);
  Played p;
  Play(b, p);
  std::vector<std::string> labels;
  for (const auto& d : p.Of(RecordedDrawing::kText)) labels.push_back(d.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "3", "6", "9"}));
  // Thinning the labels leaves the ticks alone: 10 intervals have 11 ticks, one stroke each.
  EXPECT_EQ(p.Of(RecordedDrawing::kStroke).size(), 11u);
}

TEST(WMFPlayer, StylesBeyondTheTablesWrap) {
  // Each call has its own painter and player, so no style is carried from one selection to the
  // next. The rectangle shows the fill style and the symbol shows the symbol style.
  auto drawn = [](auto select) {
    RecordingPainter painter;
    WMFPlayer player(painter);
    player.SetupGraphics(0, 0, 720, 540);
    player.Reset();
    select(player);
    player.Rectangle(0.1, 0.1, 0.5, 0.5, 1);
    player.Symbol(0.5, 0.5);
    return painter.Drawings();
  };
  // Fill style 45 must draw as 15, which is 30 lower, and symbol 31 as 2, which is 29 lower.
  const auto fill45 = drawn([](WMFPlayer& p) { p.SetFillStyle(45, 1), p.DefineSymbol(31, 1, 0); });
  const auto fill15 = drawn([](WMFPlayer& p) { p.SetFillStyle(15, 1), p.DefineSymbol(2, 1, 0); });
  const auto fill16 = drawn([](WMFPlayer& p) { p.SetFillStyle(16, 1), p.DefineSymbol(3, 1, 0); });
  ASSERT_EQ(fill45.size(), fill15.size());
  // Without a least number of drawings, two empty lists would pass the loop below.
  ASSERT_GE(fill45.size(), 3u);
  for (std::size_t i = 0; i < fill45.size(); ++i) {
    EXPECT_EQ(fill45[i].kind, fill15[i].kind);
    EXPECT_EQ(fill45[i].brush.colour, fill15[i].brush.colour);
    EXPECT_EQ(static_cast<int>(fill45[i].brush.hatch), static_cast<int>(fill15[i].brush.hatch));
    ASSERT_EQ(fill45[i].points.size(), fill15[i].points.size());
    for (std::size_t k = 0; k < fill45[i].points.size(); ++k) {
      EXPECT_EQ(fill45[i].points[k].x, fill15[i].points[k].x);
      EXPECT_EQ(fill45[i].points[k].y, fill15[i].points[k].y);
    }
  }
  // And the neighbours differ, so the comparison can fail.
  EXPECT_NE(fill16[0].brush.colour, fill15[0].brush.colour);
}

TEST(WMFPlayer, LineThicknessGivesPenWidths) {
  RecordingPainter painter;
  WMFPlayer player(painter);
  player.SetupGraphics(0, 0, 1200, 0);
  player.deviceHeight = 0;
  player.Reset();
  player.ComputeScale();
  // The pen widths below hold for scale 1, so the test stops here at any other scale.
  ASSERT_DOUBLE_EQ(player.Scale(), 1);
  EXPECT_EQ(player.PenWidth(1.6), 3);  // 2.63 lies in [2, 3)
  // A thickness of 0 stays 0, while 0.1 is raised to a width of 1.
  EXPECT_EQ(player.PenWidth(0), 0);
  EXPECT_EQ(player.PenWidth(0.1), 1);
  EXPECT_EQ(player.PenWidth(3), 4);
}

// One string for both calls keeps their order, so a page left open or started twice shows in the
// log.
class PageLog : public PrinterPages {
 public:
  std::string log;
  void StartPage() override { log += "["; }
  void EndPage() override { log += "]"; }
};

TEST(WMFPrinter, EveryGraphPageIsAPrinterPage) {
  GraphBuilder b = NewStream();
  b.MoveTo(0.1, 0.1);
  b.AppendOpcode(graphop::kEndPage);
  // The end-of-page record carries three bytes, which must be there for the next move to be read
  // correctly.
  b.AppendByte(0), b.AppendByte(0), b.AppendByte(0);
  b.MoveTo(0.2, 0.2);
  PictureMem picture(b.TakeBytes());
  RecordingPainter painter;
  PageLog pages;
  WMFPrinter printer(painter, pages);
  printer.Attach(&picture);
  printer.SetupGraphics(0, 0, 720, 540);
  printer.Play(0);
  // The stream has one end-of-page record and no other at its end, so the second page is closed by
  // the end of playing.
  EXPECT_EQ(pages.log, "[][]");
}

TEST(WMFPrinter, PrintAreaKeepsProportionsAndCentres) {
  struct Case {
    bool sized;
    double w, h;
    int pw, ph;
    PrintArea want;
  };
  // Sizes are in hundredths of an inch. 600 by 400 becomes 3600 by 2400 dots, with (4800 - 3600) /
  // 2 = 600 to the left. 1600 by 800 would be 9600 by 4800 and is halved to fit. Without a size,
  // the upright page gets 4800 * 4800 / 6300 = 3657.14, cut to 3657. The top is 0 in each case:
  // centring is across the page only.
  for (const Case& c : {
           Case{true, 600, 400, 4800, 6300, {2400 - 1800, 0, 3600, 2400}},  // 6 x 4 inches at 600 dpi
           Case{true, 1600, 800, 4800, 6300, {0, 0, 4800, 2400}},          // scaled down to the width
           Case{false, 0, 0, 4800, 6300, {0, 0, 4800, 3657}},              // 8 x 10.5 in: 8 * 8 / 10.5 inches
           Case{false, 0, 0, 6300, 4800, {0, 0, 6300, 4800}},              // landscape: the whole page
       }) {
    const PrintArea a = ComputePrintArea(c.sized, c.w, c.h, c.pw, c.ph, 600, 600);
    EXPECT_EQ(a.left, c.want.left);
    EXPECT_EQ(a.top, c.want.top);
    EXPECT_EQ(a.width, c.want.width);
    EXPECT_EQ(a.height, c.want.height);
  }
}

}  // namespace
