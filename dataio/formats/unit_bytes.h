#pragma once
// Binary records over an I/O unit's device, for the spreadsheet, database
// and other packages' formats: a reader that reads ahead in blocks, never
// asking the device for more than the file holds, and checks every length
// it is given against the size of the file before reading or allocating
// by it; and a writer that gathers bytes and hands them over in blocks.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <cstring>
#include <vector>

class OutputSink;
class UNIT;
class UNITDEVICE;

inline std::uint16_t LittleEndian16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t LittleEndian32(const unsigned char* p) {
  return static_cast<std::uint32_t>(LittleEndian16(p)) | static_cast<std::uint32_t>(LittleEndian16(p + 2)) << 16;
}
inline std::uint64_t LittleEndian64(const unsigned char* p) {
  return static_cast<std::uint64_t>(LittleEndian32(p)) | static_cast<std::uint64_t>(LittleEndian32(p + 4)) << 32;
}
inline double LittleEndianDouble(const unsigned char* p) { return std::bit_cast<double>(LittleEndian64(p)); }

// A field of T stored in the given byte order (swap: the file's order is
// not this machine's).
template <class T>
T LoadOrdered(const unsigned char* bytes, bool swap) {
  static_assert(std::is_trivially_copyable_v<T>);
  unsigned char b[sizeof(T)];
  std::memcpy(b, bytes, sizeof(T));
  if (swap)
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
      const unsigned char t = b[i];
      b[i] = b[sizeof(T) - 1 - i];
      b[sizeof(T) - 1 - i] = t;
    }
  T x;
  std::memcpy(&x, b, sizeof(T));
  return x;
}

// True when a file written in little-endian order must be swapped here.
inline constexpr bool kSwapLittleEndian = std::endian::native != std::endian::little;

class UnitBytes {
 public:
  // False when the unit has no device to read.
  bool Attach(UNIT* unit);
  // Bytes in the file.
  long long Size() const { return size_; }
  // Position of the next byte to be read.
  long long Position() const { return bufferStart_ + static_cast<long long>(at_); }
  long long Left() const { return size_ - Position(); }
  // False when the offset lies outside the file.
  bool Seek(long long offset);
  // n bytes; false, with nothing read, when fewer are left.
  bool Read(void* out, std::size_t n);
  // n bytes in place, valid until the next call; null when fewer are left.
  const unsigned char* Take(std::size_t n);
  bool Skip(long long n) { return n >= 0 && n <= Left() && Seek(Position() + n); }

 private:
  bool Fill(std::size_t n);

  UNITDEVICE* device_ = nullptr;
  long long size_ = 0;
  long long bufferStart_ = 0;  // file position of buffer_[0]
  std::size_t at_ = 0, held_ = 0;
  std::vector<unsigned char> buffer_;
};

class UnitByteWriter {
 public:
  // The sink must be a unit with a device (error 1506 at the first
  // write otherwise).
  void Bind(OutputSink* sink) { sink_ = sink; }
  void Put8(unsigned v) { bytes_.push_back(static_cast<unsigned char>(v)); }
  void Put16(unsigned v) {
    Put8(v & 0xFF);
    Put8(v >> 8 & 0xFF);
  }
  void Put32(std::uint32_t v) {
    Put16(v & 0xFFFF);
    Put16(v >> 16);
  }
  void PutDouble(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    Put32(static_cast<std::uint32_t>(bits));
    Put32(static_cast<std::uint32_t>(bits >> 32));
  }
  void PutBytes(const void* p, std::size_t n);
  // Hands the gathered bytes over once there are many.
  void MaybeFlush() {
    if (bytes_.size() >= kBlock) Flush();
  }
  // Writes what is gathered; a device that refuses raises its write error.
  void Flush();
  // Flushes, overwrites bytes from `offset` on, and goes back to the end.
  void Patch(long offset, const std::vector<unsigned char>& bytes);

 private:
  static constexpr std::size_t kBlock = 1u << 16;
  UNITDEVICE* Device();

  OutputSink* sink_ = nullptr;
  std::vector<unsigned char> bytes_;
};
