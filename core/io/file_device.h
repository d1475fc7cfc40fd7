#pragma once
// The device over a runtime (stdio) file: every unit starts with one.
#include <cstdio>

#include "core/io/unit_device.h"

class FILEDEVICE : public UNITDEVICE {
 public:
  ~FILEDEVICE() override;

  std::FILE* File() const { return static_cast<std::FILE*>(handle_); }

  void SetHandle(void* handle) override {
    positionKnown_ = false;
    UNITDEVICE::SetHandle(handle);
  }

  void Rewind() override;
  int Seek(long offset, int whence) override;
  std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t itemSize, std::size_t count) override;
  long Tell() override;
  long Size() override;
  int Close() override;
  int AtEnd() override;
  int ReadChar(int prompt) override;
  // A line (kind 5) is written, a page break (4) is a form feed; other
  // kinds are ignored. 0 when the file refused the bytes.
  int Put(int kind, const char* text) override;
  int DeviceType() override { return kFile; }
  void CloseFile() override { Close(); }
  // Deletes the file by its name; failure is error 1836.
  void Remove() override;

 private:
  // The position as ReadChar moved it since the last ftell: a line of text
  // asks for its position, and ftell costs a system call. Any other
  // operation forgets it.
  long position_ = 0;
  bool positionKnown_ = false;
};
