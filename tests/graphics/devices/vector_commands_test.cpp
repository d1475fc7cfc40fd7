// The HP-GL, PIC and PostScript command writers of the vector devices:
// the exact commands for points, labels, polygons, pens, fonts and
// strokes, against the plotter and file conventions worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "graphics/devices/hpgl_commands.h"
#include "graphics/devices/pic_records.h"
#include "graphics/devices/postscript_commands.h"

namespace {

// Each value is cast to char and appended on its own, so zero bytes and values above 0x7F both
// survive. A plain string literal handed over as a C string would end at the first zero.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// Horizontal 1, 2, 3 mean centre, right, left, and vertical 1, 2, 3 mean centre, top, bottom.
// Variant 1 lets the plotter align the label with LO, while variant 0 shifts the pen with CP
// before the label.
TEST(HpglCommands, LabelsInBothPlacementsWithTheirDirections) {
  struct Case {
    int variant, horizontal, vertical;
    TextTurn turn;
    const char* expected;
  };
  // The LO number is a column base of 1 for left, 4 for centre or 7 for right, plus 0 for bottom,
  // 1 for centre or 2 for top: centre and top give 4 + 2 = 6. With CP a right-aligned label moves
  // back its whole 4 - 1/3 = 3.67 characters, printed as -3.7. The byte 3 ends the label text.
  const Case cases[] = {
      {1, 1, 2, TextTurn::kNone, "SP1DIPAPU5182,7563LO6LBPlot\x03;"},
      {1, 1, 1, TextTurn::kNone, "SP1DIPAPU5182,7563LO5LBPlot\x03;"},
      {1, 2, 2, TextTurn::kLeftAxis, "SP1DI0,1PAPU5182,7563LO9LBPlot\x03;"},
      {1, 3, 3, TextTurn::kRightAxis, "SP1DI0,-1PAPU5182,7563LO1LBPlot\x03;"},
      // Offsets in characters: (4 - 1/3) / 2 across, half a line down.
      {0, 1, 2, TextTurn::kNone, "SP1DIPAPU5182,7563CP-1.8,-0.5;LBPlot\x03;"},
      {0, 2, 1, TextTurn::kUpsideDown, "SP1DI-1,0PAPU5182,7563CP-3.7,-0.2;LBPlot\x03;"},
      {0, 3, 3, TextTurn::kNone, "SP1DIPAPU5182,7563CP-0.0, 0.0;LBPlot\x03;"},
  };
  for (const Case& c : cases) {
    std::string out;
    HpglCommands(out, c.variant).Text("Plot", c.horizontal, c.vertical, c.turn, {5182, 7563});
    EXPECT_EQ(out, c.expected) << c.variant << c.horizontal << c.vertical;
  }
}

// All calls append to one string, so the expected text also fixes their order.
TEST(HpglCommands, ShapesPensAndPage) {
  std::string out;
  HpglCommands h(out, 1);
  h.Begin();
  h.MoveTo({0, 0});
  h.LineTo({10364, 7961});
  // A dot is a pen-up move followed by a bare PD, and the next shape's PU lifts the pen again.
  h.Dot({5, 6});
  // The last argument chooses the edge: 1 adds EA after the filled RA, 0 leaves the fill alone.
  h.Rectangle({1, 2}, {3, 4}, 1);
  h.Rectangle({1, 2}, {3, 4}, 0);
  // The first point is repeated before PM2, so the outline closes.
  h.Polygon({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  // Pen 8 comes out as SP2, as a wrap over six pens gives: (8 - 1) % 6 + 1 = 2. Pens 6 and 1 stay
  // as they are.
  h.SelectPen(8);
  h.SelectPen(6);
  h.SelectPen(1);
  h.Slant(1);
  h.SymbolPoint({7, 8}, false);
  h.SymbolPoint({9, 8}, true);
  h.End();
  EXPECT_EQ(out,
            "INSP1;PAPU0,0PAPD10364,7961PU5,6PDPU1,2RA3,4EA3,4PU1,2RA3,4"
            "PMPU1,1PD2,2PD3,3PD4,4PD1,1PM2FPSP2SP6SP1SL1PU7,8PD9,8SP0");
}

TEST(PicRecords, HeaderLineTextPolygonAndEnd) {
  std::string out;
  PicRecords p(out);
  p.Header();
  p.MoveTo({0, 0});
  p.LineTo({3199, 2310});
  p.Text("Plot", 1, 2, TextTurn::kNone, {1599, 2194});
  p.Polygon(true, {{1, 2}, {1, 3}, {4, 3}, {4, 2}});
  p.Pen(17);
  p.Font(1);
  p.End();
  // Coordinates are two bytes, high byte first: 3199 is 0C 7F and 2310 is 09 06, which also close
  // the header. Text ends with a zero byte, and the polygon's count byte is one less than its
  // points, 3 for four.
  const std::string expected =
      Bytes({0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x44, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x7F, 0x09, 0x06,
             0xA0, 0, 0, 0, 0, 0xA2, 0x0C, 0x7F, 0x09, 0x06, 0xB0, 0xA0, 0x06, 0x3F, 0x08, 0x92, 0xA8, 0x02}) +
      "Plot" + Bytes({0, 0xD0, 3, 0, 1, 0, 2, 0, 1, 0, 3, 0, 4, 0, 3, 0, 4, 0, 2, 0xB0, 0xA7, 1, 0x60});
  EXPECT_EQ(out, expected);
}

// The turn adds a multiple of 16 to the alignment code: left top is 5, and on the left axis 16 + 5
// = 21. Upside down adds 32 and the right axis 48.
TEST(PicRecords, PlacementByAlignmentAndTurn) {
  EXPECT_EQ(PicRecords::Placement(3, 2, TextTurn::kNone), 5);
  EXPECT_EQ(PicRecords::Placement(3, 2, TextTurn::kLeftAxis), 21);
  EXPECT_EQ(PicRecords::Placement(1, 1, TextTurn::kUpsideDown), 32);
  EXPECT_EQ(PicRecords::Placement(2, 3, TextTurn::kRightAxis), 56);
}

TEST(PostScriptCommands, TextsEscapedWithOneFontLineAndBlackAfterColour) {
  std::string out;
  PostScriptCommands ps;
  ps.SetSink(&out);
  ps.ResetPage();
  // The colour set here must not reach the labels: the first text puts black back, and the second
  // needs no repeat.
  ps.LineStyle(0, nullptr, 0, ps.Colour(1, 255, 0, 0, 0));
  ps.MoveTo(0, 0);
  ps.LineTo(10, 10);
  // The pending line is stroked before the font line is written. Style 3 is bold and italic, named
  // Oblique for Helvetica but Italic for Times.
  ps.Font("Helvetica", 3, 12);
  ps.Text("a(b)\\c", 1, 2, TextTurn::kNone, 5, 6);
  ps.Text("second", 3, 3, TextTurn::kLeftAxis, 7, 8);
  ps.Font("Times New Roman", 3, 9);
  ps.Text("x", 2, 1, TextTurn::kRightAxis, 1, 2);
  EXPECT_EQ(out,
            "THIN LINESOLID 1.0000 0.0000 0.0000 setrgbcolor\n"
            "0.00 0.00 moveto\n10.00 10.00 lineto\ncurrentpoint stroke moveto\n"
            "(Helvetica-BoldOblique) ZFONT 12.000000 scalefont setfont\n"
            "0 0 0 setrgbcolor 0 setgray\n"
            "(a\\(b\\)\\\\c)5.00 6.00 BEGTEXT HCENTER VTOP ENDTEXT\n"
            "(second)7.00 8.00 BEGTEXT LEFTAXIS HLEFT VBOTTOM ENDTEXT\n"
            "(Times-New-Roman-BoldItalic) ZFONT 9.000000 scalefont setfont\n"
            "(x)1.00 2.00 BEGTEXT RIGHTAXIS HRIGHT VCENTER ENDTEXT\n");
}

TEST(PostScriptCommands, TextsAndFontNamesAreSevenBitStringsInCodePage1252) {
  // One character gives one question mark, however many UTF-8 bytes it has. The split literals
  // matter: joined, \x93 would swallow the digits after it, and two question marks before a
  // parenthesis could be read as a trigraph.
  const char* const cases[][2] = {
      {"caf\xC3\xA9 \xE2\x82\xAC", "(caf\\351 \\200)"},         // Latin-1 and the euro
      {"1990\xE2\x80\x93" "2000", "(1990\\2262000)"},                // an en dash
      {"\xCE\xB1=0.05", "(?=0.05)"},                                  // no alpha in the fonts
      {"tab\there\x7F", "(tab?here?)"},                                // control codes
      {"a(b)\\c", "(a\\(b\\)\\\\c)"},
      {"\xC2\x85\xC2\x9F", "(?" "?)"},                                 // C1 controls
  };
  for (const auto& c : cases) EXPECT_EQ(PostScriptString(c[0]), c[1]) << c[0];
  std::string out;
  PostScriptCommands ps;
  ps.SetSink(&out);
  ps.ResetPage();
  // A font name is escaped like a text, but its spaces become hyphens.
  ps.Font("Caf\xC3\xA9 \xE2\x82\xAC(", 2, 10);
  ps.Text("x", 3, 3, TextTurn::kNone, 1, 2);
  EXPECT_EQ(out,
            "(Caf\\351-\\200\\(-Bold) ZFONT 10.000000 scalefont setfont\n"
            "(x)1.00 2.00 BEGTEXT HLEFT VBOTTOM ENDTEXT\n");
}

// Long paths are stroked in pieces of 1500 segments. Each stroke saves the current point and moves
// back to it, so the line goes on unbroken.
TEST(PostScriptCommands, ThreeThousandSegmentsAreTwoStrokes) {
  std::string out;
  PostScriptCommands ps;
  ps.SetSink(&out);
  ps.MoveTo(0, 0);
  for (int i = 1; i <= 3000; ++i) ps.LineTo(i, i);
  ps.StrokePending();
  std::size_t strokes = 0, lines = 0;
  // Stepping one past each match keeps find from returning the same one again.
  for (std::size_t at = 0; (at = out.find("stroke", at)) != std::string::npos; ++at) ++strokes;
  for (std::size_t at = 0; (at = out.find("lineto", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(strokes, 2u);
  EXPECT_EQ(lines, 3000u);
  // The first stroke comes right after the 1500th segment.
  EXPECT_NE(out.find("1500.00 1500.00 lineto\ncurrentpoint stroke moveto\n1501.00"), std::string::npos);
}

TEST(PostScriptCommands, FillsBoxesAndSymbols) {
  std::string out;
  PostScriptCommands ps;
  ps.SetSink(&out);
  // The gray level is cut to a whole number of 255ths: 0.5 x 255 = 127.5 becomes 127, and 127 /
  // 255 prints as 0.4980.
  ps.FillStyle(ps.Colour(0, 0, 0, 0, 0.5), 4);
  ps.Rectangle(1, 2, 3, 4, 1);
  ps.Polygon({1, 2, 3, 4}, {5, 6, 7, 8});
  ps.FillStyle(ps.Colour(0, 0, 0, 0, 0.5), 0);
  ps.Rectangle(1, 2, 3, 4, 0);
  ps.Box(1, 2, 3, 4, 0);
  ps.Box(1, 2, 3, 4, 1);
  ps.BeginSymbol("0.0000 setgray");
  ps.SymbolMove(1, 0);
  ps.SymbolLine(-0.5, 0.25);
  // The circle is given by two corners of its box: (-0.5, -0.5) and (0.5, 0.25) have their centre
  // at (0, -0.125) and half sizes 0.5 and 0.375. The matrix is restored after the arc, so the
  // scaling stays out of later drawing.
  ps.SymbolCircle(-0.5, -0.5, 0.5, 0.25);
  ps.EndSymbol(true);
  ps.Symbol(90, 2.5, 10, 20);
  EXPECT_EQ(out,
            "1.00 2.00  3.00 4.00 BOX 0.4980 setgray HATCHCHECK THIN OUTLINE newpath\n"
            "1.00 5.00  2.00 6.00  3.00 7.00  4.00 8.00  POLYGON 0.4980 setgray HATCHCHECK newpath\n"
            "1.00 2.00  3.00 4.00 BOX 0.4980 setgray fill newpath\n"
            "1.00 2.00  3.00 4.00 BOX  WHITEOUT newpath\n"
            "1.00 2.00  3.00 4.00 BOX  WHITEOUT THIN OUTLINE\n"
            "/SYMBOL {SYMBOLIN 0.0000 setgray\n1 0 moveto\n-0.5 0.25 lineto\n"
            "matrix currentmatrix 0 -0.125 translate 0.5 0.375 scale 1 0 moveto 0 0 1 0 360 arc closepath setmatrix\n"
            "fill\nSYMBOLOUT } def\n"
            "90 2.50 10.00 20.00 SYMBOL\n");
  EXPECT_TRUE(ps.ColourSet());
}

// Without SetSink there is no string to write to, and the calls must still run through.
TEST(PostScriptCommands, MeasuringPassWritesNothing) {
  PostScriptCommands ps;
  ps.ResetPage();
  ps.MoveTo(0, 0);
  ps.LineTo(1, 1);
  ps.Font("Courier", 1, 10);
  ps.Text("t", 1, 1, TextTurn::kNone, 0, 0);
  EXPECT_EQ(ps.Sink(), nullptr);
  EXPECT_EQ(PostScriptFontName("courier", 1), "courier-Oblique");
  EXPECT_EQ(PostScriptFontName("Arial", 2), "Arial-Bold");
}

}  // namespace
