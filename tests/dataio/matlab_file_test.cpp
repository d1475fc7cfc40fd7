// MAT files beyond the scipy fixtures of the program tests: one series
// from each matrix, damaged elements, and a compressed element whose
// stream inflates far beyond what the element inside it claims.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "dataio/formats/matlab_file.h"
#include "tests/dataio/dataio_doubles.h"
#include "tests/dataio/foreign_file_helpers.h"

namespace dataio_test {
namespace {

class MatlabTest : public DataioTest {};

Bytes Version5Head() {
  Bytes b;
  std::string text = "MATLAB 5.0 MAT-file, test";
  text.resize(116, ' ');
  b.Text(text).Zeros(8).Put<std::uint16_t>(0x0100).Text("IM");
  return b;
}

// The content of a double matrix element (its tag not included): flags,
// dimensions, a short name in the small form, and the values; `claimed`
// values announced by the dimensions.
Bytes DoubleMatrix(const std::string& name, int rows, int columns, const std::vector<double>& values) {
  Bytes b;
  b.Put<std::uint32_t>(6).Put<std::uint32_t>(8).Put<std::uint32_t>(6).Put<std::uint32_t>(0);
  b.Put<std::uint32_t>(5).Put<std::uint32_t>(8).Put<std::int32_t>(rows).Put<std::int32_t>(columns);
  b.Put<std::uint32_t>(static_cast<std::uint32_t>(name.size()) << 16 | 1);
  std::string padded = name;
  padded.resize(4, '\0');
  b.Text(padded);
  b.Put<std::uint32_t>(9).Put<std::uint32_t>(static_cast<std::uint32_t>(8 * values.size()));
  for (double v : values) b.Put(v);
  return b;
}

Bytes MatrixElement(const Bytes& content) {
  Bytes b;
  b.Put<std::uint32_t>(14).Put<std::uint32_t>(static_cast<std::uint32_t>(content.Size()));
  b.data.insert(b.data.end(), content.data.begin(), content.data.end());
  return b;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST_F(MatlabTest, OneSeriesFromEachMatrixNamedAfterIt) {
  DataMatlab reader;
  reader.SetOrganization(1);
  const std::vector<ReadCell> cells = AllCells(reader, FixtureBytes("mat5.mat"));
  // A (its first column), s, u, f, h: name cells in row 0, values below.
  struct Want {
    const char* name;
    std::vector<double> values;
  };
  const Want wanted[] = {{"A", {1, 2, 3}}, {"s", {7}}, {"u", {200}}, {"f", {0.5, -1.25, 3}}, {"h", {-300, 12}}};
  std::size_t at = 0;
  for (int k = 0; k < 5; ++k) {
    const Want& w = wanted[k];
    ASSERT_LT(at, cells.size());
    EXPECT_EQ(cells[at].kind, kReadLabel);
    EXPECT_EQ(cells[at].text, w.name);
    EXPECT_EQ(cells[at].column, k);
    ++at;
    for (std::size_t r = 0; r < w.values.size(); ++r, ++at) {
      ASSERT_LT(at, cells.size());
      EXPECT_EQ(cells[at].row, static_cast<int>(r) + 1);
      EXPECT_EQ(cells[at].column, k);
      EXPECT_EQ(cells[at].value, w.values[r]) << w.name;
    }
  }
  EXPECT_EQ(at, cells.size());
  std::string label;
  EXPECT_EQ(reader.GetOrganizationLabel(1, label), 1);
  EXPECT_EQ(label, "Single Series from Each Matrix");
}

TEST_F(MatlabTest, DamagedElementsAreRefused) {
  const Bytes good = MatrixElement(DoubleMatrix("x", 2, 1, {1.5, 2.5}));
  struct Case {
    const char* what;
    Bytes file;
  };
  Bytes fine = Version5Head();
  fine.data.insert(fine.data.end(), good.data.begin(), good.data.end());
  Bytes overrun = fine;
  overrun.data.resize(overrun.Size() - 8);  // the element's count reaches past the end
  Bytes moreValues = Version5Head();
  const Bytes asksMore = MatrixElement(DoubleMatrix("x", 3, 1, {1.5, 2.5}));
  moreValues.data.insert(moreValues.data.end(), asksMore.data.begin(), asksMore.data.end());
  Bytes subOverrun = fine;
  // The real part's count reaches past its matrix.
  subOverrun.data[128 + 8 + 40 + 4] = 0x40;
  Bytes badOrder = fine;
  badOrder.data[126] = 'X';
  const Case cases[] = {{"element past the file", overrun},
                        {"dimensions ask more values", moreValues},
                        {"real part past its matrix", subOverrun},
                        {"no byte-order mark", badOrder}};
  for (const Case& c : cases) {
    DataMatlab reader;
    EXPECT_EQ(RaisedNumber([&] { AllCells(reader, c.file.data); }), 1819) << c.what;
  }
  DataMatlab reader;
  const std::vector<ReadCell> cells = AllCells(reader, fine.data);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[1].value, 2.5);
}

TEST_F(MatlabTest, CompressedStreamIsInflatedNoFurtherThanItsElement) {
  // The inner element claims 100 bytes (a 1 x 1 matrix and zeros after
  // it); the stream goes on with 2 GiB of zeros behind it.
  Bytes inner = DoubleMatrix("big", 1, 1, {3.25});
  inner.Zeros(100 - inner.Size());
  const Bytes element = MatrixElement(inner);
  z_stream z{};
  ASSERT_EQ(deflateInit(&z, Z_BEST_SPEED), Z_OK);
  std::vector<unsigned char> out(1 << 20);
  const auto run = [&](const unsigned char* in, std::size_t n) {
    z.next_in = const_cast<unsigned char*>(in);
    z.avail_in = static_cast<uInt>(n);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FULL_FLUSH), Z_OK);
    return std::vector<unsigned char>(out.data(), out.data() + (out.size() - z.avail_out));
  };
  std::vector<unsigned char> stream = run(element.data.data(), element.Size());
  const std::vector<unsigned char> zeros(1 << 20, 0);
  // After a full flush no later block looks back: a block of 1 MiB of
  // zeros may be repeated as it stands.
  const std::vector<unsigned char> block = run(zeros.data(), zeros.size());
  deflateEnd(&z);
  for (int i = 0; i < 2048; ++i) stream.insert(stream.end(), block.begin(), block.end());
  Bytes file = Version5Head();
  file.Put<std::uint32_t>(15).Put<std::uint32_t>(static_cast<std::uint32_t>(stream.size()));
  file.data.insert(file.data.end(), stream.begin(), stream.end());

  const long before = PeakKilobytes();
  DataMatlab reader;
  const std::vector<ReadCell> cells = AllCells(reader, file.data);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].value, 3.25);
  EXPECT_EQ(reader.SheetCount(), 1);
  EXPECT_STREQ(reader.SheetName(0), "big");
  EXPECT_LT(PeakKilobytes() - before, 64 * 1024);
}

}  // namespace
}  // namespace dataio_test
