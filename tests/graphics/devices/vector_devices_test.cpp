// The PostScript, HP-GL and PIC devices playing small graph streams: the
// bounding box and origin of an unsized page, boxes on the frame's edge,
// first pages only, and EPS that GhostScript renders at the box's size,
// its symbols as large as a PNG file's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/builder/graph_builder.h"
#include "graphics/devices/hpgl_device.h"
#include "graphics/devices/pic_device.h"
#include "graphics/devices/postscript_device.h"
#include "graphics/devices/wmf_player.h"
#include "graphics/picture/zgf_picture.h"
#include "platform/painter/recording_painter.h"
#include "tests/core/messages/message_fixture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

std::string BuildFolder() { return testsupport::BuildDir() + "/"; }

// An unsized stream with the line (0, 0)-(1, 1), and `pages` pages.
PictureMem LinePicture(int pages = 1) {
  GraphBuilder b(0, 0);
  b.WriteHeader(0, 0);
  for (int page = 0; page < pages; ++page) {
    if (page > 0) {
      b.AppendOpcode(graphop::kEndPage);
      b.AppendByte(0), b.AppendByte(0), b.AppendByte(0);
    }
    b.MoveTo(0, 0);
    b.LineTo(1, 1);
    b.StrokePath();
  }
  return PictureMem(b.TakeBytes());
}

std::string PlayEps(ZGFPicture& picture, bool portrait) {
  ProportionalTextMeasurer measurer;
  PostScript ps(portrait, measurer, BuildFolder());
  for (int pass = 1; pass <= 2; ++pass) {
    ps.SetPass(pass);
    ps.Attach(&picture);
    EXPECT_EQ(ps.Play(0), 1);
  }
  return ps.Output();
}

std::string Line(const std::string& text, const std::string& start) {
  const std::size_t at = text.find("\n" + start);
  if (at == std::string::npos) return {};
  return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

std::string DeviceCommandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  return out;
}

// The size of a binary PPM image and where its pixels start.
bool PpmSize(const std::string& image, int& width, int& height, std::size_t& offset) {
  int fields[3];
  std::size_t at = 2;
  for (int& field : fields) {
    // Blanks and comment lines before each number.
    while (at < image.size() && (std::isspace(static_cast<unsigned char>(image[at])) || image[at] == '#'))
      at = image[at] == '#' ? image.find('\n', at) : at + 1;
    if (at >= image.size()) return false;
    field = std::atoi(image.c_str() + at);
    while (at < image.size() && std::isdigit(static_cast<unsigned char>(image[at]))) ++at;
  }
  width = fields[0], height = fields[1], offset = at + 1;
  return image.compare(0, 2, "P6") == 0;
}

class VectorDevices : public MessageTest {};

TEST_F(VectorDevices, UnsizedPageBoundingBoxAndOriginInBothOrientations) {
  PictureMem picture = LinePicture();
  const std::string portrait = PlayEps(picture, true);
  // 1.06 x 3599 x 0.16 and 1.06 x 2399 x 0.16; the drawing starts 3% in.
  EXPECT_EQ(Line(portrait, "%%BoundingBox"), "%%BoundingBox: 0 0 610 407");
  EXPECT_EQ(Line(portrait, "/ZGFHORZ"), "/ZGFHORZ 17 def/ZGFVERT 12 def/ROTATE 0 def");
  EXPECT_NE(portrait.find("0.00 0.00 moveto\n575.84 383.84 lineto\n"), std::string::npos);
  const std::string landscape = PlayEps(picture, false);
  EXPECT_EQ(Line(landscape, "%%BoundingBox"), "%%BoundingBox: 0 0 509 763");
  // -(3599 x 0.2 + 0.03 x 719.8) and 0.03 x 479.8.
  EXPECT_EQ(Line(landscape, "/ZGFHORZ"), "/ZGFHORZ -741 def/ZGFVERT 14 def");
  EXPECT_EQ(portrait.rfind("%!PS-Adobe-2.0 EPSF-2.0\n%%Creator: Korvane Pro (32-bit)\n%%CreationDate: ", 0), 0u);
  EXPECT_EQ(portrait.substr(portrait.size() - 11), "%%Pages: 1\n");
}

