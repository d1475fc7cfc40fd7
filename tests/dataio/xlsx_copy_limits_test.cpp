// A table larger than a worksheet holds is refused before anything is
// written, not saved as a workbook no spreadsheet opens.
#include <gtest/gtest.h>

#include "dataio/formats/xlsx_copy.h"
#include "tests/dataio/dataio_doubles.h"

namespace {

class XlsxCopyLimitsTest : public dataio_test::DataioTest {};

TEST_F(XlsxCopyLimitsTest, RowsAndColumnsBeyondASheetAre1501) {
  struct Case {
    std::int32_t rows, columns;
    int error;
  };
  const Case cases[] = {{1048576, 16384, 0}, {1048577, 1, 1501}, {1, 16385, 1501}};
  for (const Case& c : cases) {
    CopyXLSX copy;
    EXPECT_EQ(RaisedNumber([&] { copy.BeginFile(c.rows, c.columns); }), c.error) << c.rows << " x " << c.columns;
  }
}

}  // namespace
