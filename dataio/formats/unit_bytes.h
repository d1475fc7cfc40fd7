#pragma once
// Little-endian binary records over an I/O unit's device, for the
// spreadsheet and database formats: a reader that reads ahead in blocks,
// never asking the device for more than it holds, and a writer that
// gathers bytes and hands them over in blocks.
#include <bit>
#include <cstddef>
#include <cstdint>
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

class UnitByteReader {
 public:
  void Bind(UNIT* unit);
  // Back to the start of the unit.
  void Rewind();
  // Exactly n bytes; false when fewer are left (those are consumed).
  bool Read(void* out, std::size_t n);
  bool Skip(std::size_t n);
  // Bytes the unit holds; -1 when its device cannot tell.
  long Size();

 private:
  // Reads ahead until `need` bytes are held or the device has no more.
  void Fill(std::size_t need);

  UNITDEVICE* device_ = nullptr;
  std::vector<unsigned char> buffer_;
  std::size_t at_ = 0, held_ = 0;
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
