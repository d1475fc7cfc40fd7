// The DISPLAY line: placing texts at positions with alignments, the line
// width, delimiters, and the formats of each kind of value.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "instructions/dataio/display_line.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "tests/core/text/capture_sink.h"

namespace {

// Drives a DisplayLine through scripted steps and compares the text it builds with the expected
// string. An Item is one step, either a position or a text, and Build replays a list of them on
// the fixture's line. Cases in one test share that line, so they reset it between builds. Later
// tests call the line directly to check wrapping into the sink, continuing a held line and
// formatting typed cells.
struct Item {
  bool position;  // else a text
  bool sticky, relative;
  int alignment, value;
  // Borrowed and not copied; null for a position, which Build never passes to Place.
  const char* text;
};
Item Text(const char* t) { return {false, false, false, 0, 0, t}; }
Item At(int alignment, int value) { return {true, false, false, alignment, value, nullptr}; }
Item Relative(int value) { return {true, false, true, DisplayLine::kNone, value, nullptr}; }
Item Sticky(int value) { return {true, true, true, DisplayLine::kNone, value, nullptr}; }

struct PlaceCase {
  const char* what;
  std::vector<Item> items;
  std::string want;
};

class DisplayLineTest : public CapturedOutput {
 protected:
  // Does not reset the line first, so a caller building twice in one test must call Reset in
  // between.
  std::string Build(const std::vector<Item>& items, char delimiter = ' ') {
    line.SetDelimiter(delimiter);
    for (const Item& i : items) {
      if (i.position) line.SetPosition(i.sticky, i.relative, i.alignment, i.value);
      else line.Place(i.text);
    }
    // Without this the delimiter that follows the last item would end the returned text.
    line.CutDelimiter();
    return line.Text();
  }
  DisplayLine line;
};

TEST_F(DisplayLineTest, PositionsAndAlignments) {
  using D = DisplayLine;
  // Columns count from 1. With kRight at 20, "abc" fills columns 17 to 19; with kCentre at 10,
  // "abcd" starts at 10 - 4/2 = 8; kLeft at 10 starts at 9, while kNone at 20 starts at 20 itself.
  // The sticky step puts a, b and c at columns 6, 11 and 16.
  const PlaceCase cases[] = {
      {"items one blank apart", {Text("a"), Text("bc"), Text("d")}, "a bc d"},
      {"@20 starts at column 20", {At(D::kNone, 20), Text("x")}, std::string(19, ' ') + "x"},
      {"@>20 ends before column 20", {At(D::kRight, 20), Text("abc")}, std::string(16, ' ') + "abc"},
      {"@.20 puts the point at column 20", {At(D::kDecimalPoint, 20), Text("12.25")}, std::string(17, ' ') + "12.25"},
      {"@.5 without a point ends before 5", {At(D::kDecimalPoint, 5), Text("12")}, "  12"},
      {"@^10 centres on column 10", {At(D::kCentre, 10), Text("abcd")}, std::string(7, ' ') + "abcd"},
      {"@<10 starts at column 9", {At(D::kLeft, 10), Text("ab")}, std::string(8, ' ') + "ab"},
      {"@+3 after an item", {Text("a"), Relative(3), Text("b")}, "a   b"},
      {"@-1 writes at the delimiter", {Text("abc"), Relative(-1), Text("d")}, "abcd"},
      {"@@5 repeats", {Sticky(5), Text("a"), Text("b"), Text("c")}, "     a    b    c"},
      {"a later item may go left", {At(D::kNone, 10), Text("x"), At(D::kNone, 3), Text("y")},
       std::string(2, ' ') + "y"},
      {"a start below 1 is 1", {At(D::kRight, 2), Text("abc")}, "abc"},
  };
  for (const PlaceCase& c : cases) {
    line.Reset();
    EXPECT_EQ(Build(c.items), c.want) << c.what;
  }
}

TEST_F(DisplayLineTest, DelimitersSitBetweenItems) {
  const std::pair<char, std::string> cases[] = {{',', "a,b"}, {';', "a;b"}, {'\t', "a\tb"}, {' ', "a b"}};
  for (const auto& [delimiter, want] : cases) {
    line.Reset();
    EXPECT_EQ(Build({Text("a"), Text("b")}, delimiter), want);
  }
}

TEST_F(DisplayLineTest, AnItemReachingTheWidthStartsANewLine) {
  line.SetUnit(&sink);
  line.SetWidth(10);
  // "12345 678" has only nine characters, yet at width 10 the 678 already moves to a new line. The
  // full line goes to the sink without its delimiter, and the rest stays in the line.
  EXPECT_EQ(Build({Text("12345"), Text("678"), Text("ab")}), "678 ab");
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0], "12345\n");
  // An item at column 1 is never moved, however long.
  line.Reset();
  EXPECT_EQ(Build({Text("abcdefghijkl")}), "abcdefghijkl");
  EXPECT_EQ(sink.lines.size(), 1u);
}

TEST_F(DisplayLineTest, AHeldLineContinuesAfterABlank) {
  line.SetDelimiter(',');
  line.Place("a");
  line.CutDelimiter();
  // Continue joins with a blank even though the delimiter is a comma, and returns false once Reset
  // has emptied the line.
  EXPECT_TRUE(line.Continue());
  line.Place("b");
  line.CutDelimiter();
  EXPECT_EQ(line.Text(), "a b");
  line.Reset();
  EXPECT_FALSE(line.Continue());
}

struct FormatCase {
  ValueCell cell;
  int width, decimals;
  std::string want;
};

ValueCell IntegerCell(std::int32_t v) {
  ValueCell c{};
  c.typeId = typeid_::kInteger;
  c.value.integer = v;
  return c;
}
ValueCell RealCell(double v) {
  ValueCell c{};
  c.typeId = typeid_::kReal;
  c.value.real = v;
  return c;
}

TEST_F(DisplayLineTest, ValuesAreFormattedByKind) {
  ValueCell label{};
  label.typeId = typeid_::kLabel;
  std::memcpy(label.value.label, "GDP             ", 16);
  ValueCell text{};
  text.typeId = typeid_::kString;
  text.value.string = "some text";
  ValueCell none{};
  // Width 0 picks each kind's default: reals get 13 columns and five significant digits, NA gets 7
  // columns. Width -1 pads nothing but keeps the decimals, which integers ignore. A label loses
  // its trailing blanks, and a zeroed cell prints as undefined.
  const FormatCase cases[] = {
      {IntegerCell(42), 0, 0, "42"},
      {IntegerCell(-7), 5, 0, "   -7"},
      {IntegerCell(-7), -1, 2, "-7"},
      {RealCell(1.5), 0, 0, "          1.5"},
      {RealCell(1234567.0), 0, 0, "   1.2346e+06"},
      {RealCell(-0.000123456), 0, 0, "  -0.00012346"},
      {RealCell(NAValue), 0, 0, "     NA"},
      {RealCell(1.5), -1, 2, "1.50"},
      {RealCell(1.5), 6, 2, "  1.50"},
      {RealCell(-0.125), 8, 3, "  -0.125"},
      {label, 0, 0, "GDP"},
      {text, 0, 0, "some text"},
      {none, 0, 0, "##undefined##"},
  };
  for (const FormatCase& c : cases) {
    line.SetPicture(c.width, c.decimals);
    EXPECT_EQ(line.FormatValue(c.cell), c.want) << c.want;
  }
}

}  // namespace
