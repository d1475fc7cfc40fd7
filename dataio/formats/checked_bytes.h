#pragma once
// Binary files read through a buffer over a unit's device: the readers of
// other packages' files check every length they find against the size of
// the file before they read or allocate by it.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

class UNIT;
class UNITDEVICE;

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
