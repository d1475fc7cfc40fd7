#pragma once
// The device interface of I/O units. A device does the actual work behind
// a named unit: a stdio file, a byte array in memory, the console, a text
// window, the printer, a downloaded web page or a stream inside a compound
// document.
#include <cstddef>
#include <string>

class UNIT;

// Positioning and block transfers over the device's handle.
class IOSTRUCT {
 public:
  virtual ~IOSTRUCT() = default;
  virtual void SetHandle(void* handle) { handle_ = handle; }
  virtual void Rewind() {}
  // whence 0 from the start, 1 from the current position, 2 from the end;
  // 0 on success, -1 on failure.
  virtual int Seek(long offset, int whence) { return -1; }
  // Items transferred.
  virtual std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count) { return 0; }
  virtual std::size_t Write(const void* buffer, std::size_t itemSize, std::size_t count) { return 0; }
  virtual long Tell() { return 0; }
  virtual long Size() { return 0; }
  // Releases the handle.
  virtual int Close() { return 0; }
  virtual int AtEnd() { return 0; }

  void* Handle() const { return handle_; }
  // The device holds an open file (or window, page, array).
  bool HasHandle() const { return handle_ != nullptr; }

 protected:
  void* handle_ = nullptr;
  const std::string* fileName_ = nullptr;  // the owning unit's file name
};

// Character input with carriage returns folded: CR, LF and CR LF each
// arrive as one newline.
class TEXTINPUT {
 public:
  static constexpr int kEnd = 0xFFFF;
  virtual ~TEXTINPUT() = default;
  // prompt is nonzero when the reader stands at the start of a line.
  virtual int ReadChar(int prompt) { return -1; }
};

// Output requests of the formatter and the report writers.
class TEXTOUTPUT {
 public:
  enum Kind : int { kDocumentStart = 1, kDocumentEnd = 2, kPageStart = 3, kPageBreak = 4, kLine = 5 };
  virtual ~TEXTOUTPUT() = default;
  // Nonzero on success.
  virtual int Put(int kind, const char* text) = 0;
};

class UNITDEVICE : public IOSTRUCT, public TEXTINPUT, public TEXTOUTPUT {
 public:
  enum Type : int { kOther = 0, kFile = 1, kUrl = 2, kMemory = 3 };
  ~UNITDEVICE() override = default;
  virtual int DeviceType() { return kOther; }
  // Forgets the unit's file name.
  virtual void Detach() { fileName_ = nullptr; }
  virtual void CloseFile() {}
  // Deletes the underlying file.
  virtual void Remove() {}
  // ": " and the system's text of why the last transfer failed, or empty.
  virtual std::string FailureReason() const { return {}; }
  // Raises the numbered error that says why the device refused output:
  // 1506 unless the device knows more.
  [[noreturn]] virtual void RaiseWriteFailure();

  // Called by UNIT::SetDevice.
  void AttachTo(UNIT* unit, const std::string* fileName) {
    unit_ = unit;
    fileName_ = fileName;
  }
  UNIT* Unit() const { return unit_; }

 protected:
  UNIT* unit_ = nullptr;
};
