#pragma once
// The device over a runtime (stdio) file: every unit starts with one.
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "core/io/unit_device.h"

class FILEDEVICE : public UNITDEVICE {
 public:
  ~FILEDEVICE() override;

  std::FILE* File() const { return static_cast<std::FILE*>(handle_); }

  void SetHandle(void* handle) override {
    positionKnown_ = false;
    failure_ = 0;
    UNITDEVICE::SetHandle(handle);
  }

  void Rewind() override;
  int Seek(long offset, int whence) override;
  std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t itemSize, std::size_t count) override;
  long Tell() override;
  long Size() override;
  // -1 when output still buffered could not be written. A replacement is
  // put in place first (PutInPlace).
  int Close() override;
  // Writes what the stream buffers hold; 0, or -1 when that failed.
  int Flush();
  // The open stream writes through a buffer of `bytes` until it is closed,
  // which spares a writer of a large file a system call every 4 KB (what
  // the stream held is written first). Nothing without a stream, or when
  // it has such a buffer already.
  void BufferWrites(std::size_t bytes);

  // The open file is `replacement`, written in place of `path`: closing it
  // or PutInPlace puts it there, and until then `path` is untouched.
  void SetReplacement(const std::string& replacement, const std::string& path);
  bool Replacing() const { return !replacement_.empty(); }
  // Flushes and syncs the replacement and renames it over its path, where
  // the file stays open; without a replacement only flushes. 0, or -1 with
  // the replacement removed and the path as it was (the reason kept).
  int PutInPlace();
  // Closes and removes an unfinished replacement, leaving its path as it
  // was: the write it held did not complete.
  void Abandon();
  int AtEnd() override;
  int ReadChar(int prompt) override;
  // A line (kind 5) is written, a page break (4) is a form feed; other
  // kinds are ignored. 0 when the file refused the bytes.
  int Put(int kind, const char* text) override;
  int DeviceType() override { return kFile; }
  void CloseFile() override { Close(); }
  // Deletes the file by its name; failure is error 1836.
  void Remove() override;
  std::string FailureReason() const override;
  // Error 1811 with the system's reason: a full disk loses data, which
  // the message says. Without a file, 1506.
  [[noreturn]] void RaiseWriteFailure() override;

 private:
  // Keeps the system's error number of a failed operation (0 when it only
  // met the end of the file, or had no file); `result` passes through.
  template <class T>
  T Checked(T result, bool failed) {
    failure_ = failed ? errno : 0;
    return result;
  }

  // The position as ReadChar moved it since the last ftell: a line of text
  // asks for its position, and ftell costs a system call. Any other
  // operation forgets it.
  long position_ = 0;
  bool positionKnown_ = false;
  int failure_ = 0;
  std::string replacement_, replacedPath_;
  // The open stream's buffer from BufferWrites, freed once it is closed.
  std::unique_ptr<char[]> writeBuffer_;
};
