#include "dataio/formats/matlab_elements.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr std::size_t kInputBytes = std::size_t{1} << 16;

// Matrix classes not read as numbers, and the array-flag bits.
constexpr int kMatCellClass = 1, kMatStructClass = 2, kMatObjectClass = 3, kMatCharClass = 4, kMatSparseClass = 5;
constexpr std::uint32_t kMatComplexFlag = 0x0800, kMatLogicalFlag = 0x0200;

// Matrix classes whose real part holds numbers: double, single, the
// integers of 8 to 64 bits.
bool NumericClass(int matrixClass) { return matrixClass >= 6 && matrixClass <= 15; }

}  // namespace

int MatValueBytes(std::uint32_t type) {
  switch (type) {
    case kMatInt8:
    case kMatUInt8: return 1;
    case kMatInt16:
    case kMatUInt16: return 2;
    case kMatInt32:
    case kMatUInt32:
    case kMatSingle: return 4;
    case kMatDouble: return 8;
    default: return 0;
  }
}

MatElementStream::~MatElementStream() { End(); }

void MatElementStream::End() {
  if (zlib_) {
    auto* z = static_cast<z_stream*>(zlib_);
    inflateEnd(z);
    delete z;
    zlib_ = nullptr;
  }
}

bool MatElementStream::OpenPlain(UnitBytes& file, std::int64_t start, std::int64_t end) {
  End();
  file_ = &file;
  compressed_ = false;
  consumed_ = 0;
  limit_ = end - start;
  at_ = held_ = 0;
  return start >= 0 && end >= start && end <= file.Size() && file.Seek(start);
}

bool MatElementStream::OpenCompressed(UnitBytes& file, std::int64_t start, std::int64_t end) {
  End();
  file_ = &file;
  compressed_ = true;
  filePos_ = start;
  fileEnd_ = end;
  consumed_ = 0;
  // Until the element inside says how long it is.
  limit_ = std::numeric_limits<std::int64_t>::max() / 2;
  at_ = held_ = 0;
  streamEnded_ = false;
  if (start < 0 || end < start || end > file.Size()) return false;
  auto* z = new z_stream();
  if (inflateInit(z) != Z_OK) {
    delete z;
    return false;
  }
  zlib_ = z;
  if (!out_) out_.reset(new unsigned char[kMaxTake]);
  return true;
}

bool MatElementStream::Inflate(std::size_t n) {
  auto* z = static_cast<z_stream*>(zlib_);
  if (!z) return false;
  if (held_ > at_) std::memmove(out_.get(), out_.get() + at_, held_ - at_);
  held_ -= at_;
  at_ = 0;
  while (held_ < n) {
    if (streamEnded_) return false;
    if (z->avail_in == 0) {
      const std::int64_t left = fileEnd_ - filePos_;
      if (left <= 0) return false;
      const std::size_t chunk = static_cast<std::size_t>(std::min<std::int64_t>(left, kInputBytes));
      if (!file_->Seek(filePos_)) return false;
      const unsigned char* in = file_->Take(chunk);
      if (!in) return false;
      filePos_ += static_cast<std::int64_t>(chunk);
      // zlib reads its input before this buffer is touched again.
      z->next_in = const_cast<unsigned char*>(in);
      z->avail_in = static_cast<uInt>(chunk);
    }
    z->next_out = out_.get() + held_;
    z->avail_out = static_cast<uInt>(kMaxTake - held_);
    const int code = inflate(z, Z_NO_FLUSH);
    held_ = kMaxTake - z->avail_out;
    if (code == Z_STREAM_END) {
      streamEnded_ = true;
    } else if (code != Z_OK && !(code == Z_BUF_ERROR && z->avail_in == 0)) {
      return false;
    }
    // The input chunk lives in the file's buffer: take the next one fresh.
    if (z->avail_in != 0 && !file_->Seek(filePos_ - z->avail_in)) return false;
    if (z->avail_in != 0) {
      filePos_ -= z->avail_in;
      z->avail_in = 0;
    }
  }
  return true;
}

const unsigned char* MatElementStream::Take(std::size_t n) {
  if (!file_ || n > kMaxTake || static_cast<std::int64_t>(n) > Left()) return nullptr;
  const unsigned char* p = nullptr;
  if (!compressed_) {
    p = file_->Take(n);
  } else {
    if (held_ - at_ < n && !Inflate(n)) return nullptr;
    p = out_.get() + at_;
    at_ += n;
  }
  if (p) consumed_ += static_cast<std::int64_t>(n);
  return p;
}

bool MatElementStream::Read(void* out, std::size_t n) {
  if (n == 0) return true;
  const unsigned char* p = Take(n);
  if (!p) return false;
  std::memcpy(out, p, n);
  return true;
}

bool MatElementStream::Skip(std::int64_t n) {
  if (n < 0 || n > Left()) return false;
  if (!compressed_) {
    if (!file_->Skip(n)) return false;
    consumed_ += n;
    return true;
  }
  while (n > 0) {
    const std::size_t step = static_cast<std::size_t>(std::min<std::int64_t>(n, kMaxTake));
    if (!Take(step)) return false;
    n -= static_cast<std::int64_t>(step);
  }
  return true;
}