TEST_F(VectorDevices, GhostscriptDrawsTheLineInsideTheBox) {
  PictureMem picture = LinePicture();
  TempDir dir;
  for (bool portrait : {true, false}) {
    const std::string eps = dir.Write("line.eps", PlayEps(picture, portrait));
    const std::string png = dir.path() + "/line.ppm";
    const std::string errors = DeviceCommandOutput("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=ppmraw -r72 -sOutputFile='" +
                                             png + "' '" + eps + "' 2>&1");
    EXPECT_EQ(errors, "");
    // The line runs corner to corner 3% inside the box: dark pixels near
    // both ends, white corners outside it.
    const std::string image = testsupport::ReadFile(png);
    int width = 0, height = 0;
    std::size_t offset = 0;
    ASSERT_TRUE(PpmSize(image, width, height, offset));
    EXPECT_EQ(width, portrait ? 610 : 509);
    EXPECT_EQ(height, portrait ? 407 : 763);
    auto dark = [&](int x0, int y0, int x1, int y1) {
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          if (static_cast<unsigned char>(image[offset + 3 * (y * width + x)]) < 128) return true;
      return false;
    };
    // Portrait: from the lower left to the upper right; the landscape
    // page turns it a quarter clockwise: from the upper left down.
    const int m = 17;
    if (portrait) {
      EXPECT_TRUE(dark(m - 4, height - m - 4, m + 4, height - m + 4));
      EXPECT_TRUE(dark(width - m - 4, m - 4, width - m + 4, m + 4));
    } else {
      EXPECT_TRUE(dark(12, 17, 20, 27));
      EXPECT_TRUE(dark(width - 20, height - 27, width - 12, height - 17));
    }
    EXPECT_FALSE(dark(0, 0, 5, 5));
  }
}

TEST_F(VectorDevices, PostScriptBoxesOnTheFrameEdgeArePulledIn) {
  ProportionalTextMeasurer measurer;
  PostScript ps(true, measurer, BuildFolder());
  ps.SetPass(2);
  ps.BeginPage();
  ps.Reset();
  ps.TakeOutput();
  ps.Box({0, 0, 1, 1}, 0);
  ps.Box({0, 0, 1, 1}, 1);
  // 0.002 and 0.998 of 3599 and 2399 device units, at 0.16 points each.
  EXPECT_EQ(ps.Output(),
            "1.12 0.80  574.72 383.04 BOX  WHITEOUT newpath\n"
            "0.00 0.00  575.84 383.84 BOX  WHITEOUT THIN OUTLINE\n");
}

TEST_F(VectorDevices, HpglAndPicWriteTheLineAndTheFirstPageOnly) {
  PictureMem one = LinePicture();
  HPGL hpgl(1);
  hpgl.Attach(&one);
  hpgl.Play(0);
  EXPECT_EQ(hpgl.Output(), "INSP1;PAPU0,0PAPD10364,7961SP0");
  PicFile pic;
  pic.Attach(&one);
  pic.Play(0);
  const std::string expected("\x01\x00\x00\x00\x01\x00\x08\x00\x44\x00\x00\x00\x00\x0C\x7F\x09\x06"
                             "\xA0\x00\x00\x00\x00\xA2\x0C\x7F\x09\x06\x60",
                             28);
  EXPECT_EQ(pic.Output(), expected);

  PictureMem two = LinePicture(2);
  HPGL hpgl2(1);
  hpgl2.Attach(&two);
  hpgl2.Play(0);
  EXPECT_EQ(hpgl2.Output(), "INSP1;PAPU0,0PAPD10364,7961SP0");
  EXPECT_EQ(LastMessageNumber(), 1242);
  PicFile pic2;
  pic2.Attach(&two);
  pic2.Play(0);
  EXPECT_EQ(pic2.Output(), expected);
}

TEST_F(VectorDevices, HpglLabelVariantsOfAHeader) {
  GraphBuilder b(0, 0);
  b.WriteHeader(0, 0);
  b.WriteTitles("Plot", nullptr, nullptr);
  const std::vector<std::uint8_t> bytes = b.TakeBytes();
  struct Case {
    int variant;
    const char* label;
  };
  const Case cases[] = {{1, "PAPU5182,7961LO6LBPlot\x03;"}, {0, "PAPU5182,7961CP-1.8,-0.5;LBPlot\x03;"}};
  for (const Case& c : cases) {
    PictureMem picture(bytes);
    HPGL hpgl(c.variant);
    hpgl.Attach(&picture);
    hpgl.Play(0);
    EXPECT_NE(hpgl.Output().find(c.label), std::string::npos) << hpgl.Output();
  }
}

