// The player's dispatcher, pages, placed text and text blocks, played on
// a device that logs the operations it is asked for.
#include "graphics/player/graph_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/picture/zgf_picture.h"
#include "graphics/transforms/graph_axis_scale.h"

namespace {

// Texts measure 0.01 per character wide and 0.05 high.
class LoggingPlayer : public GraphPlayer {
 public:
  int pagesWanted = 1;
  std::vector<std::string> log;
  void MoveTo(double x, double y) override { Log("move", x, y); }
  void LineTo(double x, double y) override { Log("line", x, y); }
  void StrokePath() override { log.push_back("stroke"); }
  void Text(const std::string& t, int h, int v, int mode, double x, double y) override {
    char buf[160];
    std::snprintf(buf, sizeof buf, "text %s %d %d %.4f %.4f", t.c_str(), h, v, x, y);
    log.push_back(buf);
  }
  void MeasureText(const std::string& t, double& w, double& h) override {
    w = 0.01 * static_cast<double>(t.size());
    h = 0.05;
  }
  void SetSymbolSize(double s) override {
    GraphPlayer::SetSymbolSize(s);
    char buf[64];
    std::snprintf(buf, sizeof buf, "symbolsize %.6f", s);
    log.push_back(buf);
  }
  int EndPage() override {
    log.push_back("endpage");
    return --pagesWanted > 0;
  }
  void Rectangle(double x0, double y0, double x1, double y1, int outline) override {
    char buf[96];
    std::snprintf(buf, sizeof buf, "rect %.4f %.4f", y0, y1);
    log.push_back(buf);
  }
  void SetGradedFillStyle(int style, int cm, int level, int levels) override {
    log.push_back("graded " + std::to_string(level) + " of " + std::to_string(levels));
  }
  void Polygon(const double (&)[4][2]) override { log.push_back("polygon"); }
  void Box(const double (&r)[4], int outline) override {
    char buf[96];
    std::snprintf(buf, sizeof buf, "box %.4f %.4f", r[0], r[1]);
    log.push_back(buf);
    GraphPlayer::Box(r, outline);
  }
  void Symbol(double x, double y) override { Log("symbol", x, y); }
  double Left() const { return boxLeft_; }
  double Bottom() const { return boxBottom_; }

 private:
  void Log(const char* what, double x, double y) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %.4f %.4f", what, x, y);
    log.push_back(buf);
  }
};

GraphBuilder NewPlayerStream() {
  GraphBuilder b(0, 0);
  b.WriteHeader(0, 0);
  return b;
}

std::vector<std::string> Played(GraphBuilder& b, LoggingPlayer& p, int flags = 0) {
  PictureMem picture(b.TakeBytes());
  p.deviceWidth = p.referenceWidth = 720;
  p.deviceHeight = p.referenceHeight = 576;
  p.Attach(&picture);
  p.Play(flags);
  return p.log;
}

int Count(const std::vector<std::string>& log, const std::string& prefix) {
  int n = 0;
  for (const auto& l : log) n += l.rfind(prefix, 0) == 0;
  return n;
}

TEST(GraphPlayer, PagesEndAtRecord86AndGoOnWhileEndPageAsks) {
  for (int wanted : {1, 2}) {
    GraphBuilder b = NewPlayerStream();
    b.MoveTo(0.1, 0.1);
    b.AppendOpcode(graphop::kEndPage);
    b.AppendByte(0), b.AppendByte(0), b.AppendByte(0);
    b.MoveTo(0.2, 0.2);
    LoggingPlayer p;
    p.pagesWanted = wanted;
    const auto log = Played(b, p);
    EXPECT_EQ(Count(log, "move"), wanted) << wanted;
  }
}

TEST(GraphPlayer, SymbolSizeForACountOfPoints) {
  GraphBuilder b = NewPlayerStream();
  b.AppendOpcode(graphop::kSymbolSize), b.AppendShort(0);
  b.AppendOpcode(graphop::kSymbolSize), b.AppendShort(1000);
  LoggingPlayer p;
  const auto log = Played(b, p);
  ASSERT_EQ(Count(log, "symbolsize"), 2);
  EXPECT_EQ(log[0], "symbolsize 0.016250");
  EXPECT_EQ(log[1], "symbolsize 0.015811");  // sqrt(1 / 4000)
}

TEST(GraphPlayer, PlacedTextHangsBoxesAndReservesABottomBand) {
  GraphBuilder b = NewPlayerStream();
  b.AppendOpcode(graphop::kPlacedLabel);
  b.WriteFont(0x12);
  b.AppendShort(10123);
  b.AppendFraction(0.3), b.AppendFraction(0.2);
  b.WriteString("abcd");
  b.MoveTo(0, 0);
  LoggingPlayer p;
  const auto log = Played(b, p);
  // Left-aligned at x, its top at y.
  EXPECT_NE(std::find(log.begin(), log.end(), "text abcd 3 2 0.3000 0.2000"), log.end());
  // The box: a margin of half a line around 0.04 x 0.05.
  EXPECT_NE(std::find(log.begin(), log.end(), "move 0.2750 0.1250"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "line 0.3650 0.2250"), log.end());
  // What follows lies above a band of 0.05 + 0.01625.
  EXPECT_NEAR(p.current.f, 0.06625, 1e-12);
  EXPECT_NEAR(p.current.e, 1 - 0.06625, 1e-12);
  EXPECT_NEAR(p.current.a, 1, 1e-12);
}

