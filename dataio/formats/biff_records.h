#pragma once
// The record stream of an Excel BIFF file or workbook stream: a 16-bit
// identifier, a 16-bit body length and the body, read through a device in
// large blocks so that a record's body is at hand in one piece.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/io/unit_device.h"
#include "dataio/formats/unit_bytes.h"

// A record whose body runs past its stream, and every other damage of an
// Excel file: error 1819 with "Excel".
[[noreturn]] void RaiseDamagedExcel();

class BiffRecordStream {
 public:
  // Reads `size` bytes of the device from offset 0 on.
  void Attach(IOSTRUCT* device, std::uint64_t size);
  // False (nothing changed) past the end of the stream.
  bool Seek(std::uint64_t position);
  // The position of the next byte to read.
  std::uint64_t Tell() const { return start_ + at_; }
  std::uint64_t Size() const { return size_; }
  // The next record: its identifier, body length and body, and its start
  // in `recordStart`; false at the end of the stream (a header cut short
  // there counts as the end). A body the stream cuts short raises the
  // damage error.
  bool Next(std::uint16_t& id, std::uint16_t& length, const unsigned char*& body);
  std::uint64_t RecordStart() const { return recordStart_; }

 private:
  // At least n bytes from at_ on in the buffer; false when the stream
  // ends first.
  bool Fill(std::size_t n);

  IOSTRUCT* device_ = nullptr;
  std::uint64_t size_ = 0;
  std::uint64_t start_ = 0;  // stream position of buffer_[0]
  std::vector<unsigned char> buffer_;
  std::size_t at_ = 0, held_ = 0;
  std::uint64_t recordStart_ = 0;
};
