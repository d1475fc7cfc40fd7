/*
 * Moves tables and single items between a unit's device and bare little-endian values. ReadSeries
 * keeps the target, Open takes the table's shape from it and clears the positions, and the values
 * then come in bulk through LoadCells or one at a time through NextCell, which reads ahead into a
 * buffer. The item readers go past that buffer and start where the device stands. The writer
 * gathers bytes in pending_ and hands them to the device once a chunk is full, with EndFile
 * sending the remainder.
 */
#include "dataio/formats/binary_format.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/io/unit.h"
#include "dataio/read_cell_table.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "dataio/formats/free_format.h"

namespace {

// 65536 bytes, or 8192 doubles: the size of the read-ahead buffer and the amount at which the
// writer sends.
constexpr std::size_t kBinaryFormatChunk = 1u << 16;

template <class T>
T FromLittleEndian(const unsigned char* p) {
  T x{};
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&x, p, sizeof x);
  } else {
    unsigned char r[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) r[i] = p[sizeof(T) - 1 - i];
    std::memcpy(&x, r, sizeof x);
  }
  return x;
}

template <class T>
void AppendLittleEndian(std::vector<unsigned char>& out, T x) {
  unsigned char b[sizeof(T)];
  std::memcpy(b, &x, sizeof x);
  if constexpr (std::endian::native != std::endian::little)
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
  out.insert(out.end(), b, b + sizeof(T));
}

UNITDEVICE* BinaryFormatDeviceOf(UNIT* u) { return u && u->IoUnit() ? u->IoUnit()->Device() : nullptr; }

// A sink that is not a UNIT gives null here, as does a unit without a device.
UNITDEVICE* BinaryFormatDeviceOf(OutputSink* sink) { return BinaryFormatDeviceOf(dynamic_cast<UNIT*>(sink)); }

}  // namespace

void DataBinary::ReadSeries(EDataTarget& target) {
  // Stored before the base class runs, because Open returns 0 without a target.
  target_ = &target;
  ETableRead::ReadSeries(target);
}

int DataBinary::Open() {
  if (!target_) return 0;
  TargetTableShape(*target_, organization, FormatKeyword(), rowCount_, columnCount_);
  hasDateColumn = false;
  labelMode = 0;
  layoutKnown = true;
  topRow = 0;  // no rows to skip in binary data
  row_ = column_ = 0;
  records_ = 0;
  at_ = held_ = 0;
  atEnd_ = false;
  return 1;
}

// Values are read to the end of the file, whatever the target's count.
int DataBinary::ExpectedRows() { return RowsThatFit(unit, 8L * columnCount_, -1); }

void DataBinary::LoadCells() {
  LoadFileCells();
  // The observations are the rows read; an open range closes there.
  observations = cells_.Rows();
}

