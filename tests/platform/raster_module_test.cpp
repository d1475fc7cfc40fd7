// The Qt module loaded at run time: transparent images, antialiased
// drawing, gray text metrics and 8-bit RGBA PNG files.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/painter/raster_module_loader.h"
#include "tests/support/temp_dir.h"

namespace {

RasterModule& Module() {
  SetRasterHeadless(true);
  std::string reason;
  RasterModule* m = LoadRasterModule(reason);
  if (!m) ADD_FAILURE() << reason;
  return *m;
}

// Reads four bytes, highest first, as PNG stores its integers: 00 00 00 28 gives 40. The casts to
// unsigned char keep bytes from 0x80 up from being sign-extended, and the top byte is widened
// before its shift so that it cannot overflow an int.
std::uint32_t Be32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<unsigned char>(b[at + 1]) << 16 | static_cast<unsigned char>(b[at + 2]) << 8 |
         static_cast<unsigned char>(b[at + 3]);
}

TEST(RasterModule, DrawsOnTransparentPixelsAndWritesRgbaPng) {
  std::unique_ptr<RasterImage> image(Module().NewRasterImage(40, 30));
  ASSERT_TRUE(image);
  Painter& p = image->GetPainter();
  PainterPen pen;
  pen.colour = 0xFF0000FF;
  // Centred on y = 15, a width of 3 covers 13.5 to 16.5. Row 15 is therefore fully covered and
  // shows the pure pen colour, with no antialiased edge in it.
  pen.width = 3;
  p.SetPen(pen);
  p.MoveTo(0, 15);
  p.LineTo(40, 15);
  p.StrokePath();
  PainterBrush brush;
  brush.colour = 0xFFFF0000;
  p.SetBrush(brush);
  p.FillRectangle(30, 0, 35, 5);
  EXPECT_EQ(image->Pixel(20, 15), 0xFF0000FFu);
  EXPECT_EQ(image->Pixel(32, 2), 0xFFFF0000u);
  EXPECT_EQ(image->Pixel(0, 0) >> 24, 0u);  // untouched stays transparent
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/a.png";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(image->WritePng(f));
  // Closing flushes the buffered bytes, so it must come before the file is read back.
  std::fclose(f);
  const std::string bytes = testsupport::ReadFile(path);
  // The signature takes 8 bytes and the IHDR chunk 25, which makes 33; this guards the fixed
  // offsets read below.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(Be32(bytes, 16), 40u);
  EXPECT_EQ(Be32(bytes, 20), 30u);
  EXPECT_EQ(bytes[24], 8);  // bits per channel
  EXPECT_EQ(bytes[25], 6);  // RGBA
}

TEST(RasterModule, TextMetricsGrowWithSizeAndLength) {
  TextMeasurer& m = Module().Measurer();
  PainterFont f;
  f.face = "Helvetica";
  f.pixelSize = 20;
  const TextMetrics a = m.Measure(f, "MM");
  const TextMetrics b = m.Measure(f, "MMMM");
  // The same font object is changed between measurements, so a and b belong to 20 pixels and c to
  // 40.
  f.pixelSize = 40;
  const TextMetrics c = m.Measure(f, "MM");
  EXPECT_GT(a.width, 20);
  EXPECT_NEAR(b.width, 2 * a.width, 1);
  EXPECT_NEAR(c.width, 2 * a.width, 2);
  EXPECT_NEAR(a.height, 23, 3);  // Liberation Sans' line spacing is 1.15 em
}

}  // namespace
