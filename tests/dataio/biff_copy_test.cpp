// The Excel writer driven cell by cell: the BIFF3 prologue written again
// with the final dimensions, labels in Windows-1252, NA as #N/A, cells past
// what a sheet holds left out with warning 1848, and what it writes read
// back by the Excel reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "core/io/unit.h"
#include "dataio/formats/biff_copy.h"
#include "dataio/formats/biff_read.h"
#include "tests/dataio/compound_builder.h"
#include "tests/dataio/dataio_doubles.h"

namespace {

using compound_test::VectorDevice;

class BiffCopyTest : public dataio_test::DataioTest {
 protected:
  void SetUp() override {
    DataioTest::SetUp();
    device_ = new VectorDevice({});
    unit_.SetDevice(device_);
    writer_.unit = &unit_;
  }
  std::uint16_t U16At(std::size_t at) const { return static_cast<std::uint16_t>(device_->Bytes()[at] | device_->Bytes()[at + 1] << 8); }
  // Reads the written bytes back with the Excel reader.
  void ReadBack() {
    readUnit_ = std::make_unique<UNIT>("XLSBACK");
    readUnit_->SetDevice(new VectorDevice(device_->Bytes()));
    reader_.SetUnit(readUnit_.get());
    ASSERT_EQ(reader_.Open(), 1);
    reader_.LoadCells();
  }

  UNIT unit_{"XLSCOPY"};
  VectorDevice* device_ = nullptr;  // owned by unit_
  CopyXLS writer_;
  std::unique_ptr<UNIT> readUnit_;
  DataBIFF reader_;
};

// BeginFile told of fewer rows and columns than come: the prologue is 349
// bytes, written again at the end with DIMENSIONS of 3 rows and 2 columns;
// its CODEPAGE record names Windows-1252. Text the code page cannot hold
// is told once.
TEST_F(BiffCopyTest, ThePrologueIsWrittenAgainWithTheFinalDimensions) {
  writer_.BeginFile(1, 1);
  writer_.WriteLabel(0, 0, "Zürich € 東京  ");
  writer_.WriteReal(0, 1, 0.1, nullptr);
  writer_.WriteReal(2, 1, NAValue, nullptr);
  writer_.WriteInteger(2, 0, -7);
  writer_.WriteNA(1, 0);
  writer_.EndFile();
  const auto& bytes = device_->Bytes();
  ASSERT_GT(bytes.size(), 349u);
  // CODEPAGE follows BOF: id, length 2, 1252.
  EXPECT_EQ(U16At(10), 0x0042);
  EXPECT_EQ(U16At(12), 2);
  EXPECT_EQ(U16At(14), 1252);
  // DIMENSIONS ends the prologue: id, length 10, first row, rows, first column, columns.
  EXPECT_EQ(U16At(335), 0x0200);
  EXPECT_EQ(U16At(339), 0);
  EXPECT_EQ(U16At(341), 3);
  EXPECT_EQ(U16At(345), 2);
  EXPECT_EQ(U16At(bytes.size() - 4), 0x000A);
  // The label in Windows-1252, characters the code page lacks as '?', no
  // trailing blanks: 11 bytes.
  EXPECT_EQ(U16At(349), 0x0204);
  EXPECT_EQ(U16At(351), 8 + 11);
  EXPECT_EQ(std::string(bytes.begin() + 361, bytes.begin() + 372), "Z\xfcrich \x80 ??");
  EXPECT_NE(sink.All().find("## 3463 The text \"Zürich € 東京"), std::string::npos) << sink.All();
  EXPECT_NE(sink.All().find("\" holds 2 characters an XLS file cannot hold"), std::string::npos) << sink.All();

  ReadBack();
  EXPECT_EQ(std::string(reader_.Cells().Get(0, 0).text), "'Zürich € ?\?'");
  EXPECT_EQ(reader_.Cells().Get(0, 1).value, 0.1);
  EXPECT_TRUE(std::isnan(reader_.Cells().Get(2, 1).value));
  EXPECT_TRUE(std::isnan(reader_.Cells().Get(1, 0).value));
  EXPECT_EQ(reader_.Cells().Get(2, 0).value, -7.0);
}

// Rows from 65,535 on and columns from 255 on are left out with one
// warning 1848: the 16-bit counts would wrap them onto row 0.
TEST_F(BiffCopyTest, CellsPastWhatASheetHoldsAreLeftOutWithWarning1848) {
  writer_.BeginFile(70001, 2);
  EXPECT_NE(sink.All().find("## 1848 70001 rows"), std::string::npos) << sink.All();
  writer_.WriteLabel(0, 0, "X");
  writer_.WriteReal(65534, 0, 1.0, nullptr);
  writer_.WriteReal(65535, 0, 2.0, nullptr);
  writer_.WriteReal(3, 255, 3.0, nullptr);
  writer_.EndFile();
  EXPECT_EQ(U16At(341), 65535);
  EXPECT_EQ(U16At(345), 2);
  ReadBack();
  EXPECT_EQ(reader_.Cells().Rows(), 65535);
  EXPECT_EQ(reader_.Cells().Columns(), 1);
  EXPECT_EQ(std::string(reader_.Cells().Get(0, 0).text), "'X'");
  EXPECT_EQ(reader_.Cells().Get(65534, 0).value, 1.0);
}

// Dates of a daily calendar are serial day numbers with the date format;
// before 1 March 1900 one less than their distance from 30 December 1899,
// since the spreadsheet counts a 29 February 1900. Other calendars write
// the date text.
TEST_F(BiffCopyTest, DailyDatesAreSerialNumbersOfTheSpreadsheet) {
  writer_.calendar = dataio_test::DaysPerWeek(5, 1900, 1, 1);
  writer_.BeginFile(6, 1);
  const char* dates[] = {"1900:01:01", "1900:02:28", "1900:03:01", "2000:01:01", "2100:03:01"};
  const double serials[] = {1, 59, 61, 36526, 73110};
  for (int i = 0; i < 5; ++i) writer_.WriteDate(i, 0, dates[i]);
  writer_.calendar = dataio_test::PeriodsPerYear(4, 2000, 1);
  writer_.WriteDate(5, 0, "2000:01");
  writer_.EndFile();
  // NUMBER records with cell format 16 after the 349-byte prologue.
  for (int i = 0; i < 5; ++i) {
    const std::size_t at = 349 + 18u * static_cast<std::size_t>(i);
    EXPECT_EQ(U16At(at), 0x0203);
    EXPECT_EQ(U16At(at + 8), 16);
    double v;
    std::memcpy(&v, device_->Bytes().data() + at + 10, 8);
    EXPECT_EQ(v, serials[i]) << dates[i];
  }
  ReadBack();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(std::string(reader_.Cells().Get(i, 0).text), std::string("'") + dates[i] + "'");
  EXPECT_EQ(std::string(reader_.Cells().Get(5, 0).text), "'2000:01'");
}

// A device that refuses the bytes is error 1811.
TEST_F(BiffCopyTest, ARefusedWriteIsError1811) {
  device_->full = true;
  EXPECT_EQ(RaisedNumber([&] { writer_.BeginFile(2, 2); }), 1811);
}

}  // namespace