bool ReadMatTag(MatElementStream& in, bool swap, MatTag& tag) {
  const unsigned char* p = in.Take(8);
  if (!p) return false;
  const std::uint32_t first = LoadOrdered<std::uint32_t>(p, swap);
  tag = MatTag();
  if ((first >> 16) != 0) {
    // The small form: count in the upper half, data in the second word.
    tag.isSmall = true;
    tag.type = first & 0xFFFF;
    tag.bytes = first >> 16;
    if (tag.bytes > 4) return false;
    std::memcpy(tag.small, p + 4, 4);
    return true;
  }
  tag.type = first;
  tag.bytes = LoadOrdered<std::uint32_t>(p + 4, swap);
  // The data, padded, must lie within the element that holds them.
  return tag.Padded() <= in.Left() || static_cast<std::int64_t>(tag.bytes) <= in.Left();
}

namespace {

// A sub-element's data, at most `most` bytes kept; the rest and the
// padding passed over.
bool ReadElementData(MatElementStream& in, const MatTag& tag, std::size_t most, std::vector<unsigned char>& out) {
  if (tag.isSmall) {
    out.assign(tag.small, tag.small + std::min<std::size_t>(tag.bytes, most));
    return true;
  }
  const std::size_t kept = std::min<std::size_t>(tag.bytes, most);
  out.resize(kept);
  if (!in.Read(out.data(), kept)) return false;
  return in.Skip(std::min(tag.Padded(), in.Left()) - static_cast<std::int64_t>(kept));
}

}  // namespace

bool ReadMatMatrixHead(MatElementStream& in, bool swap, MatMatrixHead& head, bool& readable) {
  head = MatMatrixHead();
  readable = false;
  MatTag tag;
  std::vector<unsigned char> data;
  // Array flags: the class in the low byte of the first word.
  if (!ReadMatTag(in, swap, tag) || tag.bytes < 4 || !ReadElementData(in, tag, 8, data)) return false;
  // Array flags: the class in the low byte, then the flag bits.
  const std::uint32_t flags = LoadOrdered<std::uint32_t>(data.data(), swap);
  head.matrixClass = static_cast<int>(flags & 0xFF);
  head.complex = (flags & kMatComplexFlag) != 0;
  head.logical = (flags & kMatLogicalFlag) != 0;
  // Dimensions: an array of more than two is read whole, its pages side
  // by side (the columns of every page in file order).
  constexpr std::size_t kMostDimensions = 32;
  if (!ReadMatTag(in, swap, tag) || tag.type != kMatInt32 || tag.bytes < 8 ||
      !ReadElementData(in, tag, 4 * kMostDimensions, data))
    return false;
  const std::int32_t rows = LoadOrdered<std::int32_t>(data.data(), swap);
  if (rows < 0) return false;
  std::int64_t columns = 1;
  for (std::size_t at = 4; at + 4 <= data.size(); at += 4) {
    const std::int32_t extent = LoadOrdered<std::int32_t>(data.data() + at, swap);
    if (extent < 0) return false;
    columns = extent == 0 || columns == 0 ? 0 : std::min<std::int64_t>(columns * extent, std::int64_t{1} << 40);
    if (data.size() > 8) head.shape += (head.shape.empty() ? std::to_string(rows) : "") + "x" + std::to_string(extent);
  }
  if (columns > std::numeric_limits<std::int32_t>::max()) return false;
  head.rows = rows;
  head.columns = columns;
  // Name.
  if (!ReadMatTag(in, swap, tag) || !ReadElementData(in, tag, 63, data)) return false;
  head.name.assign(reinterpret_cast<const char*>(data.data()), strnlen(reinterpret_cast<const char*>(data.data()), data.size()));
  // Cells, structures, objects, characters, sparse matrices and logical
  // arrays are not read as numbers.
  if (!NumericClass(head.matrixClass) || head.logical) return true;
  if (!ReadMatTag(in, swap, head.real)) return false;
  const int width = MatValueBytes(head.real.type);
  if (width == 0) return true;
  // The dimensions may not ask more values than the real part holds.
  const std::int64_t values = head.real.bytes / width;
  if (head.columns != 0 && head.rows > values / head.columns) return false;
  if (!head.real.isSmall && static_cast<std::int64_t>(head.real.bytes) > in.Left()) return false;
  readable = true;
  return true;
}

const char* MatUnreadKind(const MatMatrixHead& head) {
  if (head.logical) return "a logical array";
  switch (head.matrixClass) {
    case kMatCellClass: return "a cell array";
    case kMatStructClass: return "a structure";
    case kMatObjectClass: return "an object";
    case kMatCharClass: return "text";
    case kMatSparseClass: return "a sparse matrix";
    default: return NumericClass(head.matrixClass) ? "of a number type not read" : "of a class not read";
  }
}
