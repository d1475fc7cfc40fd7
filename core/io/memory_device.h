#pragma once
// The device over a growable byte array in memory (clipboard transfers and
// texts built in memory); the array's cursor is the position.
#include "core/io/unit_device.h"
#include "core/memory/ehandle.h"

class MEMORYDEVICE : public UNITDEVICE {
 public:
  // The array must have items of one byte.
  explicit MEMORYDEVICE(EMemoryHandle* bytes = nullptr) { handle_ = bytes; }

  EMemoryHandle* Bytes() const { return static_cast<EMemoryHandle*>(handle_); }

  void Rewind() override;
  // -1 when the new position lies beyond the bytes, else 0.
  int Seek(long offset, int whence) override;
  // Whole requests only: count, or 0 when fewer bytes remain.
  std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count) override;
  // Writes at the cursor, which passes the bytes written; bytes after
  // them stay, as in a file.
  std::size_t Write(const void* buffer, std::size_t itemSize, std::size_t count) override;
  long Tell() override;
  long Size() override;
  // A NUL byte or the end give the end value.
  int ReadChar(int prompt) override;
  // Appends the text with a carriage return before each newline.
  int Put(int kind, const char* text) override;
  int DeviceType() override { return kMemory; }
};
