// Picture codes and number-format rewriting.
#include <gtest/gtest.h>

#include <string>

#include "core/text/format.h"

namespace {

TEST(PictureToFormat, PicturesBecomeNumberFormats) {
  struct Case {
    const char* picture;
    const char* format;
    int width;
    int decimals;
    int result;
  };
  // Each # and the point take one column: "###.##" is 6 wide with 2 decimals, and ".###" is 4 wide
  // with its point. A star leaves the integer part free, giving width -1 with decimals and 0
  // without. A star after the point gives no decimals, and the point is not counted. A faulty
  // picture returns 0 but still yields a format from the characters that could be used.
  const Case cases[] = {
      {"###.##", "%6.2lf", 6, 2, 1},
      {"####", "%4.0lf", 4, 0, 1},
      {"*.##", "%.2lf", -1, 2, 1},
      {"*", "%lf", 0, 0, 1},
      {"##.*", "%2.0lf", 2, 0, 1},
      {".###", "%4.3lf", 4, 3, 1},
      {"#*#.#", "%.1lf", -1, 1, 0},  // # after * in the integer part
      {"#.#.#", "%4.2lf", 4, 2, 0},  // a second point
      {"#x.#", "%3.1lf", 3, 1, 0},   // a foreign character
  };
  for (const Case& c : cases) {
    std::string text = c.picture;
    // The odd starting values show that both results are written in every case, including those
    // that return 0.
    int width = 99;
    int decimals = 99;
    EXPECT_EQ(PictureToFormat(text, width, decimals), c.result) << c.picture;
    EXPECT_EQ(text, c.format) << c.picture;
    EXPECT_EQ(width, c.width) << c.picture;
    EXPECT_EQ(decimals, c.decimals) << c.picture;
  }
}

TEST(PictureToFormat, PictureFormatsPrintLikeTheirPrintfFormats) {
  std::string format = "###.##";
  int width;
  int decimals;
  ASSERT_EQ(PictureToFormat(format, width, decimals), 1);
  struct Case {
    double value;
    const char* expected;
  };
  // The values cover rounding that just fits the six columns (999.994), a sign that uses one of
  // them, and zero.
  for (const Case& c : {Case{3.14159, "  3.14"}, Case{-2.5, " -2.50"}, Case{999.994, "999.99"},
                        Case{0.0, "  0.00"}}) {
    char a[32];
    FormatToBuffer(a, sizeof a, format.c_str(), c.value);
    EXPECT_STREQ(a, c.expected) << c.value;
  }
}

TEST(CombineNumberFormats, WidthAndPrecisionComeFromTheOther) {
  struct Case {
    const char* format;
    const char* other;
    const char* expected;
  };
  // The other format gives the numbers while the conversion letter stays: %8.2lg with %10.4lf
  // becomes %10.4lg. If the other has only a precision, the old width is enlarged to make room for
  // the new decimals. With no width on either side the format is left alone, precision included.
  const Case cases[] = {
      {"%8.2lf", "%10.4lf", "%10.4lf"},
      {"%8.2lg", "%10.4lf", "%10.4lg"},
      {"%8.2lf", "%.4lf", "%12.4lf"},  // 8 - 2 + 4 + 2
      {"%8lf", "%.3lf", "%12.3lf"},    // 8 + 3 + 1
      {"%lf", "%.3lf", "%lf"},         // neither has a width
  };
  for (const Case& c : cases) {
    std::string format = c.format;
    CombineNumberFormats(format, c.other);
    EXPECT_EQ(format, c.expected) << c.format << " with " << c.other;
  }
}

TEST(FormatToPicture, NumberFormatsBecomePictures) {
  struct Case {
    const char* format;
    const char* picture;
  };
  // The integer part gets the width less the decimals and the point: 6 - 2 - 1 = 3 signs. When
  // nothing is left, as with %2.3lf, the picture starts at the point. Without a width the integer
  // part is a star.
  const Case cases[] = {
      {"%6.2lf", "###.##"}, {"%.2lf", "*.##"}, {"%lf", "*"},
      {"%4lf", "####"},     {"%4.0lf", "####"}, {"%2.3lf", ".###"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatToPicture(c.format), c.picture) << c.format;
  // Pictures survive the round trip through a format.
  for (const char* picture : {"###.##", "####", "*.##", "*", ".###"}) {
    // PictureToFormat rewrites its text in place, so the picture is copied first and the original
    // is kept for the comparison.
    std::string format = picture;
    int width;
    int decimals;
    PictureToFormat(format, width, decimals);
    EXPECT_EQ(FormatToPicture(format), picture);
  }
}

}  // namespace