void DataBinary::LoadFileCells() {
  UNITDEVICE* device = BinaryFormatDeviceOf(unit);
  // Bytes that NextDouble has read ahead are no longer on the device, so a bulk read would lose
  // them; the base class's loading is used then.
  if (!device || columnCount_ <= 0 || held_ != at_) return ETableRead::LoadCells();
  const std::size_t width = static_cast<std::size_t>(columnCount_);
  const std::size_t rowBytes = 8u * width;
  // About 16 MB a chunk; when a column's part reaches 2 MB, rows in whole
  // 2 MB columns, each on large pages.
  constexpr std::size_t kLargeRows = (std::size_t{2} << 20) / sizeof(double);
  // Three columns make 24-byte rows: 699050 fit in 16 MB, cut to 524288, twice kLargeRows. From
  // nine columns on the count is below kLargeRows and stays as it is. The buffer holds whole rows,
  // so each chunk starts at column 0.
  std::size_t chunkRows = std::max<std::size_t>(1, (16u << 20) / rowBytes);
  if (chunkRows >= kLargeRows) chunkRows -= chunkRows % kLargeRows;
  // Read over before it is looked at: no need to clear it.
  const std::size_t bufferBytes = chunkRows * rowBytes;
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[bufferBytes]);
  for (bool atEnd = false; !atEnd;) {
    const std::size_t got = device->Read(bytes.get(), 1, bufferBytes);
    atEnd = got < bufferBytes;
    // A last part shorter than a value is ignored.
    const std::size_t values = got / 8;
    // A file that ends just where a chunk does needs one more read, which gives nothing and stops
    // here.
    if (values == 0) break;
    // Eleven values in three columns give three whole rows and a rest of 2: columns 0 and 1 get
    // four values, column 2 gets three, and the block has four rows.
    const std::size_t whole = values / width;
    const std::size_t rest = values % width;
    std::vector<ReadCellTable::Values> out;
    for (std::size_t j = 0; j < width; ++j) out.push_back(ReadCellTable::NewValues(whole + (j < rest ? 1 : 0)));
    // Row by row, as the bytes lie. Any NaN in the file is a missing value.
    std::vector<double*> to(width);
    for (std::size_t j = 0; j < width; ++j) to[j] = out[j].get();
    const unsigned char* p = bytes.get();
    // The pass at i == whole takes the partial row, and does nothing when there is no rest.
    for (std::size_t i = 0; i <= whole; ++i) {
      const std::size_t across = i < whole ? width : rest;
      for (std::size_t j = 0; j < across; ++j, p += 8) {
        const double x = FromLittleEndian<double>(p);
        to[j][i] = std::isnan(x) ? NAValue : x;
      }
    }
    ReadCellTable::Block block;
    for (std::size_t j = 0; j < width; ++j) {
      const std::size_t n = whole + (j < rest ? 1 : 0);
      if (n > 0) block.PutRealColumn(static_cast<int>(j), std::move(out[j]), static_cast<int>(n));
    }
    block.SetRows(static_cast<int>(whole + (rest ? 1 : 0)));
    cells_.AppendBlock(std::move(block));
  }
  rows = cells_.Rows();
  columns = cells_.Columns();
}

bool DataBinary::NextDouble(double& x) {
  if (held_ - at_ < 8 && !atEnd_) {
    // Keep the bytes left over and fill the rest of the buffer.
    if (buffer_.size() < kBinaryFormatChunk) buffer_.resize(kBinaryFormatChunk);
    // At most 7 bytes are left over here, the front part of a double whose other bytes come with
    // the next read.
    std::memmove(buffer_.data(), buffer_.data() + at_, held_ - at_);
    held_ -= at_;
    at_ = 0;
    UNITDEVICE* device = BinaryFormatDeviceOf(unit);
    const std::size_t got = device ? device->Read(buffer_.data() + held_, 1, buffer_.size() - held_) : 0;
    if (got == 0) atEnd_ = true;
    held_ += got;
  }
  if (held_ - at_ < 8) return false;
  x = FromLittleEndian<double>(buffer_.data() + at_);
  at_ += 8;
  return true;
}

int DataBinary::NextCell(int& kind, int& row, int& column) {
  // The row changes when the value after it is asked for: with three columns, the fourth value is
  // row 1, column 0.
  if (column_ >= columnCount_) {
    NextRecord();
    ++row_;
    column_ = 0;
  }
  double x = 0;
  if (!NextDouble(x)) return kind = kReadEndOfData;
  // Any NaN in the file is a missing value.
  value = std::isnan(x) ? NAValue : x;
  row = row_;
  column = column_++;
  return kind = kReadReal;
}

bool DataBinary::ReadBytes(void* bytes, std::size_t n) {
  UNITDEVICE* device = BinaryFormatDeviceOf(unit);
  return device && device->Read(bytes, 1, n) == n;
}

int DataBinary::ReadInteger(int& out) {
  unsigned char b[4];
  if (!ReadBytes(b, sizeof b)) return kItemEndOfData;
  out = FromLittleEndian<std::int32_t>(b);
  return kItemRead;
}

