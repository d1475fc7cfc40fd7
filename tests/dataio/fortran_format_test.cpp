// Parsing FORTRAN FORMAT texts and walking their items.
#include <gtest/gtest.h>

#include <string>

#include "dataio/fortran_format.h"
#include "tests/dataio/dataio_doubles.h"

namespace {

using namespace dataio_test;

// Checks that a FORTRAN FORMAT text becomes a flat list of items, and that a cursor walks this
// list while counting down repeats. Parentheses are items of their own, which keep their nesting
// depth in `width` and the distance to their partner in `decimals`. Parse comes first, then Reset,
// before the cursor is used.
class FortranFormatTest : public DataioTest {};

TEST_F(FortranFormatTest, TwoF10Point4ThreeXA8GivesFiveItems) {
  FortranFormat f;
  f.Parse("(2F10.4, 3X, A8)");
  const auto& items = f.Items();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].descriptor, '(');
  EXPECT_EQ(items[0].width, 1);
  EXPECT_EQ(items[0].decimals, 4) << "distance to the partner";
  EXPECT_EQ(items[1].descriptor, 'F');
  EXPECT_EQ(items[1].width, 10);
  EXPECT_EQ(items[1].decimals, 4);
  EXPECT_EQ(items[1].repeat, 2);
  EXPECT_EQ(items[2].descriptor, 'X');
  // The number before X is its width, not a repeat count as with 2F10.4.
  EXPECT_EQ(items[2].width, 3);
  EXPECT_EQ(items[2].repeat, 1);
  EXPECT_EQ(items[3].descriptor, 'A');
  EXPECT_EQ(items[3].width, 8);
  EXPECT_EQ(items[4].descriptor, ')');
  EXPECT_EQ(items[4].width, 1);
}

TEST_F(FortranFormatTest, LiteralsNestingAndBlankControl) {
  FortranFormat f;
  f.Parse("(3HABC,I4)");
  ASSERT_EQ(f.Items().size(), 4u);
  EXPECT_EQ(f.Items()[1].descriptor, 'H');
  EXPECT_EQ(f.Items()[1].text, "ABC");
  EXPECT_EQ(f.Items()[1].repeat, 1);
  f.Parse("('x y', 2(I3, bz), f8.2)");
  const auto& items = f.Items();
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[1].descriptor, 'H');
  EXPECT_EQ(items[1].text, "x y");
  EXPECT_EQ(items[2].descriptor, '(');
  EXPECT_EQ(items[2].width, 2);
  EXPECT_EQ(items[2].repeat, 2);
  // The inner group opens at item 2 and closes at item 5, so the distance is 3.
  EXPECT_EQ(items[2].decimals, 3);
  EXPECT_EQ(items[4].descriptor, 'B');
  EXPECT_EQ(items[4].width, 1) << "BZ";
  EXPECT_EQ(items[5].descriptor, ')');
  EXPECT_EQ(items[5].width, 2);
  EXPECT_EQ(items[6].descriptor, 'F');
  f.Parse("(F8.2)");
  // Parsing again replaces the eight items of the former text.
  EXPECT_EQ(f.Items().size(), 3u);
}

TEST_F(FortranFormatTest, ErrorsOfBadFormats) {
  const struct {
    const char* text;
    int error;
  } cases[] = {
      {"(I5", 1826},   {"(10X)", 1822},  {"(F8)", 1825},   {"(F8.9)", 1825}, {"(A)", 1825},
      {"(BQ, I2)", 1825}, {"(I2, Q)", 1825}, {"(5HAB)", 1824}, {"('abc, I2)", 102}, {"(I2))", 1826},
  };
  // Error 1826 covers both a parenthesis left open and one too many.
  for (const auto& c : cases) {
    FortranFormat f;
    EXPECT_EQ(RaisedNumber([&] { f.Parse(c.text); }), c.error) << c.text;
  }
}

TEST_F(FortranFormatTest, ResetAdvanceAndCountDown) {
  FortranFormat f;
  f.Parse("(2F10.4, 3X, A8)");
  f.Reset();
  EXPECT_EQ(f.Current(), 1) << "past the opening parenthesis";
  EXPECT_EQ(f.Items()[1].repeatsLeft, 2);
  // The count goes from 2 to 1, 0 and -1, so the third call is the first to answer true.
  EXPECT_FALSE(f.CountDown());
  EXPECT_FALSE(f.CountDown());
  EXPECT_TRUE(f.CountDown()) << "below 0 after the repeats";
  f.Advance();
  EXPECT_EQ(f.Current(), 2);
  // From the X at item 2, NextItem moves on before it answers; past the last item it gives a NUL.
  EXPECT_EQ(f.NextItem(), 'A');
  EXPECT_EQ(f.NextItem(), ')');
  EXPECT_EQ(f.NextItem(), '\0');
}

}  // namespace