TEST(GraphPlayer, TextBlocksEndAtAnEmptyLine) {
  for (auto [text, lines] : std::vector<std::pair<std::string, int>>{{"one\\\\two", 2}, {"one\\\\\\\\two", 1}}) {
    GraphBuilder b = NewPlayerStream();
    b.AppendOpcode(graphop::kHeader);
    b.WriteFont(0x12);
    b.WriteString(text);
    LoggingPlayer p;
    const auto log = Played(b, p);
    EXPECT_EQ(Count(log, "text"), lines) << text;
  }
}

TEST(GraphPlayer, FitAspectCentresASizedPicture) {
  LoggingPlayer p;
  GraphBuilder b(6, 3);
  b.WriteHeader(6, 3);
  PictureMem picture(b.TakeBytes());
  p.Attach(&picture);
  p.deviceWidth = 400, p.deviceHeight = 400;
  p.FitAspect(1, 1);
  EXPECT_DOUBLE_EQ(p.base.e, 0.5);
  EXPECT_DOUBLE_EQ(p.base.f, 0.25);
  EXPECT_DOUBLE_EQ(p.base.a, 1);
}

TEST(GraphPlayer, StreamsCutShortEndThePage) {
  GraphBuilder b = NewPlayerStream();
  b.AppendOpcode(graphop::kLineSeries);
  b.AppendShort(30000);  // series count far beyond the data
  b.AppendInt32(1);
  LoggingPlayer p;
  const auto log = Played(b, p);
  EXPECT_EQ(log.back(), "endpage");
}

// Record 38's header for `series` style numbers and entries 1..entries.
void BarHeader(GraphBuilder& b, int style, int series, int entries, double base) {
  b.AppendOpcode(graphop::kBarSeries);
  b.AppendShort(series);
  b.AppendInt32(1);
  b.AppendInt32(entries);
  b.AppendShort(style);
  b.AppendShort(1);
  b.AppendShort(2);
  b.AppendFixed(base);
  for (int i = 0; i < series; ++i) b.AppendShort(i + 1);
}

void Entry(GraphBuilder& b, const std::vector<double>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    b.AppendShort(static_cast<int>(i));
    b.AppendFraction(values[i]);
  }
  b.AppendShort(-1);
}

std::vector<std::string> Starting(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : log)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

TEST(BarSeries, StackedValuesBuildUpAndDownFromTheBase) {
  GraphBuilder b = NewPlayerStream();
  BarHeader(b, 4, 3, 1, 0.5);
  Entry(b, {0.7, 0.4, 0.8});
  LoggingPlayer p;
  const auto rects = Starting(Played(b, p), "rect");
  EXPECT_EQ(rects, (std::vector<std::string>{"rect 0.5000 0.7000", "rect 0.4000 0.5000", "rect 0.7000 0.8000"}));
}

TEST(BarSeries, FanBandsAreStrongestInside) {
  for (auto [series, want] : std::vector<std::pair<int, std::vector<std::string>>>{
           {1, {}}, {5, {"graded 1 of 2", "graded 0 of 2", "graded 0 of 2", "graded 1 of 2"}}}) {
    GraphBuilder b = NewPlayerStream();
    BarHeader(b, 10, series, 2, 0);
    for (int e = 0; e < 2; ++e) {
      std::vector<double> v;
      for (int i = 0; i < series; ++i) v.push_back(0.1 * (i + 1) + 0.05 * e);
      Entry(b, v);
    }
    LoggingPlayer p;
    const auto log = Played(b, p);
    EXPECT_EQ(Starting(log, "graded"), want) << series;
    EXPECT_EQ(Starting(log, "polygon").size(), want.size());
  }
}

TEST(BarSeries, VerticalConnectsTheValuesOfAnEntry) {
  GraphBuilder b = NewPlayerStream();
  BarHeader(b, 6, 3, 2, 0);
  Entry(b, {0.5, 0.2, 0.9});
  Entry(b, {0.3});
  LoggingPlayer p;
  const auto log = Played(b, p);
  // Ticks at the second and third values, a connector, then the symbol
  // of a one-value entry only.
  EXPECT_EQ(Count(log, "stroke"), 3);
  EXPECT_EQ(Count(log, "symbol "), 2);
}

