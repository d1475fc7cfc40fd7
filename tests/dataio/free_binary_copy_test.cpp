// The free-format and binary table writers, driven by the generic table
// copy over a vector source.
#include <gtest/gtest.h>

#include <string>

#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "core/text/na_value.h"
#include "dataio/formats/binary_format.h"
#include "dataio/formats/free_format.h"
#include "tests/core/io/unit_fixture.h"
#include "tests/dataio/dataio_doubles.h"

namespace {

using namespace dataio_test;

// Checks the text of the free-format writer and the bytes of the binary one. The first runs
// through the generic Copy from a vector source into a captured sink; the second is called cell by
// cell on a real unit, whose file is read back after CloseOutput.
class FreeBinaryCopyTest : public UnitTest {};

TEST_F(FreeBinaryCopyTest, FreeRowsInBlocksOfFiveWithNACentred) {
  VectorSource source({{"X", CalendarScheme(), {1, 2, NAValue, 4, 5, 6, 7}}, {"Y", CalendarScheme(), {-1}}});
  source.options.organization = kCopyRows;
  CaptureSink out;
  CopyFree writer;
  writer.unit = &out;
  // Seven entries therefore break into lines of five and two.
  writer.blockSize = 5;
  writer.numberFormat = "%.1lf";
  writer.Copy(source);
  // Y runs over X's seven entries too.
  EXPECT_EQ(out.All(),
            "1.0 2.0       NA        4.0 5.0 \n6.0 7.0\n"
            "-1.0       NA              NA              NA              NA        \n      NA              NA\n");
}

TEST_F(FreeBinaryCopyTest, BinaryLabelsAreALengthAndTheirBytes) {
  AssignUnit("BIN", PathOf("t.bin"), unitmode::kWrite | unitmode::kCreate | unitmode::kBinary);
  UNIT* unit = UnitTable::OpenUnit("BIN", unitmode::kWrite | unitmode::kCreate | unitmode::kBinary, 0);
  ASSERT_NE(unit, nullptr);
  CopyBinary writer;
  writer.unit = unit;
  writer.WriteLabel(0, 0, "ABC");
  writer.WriteInteger(0, 1, -2);
  writer.WriteReal(0, 2, 0.5, nullptr);
  writer.EndFile();
  writer.CloseOutput();
  const std::string bytes = testsupport::ReadFile(PathOf("t.bin"));
  // The length 17 is 2 + 3 for the label, 4 for the integer and 8 for the real; without it the
  // string would end at the first NUL. ABC is a literal of its own because a hex escape would
  // swallow its letters as digits.
  EXPECT_EQ(bytes, std::string("\x03\x00" "ABC" "\xFE\xFF\xFF\xFF" "\x00\x00\x00\x00\x00\x00\xE0\x3F", 17));
}

}  // namespace