TEST_F(VectorDevices, AMissingPrologStopsTheExportWithAWarning) {
  TempDir dir;
  PictureMem picture = LinePicture();
  ProportionalTextMeasurer measurer;
  PostScript ps(true, measurer, dir.path() + "/");
  ps.SetPass(1);
  ps.Attach(&picture);
  EXPECT_EQ(ps.Play(0), 0);
  EXPECT_EQ(LastMessageNumber(), 1243);
  EXPECT_EQ(ps.Output(), "");
}

TEST_F(VectorDevices, AnEpsFileIsReplacedOnlyWhenComplete) {
  // The test program has no prolog beside it: the export stops, and the
  // file already there stays as it was, with nothing left beside it.
  TempDir dir;
  const std::string path = dir.Write("graph.eps", "old");
  PictureMem picture = LinePicture();
  EXPECT_FALSE(picture.ExportPostScriptFile(path, true, 2, 0));
  EXPECT_EQ(LastMessageNumber(), 1243);
  EXPECT_EQ(testsupport::ReadFile(path), "old");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
  // A folder that does not exist is told with the reason.
  EXPECT_FALSE(picture.ExportPostScriptFile(dir.path() + "/none/graph.eps", true, 2, 0));
  EXPECT_EQ(LastMessageNumber(), 1803);
}

TEST_F(VectorDevices, SymbolPointsThatDrawNoLineAreMoves) {
  // Without a symbol style the shape is the dot, only a vertex and a
  // circle: nothing may be drawn from where the line ended.
  GraphBuilder b(0, 0);
  b.WriteHeader(0, 0);
  b.MoveTo(0.1, 0.1);
  b.LineTo(0.2, 0.2);
  b.Symbol(0.5, 0.5);
  PictureMem picture(b.TakeBytes());
  HPGL hpgl(1);
  hpgl.Attach(&picture);
  hpgl.Play(0);
  const std::string out = hpgl.Output();
  const std::size_t symbol = out.find("PAPD2073,1592") + 13;
  ASSERT_NE(symbol, std::string::npos);
  // After the line only pen-up moves: no "PD" until the page ends.
  EXPECT_EQ(out.find("PD", symbol), std::string::npos) << out;
  EXPECT_NE(out.find("PU", symbol), std::string::npos) << out;
}

// A dot symbol in EPS, rendered by GhostScript with the picture 720
// pixels wide, is as wide as the one a PNG file of 720 by 480 pixels
// draws (it once was half as wide again, and symbols overlapped).
TEST_F(VectorDevices, EpsSymbolsAreAsLargeAsThePngFilesOnes) {
  GraphBuilder b(0, 0);
  b.WriteHeader(0, 0);
  b.WriteSymbolSize();
  b.Symbol(0.5, 0.5);
  PictureMem picture(b.TakeBytes());

  RecordingPainter painter;
  WMFPlayer player(painter);
  player.SetupGraphics(0, 0, 720, 480);
  player.Attach(&picture);
  player.Play(0);
  player.Release();
  double png = 0;
  int ellipses = 0;
  for (const RecordedDrawing& d : painter.Drawings())
    if (d.kind == RecordedDrawing::kFillEllipse) png = std::fabs(d.points[1].x - d.points[0].x), ++ellipses;
  ASSERT_EQ(ellipses, 1);

  TempDir dir;
  const std::string eps = dir.Write("dot.eps", PlayEps(picture, true));
  const std::string ppm = dir.path() + "/dot.ppm";
  // 576 points (3600 units at 0.16) make 720 pixels at 90 an inch.
  EXPECT_EQ(DeviceCommandOutput("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=ppmraw -r90 -sOutputFile='" +
                                ppm + "' '" + eps + "' 2>&1"),
            "");
  const std::string image = testsupport::ReadFile(ppm);
  int width = 0, height = 0;
  std::size_t offset = 0;
  ASSERT_TRUE(PpmSize(image, width, height, offset));
  int left = width, right = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (static_cast<unsigned char>(image[offset + 3 * (static_cast<std::size_t>(y) * width + x)]) < 128)
        left = std::min(left, x), right = std::max(right, x);
  ASSERT_GE(right, left) << "no dot drawn";
  EXPECT_GT(png, 4.0);
  EXPECT_NEAR(right - left + 1, png, 2.0);
}

}  // namespace
