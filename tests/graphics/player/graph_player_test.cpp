// The player's dispatcher, pages, placed text and text blocks, played on
// a device that logs the operations it is asked for.
#include "graphics/player/graph_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/builder/graph_builder.h"
#include "graphics/picture/zgf_picture.h"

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
  double Left() const { return boxLeft_; }
  double Bottom() const { return boxBottom_; }

 private:
  void Log(const char* what, double x, double y) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %.4f %.4f", what, x, y);
    log.push_back(buf);
  }
};

GraphBuilder NewStream() {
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
    GraphBuilder b = NewStream();
    b.MoveTo(0.1, 0.1);
    b.AppendOpcode(86);
    b.AppendByte(0), b.AppendByte(0), b.AppendByte(0);
    b.MoveTo(0.2, 0.2);
    LoggingPlayer p;
    p.pagesWanted = wanted;
    const auto log = Played(b, p);
    EXPECT_EQ(Count(log, "move"), wanted) << wanted;
  }
}

TEST(GraphPlayer, SymbolSizeForACountOfPoints) {
  GraphBuilder b = NewStream();
  b.AppendOpcode(49), b.AppendShort(0);
  b.AppendOpcode(49), b.AppendShort(1000);
  LoggingPlayer p;
  const auto log = Played(b, p);
  ASSERT_EQ(Count(log, "symbolsize"), 2);
  EXPECT_EQ(log[0], "symbolsize 0.016250");
  EXPECT_EQ(log[1], "symbolsize 0.015811");  // sqrt(1 / 4000)
}

TEST(GraphPlayer, PlacedTextHangsBoxesAndReservesABottomBand) {
  GraphBuilder b = NewStream();
  b.AppendOpcode(41);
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
    GraphBuilder b = NewStream();
    b.AppendOpcode(32);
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
  GraphBuilder b = NewStream();
  b.AppendOpcode(37);
  b.AppendShort(30000);  // series count far beyond the data
  b.AppendInt32(1);
  LoggingPlayer p;
  const auto log = Played(b, p);
  EXPECT_EQ(log.back(), "endpage");
}

}  // namespace
