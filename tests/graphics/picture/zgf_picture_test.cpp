// Pictures in memory and in files: reading past the end, the header's
// sizes, and saving as a ZGF file with the sizes scaled by 1000.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/builder/graph_builder.h"
#include "graphics/picture/zgf_picture.h"
#include "tests/support/graph_stream_decoder.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

std::vector<std::uint8_t> Built(double width, double height) {
  GraphBuilder b(width, height);
  b.WriteHeader(width, height);
  // Just the first title is given, and the other two are passed as null.
  b.WriteTitles("Title", nullptr, nullptr);
  b.AppendOpcode(graphop::kBuildEnd);
  b.AppendOpcode(graphop::kMarker1);
  return b.Bytes();
}

std::vector<std::uint8_t> Saved(ZGFPicture& picture, const TempDir& dir) {
  const std::string path = dir.path() + "/saved.zgf";
  // The name is the same for every case, and mode "wb" empties the file first, so no bytes of an
  // earlier save remain.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // EXPECT is used because the ASSERT macros need a function that returns void.
  EXPECT_TRUE(picture.SaveToFile(f));
  // Closing writes out what is still buffered, so it must come before the file is read back.
  std::fclose(f);
  const std::string bytes = testsupport::ReadFile(path);
  return {bytes.begin(), bytes.end()};
}

std::int32_t Int32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The lowest byte comes first. The top byte is made unsigned before the shift, since 0x80 or
  // more shifted by 24 does not fit an int.
  return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(ZGFPicture, SavingScalesSizesBelow10000ByAThousand) {
  struct Case {
    double width, height;  // of the window, in the header x 100
    std::int32_t savedWidth, savedHeight;
  } cases[] = {{6, 4, 600000, 400000}, {0, 0, 0, 0}, {200, 150, 20000, 15000}};
  TempDir dir;
  for (const Case& c : cases) {
    const auto bytes = Built(c.width, c.height);
    PictureMem picture(bytes);
    long position = 0;
    ASSERT_TRUE(picture.ReadHeader(position));
    // Four bytes of magic and two sizes of four bytes each.
    EXPECT_EQ(position, 12);
    EXPECT_EQ(picture.HasSize(), c.width != 0);
    const auto saved = Saved(picture, dir);
    ASSERT_EQ(saved.size(), bytes.size());
    EXPECT_EQ(Int32At(saved, 4), c.savedWidth) << c.width;
    EXPECT_EQ(Int32At(saved, 8), c.savedHeight) << c.height;
    // Only bytes 4 to 11, the two sizes, may differ from the picture in memory.
    EXPECT_TRUE(std::equal(saved.begin() + 12, saved.end(), bytes.begin() + 12));
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 4, bytes.begin()));
  }
}

TEST(ZGFPicture, MemoryReadsStopAtTheEndButAdvanceThePosition) {
  std::vector<std::uint8_t> bytes(356, 7);
  PictureMem picture(bytes);
  long position = 256;
  std::uint8_t block[256];
  EXPECT_EQ(picture.Read(256, block, position), 100);
  // 100 bytes were left, yet the position moves by the 256 asked for.
  EXPECT_EQ(position, 512);
  // Past the end a byte reads as 255 and the position stays.
  EXPECT_EQ(picture.ReadByte(position), 255);
  EXPECT_EQ(position, 512);
  position = 355;
  EXPECT_EQ(picture.ReadByte(position), 7);
  EXPECT_EQ(position, 356);
}

TEST(ZGFPicture, FilesKeepTheirFirstSizesAndOtherBytesAreRefused) {
  TempDir dir;
  const auto bytes = Built(6, 4);
  const std::string path = dir.Write("g.zgf", std::string(bytes.begin(), bytes.end()));
  PictureFile picture(std::fopen(path.c_str(), "rb"));
  long position = 0;
  ASSERT_TRUE(picture.ReadHeader(position));
  EXPECT_EQ(picture.Width(), 600);
  // SetSize stores the numbers as given, without the factor of 100.
  picture.SetSize(3, 2);
  ASSERT_TRUE(picture.ReadHeader(position));  // the magic again, the sizes kept
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.ReadByte(position), 32);  // the header record follows
  const std::string other = dir.Write("other.zgf", "PK\x03\x04 not a graph");
  PictureFile wrong(std::fopen(other.c_str(), "rb"));
  EXPECT_FALSE(wrong.ReadHeader(position));
  // Two bytes are fewer than the magic alone.
  const std::string empty = dir.Write("short.zgf", "VV");
  PictureFile cut(std::fopen(empty.c_str(), "rb"));
  EXPECT_FALSE(cut.ReadHeader(position));
}

}  // namespace