int DataBinary::ReadReal(double& out) {
  unsigned char b[8];
  if (!ReadBytes(b, sizeof b)) return kItemEndOfData;
  const double x = FromLittleEndian<double>(b);
  out = std::isnan(x) ? NAValue : x;
  return kItemRead;
}

int DataBinary::ReadComplex(double out[2]) {
  // When only the real part can be read, out[0] has already been changed although the call reports
  // the end of the data.
  const int code = ReadReal(out[0]);
  return code == kItemRead ? ReadReal(out[1]) : code;
}

int DataBinary::ReadLabel(std::string& out) {
  char b[16];
  out.clear();
  if (!ReadBytes(b, sizeof b)) return kItemEndOfData;
  // The label ends at the first zero byte, or after 16 bytes when there is none.
  out.assign(b, strnlen(b, sizeof b));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return kItemRead;
}

int DataBinary::ReadString(std::string& out) {
  unsigned char b[2];
  out.clear();
  if (!ReadBytes(b, sizeof b)) return kItemEndOfData;
  const int n = FromLittleEndian<std::int16_t>(b);
  // Checked before the read, since text has room for 256 bytes and no more.
  if (n < 0 || n > 256) RaiseError(1842, static_cast<long>(n));
  char text[256];
  // All n bytes are taken even if the last is then dropped, so that the device stands at the next
  // item.
  if (!ReadBytes(text, static_cast<std::size_t>(n))) return kItemEndOfData;
  // The shared text holds 255 characters.
  out.assign(text, static_cast<std::size_t>(n < 255 ? n : 255));
  return kItemRead;
}

void CopyBinary::Put(const void* bytes, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  pending_.insert(pending_.end(), p, p + n);
  if (pending_.size() >= kBinaryFormatChunk) Send();
}

void CopyBinary::Send() {
  if (pending_.empty()) return;
  UNITDEVICE* device = BinaryFormatDeviceOf(unit);
  const bool written = device && device->Write(pending_.data(), 1, pending_.size()) == pending_.size();
  // Cleared before an error is raised, so that a later Send does not write the same bytes again.
  pending_.clear();
  if (!device) RaiseError(1506);
  if (!written) RaiseRefusedOutput(unit);
}

void CopyBinary::WriteLabel(std::int32_t, std::int32_t, const char* text) {
  std::size_t n = text ? std::strlen(text) : 0;
  // 256 is the longest length ReadString accepts. "abc" is written as the bytes 3 and 0, then its
  // three characters.
  if (n > 256) n = 256;
  AppendLittleEndian(pending_, static_cast<std::uint16_t>(n));
  Put(text, n);
}

void CopyBinary::WriteNameCell(std::int32_t, std::int32_t, const char* name) {
  char bytes[16];
  std::memset(bytes, ' ', sizeof bytes);
  // A name of 16 bytes or more fills the field without an end mark, which ReadLabel allows for.
  const std::size_t n = name ? strnlen(name, sizeof bytes) : 0;
  std::memcpy(bytes, name, n);
  Put(bytes, sizeof bytes);
}

void CopyBinary::WriteReal(std::int32_t, std::int32_t, double value, const char*) {
  // A missing value goes out as the NaN of WriteNA, not as the bits NAValue has in memory.
  if (IsNA(value)) return WriteNA(0, 0);
  AppendLittleEndian(pending_, value);
  if (pending_.size() >= kBinaryFormatChunk) Send();
}

void CopyBinary::WriteInteger(std::int32_t, std::int32_t, std::int32_t value) {
  AppendLittleEndian(pending_, value);
  if (pending_.size() >= kBinaryFormatChunk) Send();
}

void CopyBinary::WriteNA(std::int32_t, std::int32_t) {
  // A quiet NaN, which the readers' isnan test turns back into NAValue.
  AppendLittleEndian(pending_, std::bit_cast<double>(0xFFF8000000000000ULL));
  if (pending_.size() >= kBinaryFormatChunk) Send();
}

// What is left below the chunk size reaches the device only through this call.
void CopyBinary::EndFile() { Send(); }