TEST(Key, AKeyBelowTheGraphLiftsThePlotArea) {
  GraphBuilder b = NewPlayerStream();
  b.AppendOpcode(graphop::kKey);
  b.WriteFont(0xE);
  b.AppendShort(2);  // labels
  b.AppendShort(7);  // below
  b.AppendShort(1);
  b.AppendShort(1);
  b.AppendFixed(0);
  b.AppendFixed(0);
  for (const char* label : {"aa", "bb"}) {
    b.AppendShort(1);
    b.AppendShort(2);
    b.WriteString(label);
  }
  LoggingPlayer p;
  const auto log = Played(b, p);
  EXPECT_EQ(Count(log, "text"), 2);
  // Two columns fill the width limit best: one line 0.05 high, 0.75 of a
  // line above it and 0.25 below, so the graph keeps 1 - 0.1 - 0.01625.
  EXPECT_NEAR(p.current.f, 0.1 + 0.01625, 1e-9);
  EXPECT_NEAR(p.current.e, 1 - 0.1 - 0.01625, 1e-9);
}

// A key of two line samples, "aa" and "bb", at a placement: at the
// logging player's sizes 0.13 wide and 0.1625 high.
void TwoLabelKey(GraphBuilder& b, int placement) {
  b.AppendOpcode(graphop::kKey);
  b.WriteFont(0xE);
  b.AppendShort(2);
  b.AppendShort(placement);
  b.AppendShort(1);
  b.AppendShort(1);
  b.AppendFixed(0);
  b.AppendFixed(0);
  for (const char* label : {"aa", "bb"}) {
    b.AppendShort(1);
    b.AppendShort(2);
    b.WriteString(label);
  }
}

TEST(Key, AKeyInsideThePlotStandsInTheCornerAskedForWhateverLiesUnderIt) {
  // Record 37 of one series over entries 1..10 in a style; its values
  // from `from` by `by`.
  auto series = [](GraphBuilder& b, int style, double from, double by) {
    b.AppendOpcode(graphop::kLineSeries);
    b.AppendShort(1);
    b.AppendInt32(1);
    b.AppendInt32(10);
    b.AppendShort(style);
    b.AppendShort(1);
    b.AppendShort(2);
    b.AppendFixed(0);
    b.AppendShort(1);
    for (int e = 1; e <= 10; ++e) {
      b.AppendInt32(e);
      b.AppendFraction(from + by * (e - 1));
    }
    b.AppendInt32(-1);
  };
  const struct {
    const char* what;
    int style, placement;
    double from, by;
    const char* box;  // where the key's box starts
  } cases[] = {
      {"upper left over a rising line", 1, 2, 0.14, 0.09, "box 0.0000 0.8375"},
      {"upper left over a falling line", 1, 2, 0.95, -0.09, "box 0.0000 0.8375"},
      {"lower left over a rising line", 1, 4, 0.14, 0.09, "box 0.0000 0.0000"},
      {"lower right over rising bars", 3, 5, 0.14, 0.09, "box 0.8700 0.0000"},
      {"upper right over high bars", 3, 3, 0.95, 0, "box 0.8700 0.8375"},
  };
  for (const auto& c : cases) {
    GraphBuilder b = NewPlayerStream();
    b.AppendOpcode(graphop::kEnterPlotBox);
    series(b, c.style, c.from, c.by);
    TwoLabelKey(b, c.placement);
    LoggingPlayer p;
    EXPECT_EQ(Starting(Played(b, p), "box"), std::vector<std::string>{c.box}) << c.what;
  }
}

TEST(GraphPlayer, AnOverlaySpanIsAShareOfThePlotBox) {
  // A date axis lifts the plot box off the bottom; a scale on the lower
  // half of the box (sides 257, span 0 to 0.5) labels its ticks from the
  // box's bottom to half its height, where its values are drawn.
  GraphBuilder b = NewPlayerStream();
  b.WriteDateAxis(CalendarScheme{}, 1, 1, 10);
  AxisScale r;
  double low = -1, high = 1;
  b.WriteScaledRangeLabels(low, high, r, 3, 9, 1, 257, 1, 0, nullptr);
  GraphAxisScale scale;
  scale.Set(0, 0.5, low, high, false);
  b.WriteNumericAxis(r, 257, 0, 1, 1, &scale, nullptr);
  LoggingPlayer p;
  const auto log = Played(b, p);
  const double bottom = p.Bottom();
  ASSERT_GT(bottom, 0.01);
  // The lowest label at the box's bottom, 0 a quarter of the box up.
  std::map<std::string, double> ys;
  for (const auto& line : log) {
    char label[32];
    int h, v;
    double x, y;
    if (std::sscanf(line.c_str(), "text %31s %d %d %lf %lf", label, &h, &v, &x, &y) == 5) ys[label] = y;
  }
  ASSERT_TRUE(ys.count("-1.00") && ys.count("0.00"));
  EXPECT_NEAR(ys["-1.00"], bottom, 1e-4);
  EXPECT_NEAR(ys["0.00"], bottom + 0.25 * (1 - bottom), 1e-4);
}

}  // namespace
