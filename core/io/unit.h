#pragma once
// Named I/O units: INPUT, OUTPUT, SCREEN, KEYBOARD, PRINTER, PLOT and any
// name a program opens. A unit holds a file name, a mode, line counters
// and the device that does the work; CHANGE makes one unit an alias of
// another, and all I/O then goes to the end of the alias chain.
#include <string>
#include <string_view>

#include "core/io/unit_device.h"
#include "core/memory/eobject.h"
#include "core/text/output_sink.h"

// Mode flags. The low four bits are the open mode an OPEN replaces.
namespace unitmode {
inline constexpr int kWrite = 0x1;        // writing (an existing file is updated)
inline constexpr int kCreate = 0x2;       // create anew (truncate)
inline constexpr int kBinary = 0x4;       // else text
inline constexpr int kShare = 0x8;        // share with everybody
inline constexpr int kAppend = 0x10;      // position at the end after opening
inline constexpr int kSingleOpen = 0x20;  // a second open while open is error 1845
inline constexpr int kCarryMode = 0x40;   // CHANGE carries the mode to the target
inline constexpr int kInUse = 0x80;       // OPEN, CLOSE and CHANGE are error 1805
inline constexpr int kNoEcho = 0x100;     // read without echo (program sources)
inline constexpr int kGiveUp = 0x200;     // a failed open does not ask for another name
inline constexpr int kProcedurePath = 0x400;  // reading looks along the procedure folders
// Asked of an open with kCreate, never kept in the unit's mode: the file is
// written anew beside the old one, which it replaces only once complete
// (FILEDEVICE::PutInPlace), so a failed write leaves the old file whole.
inline constexpr int kReplace = 0x800;
inline constexpr int kOpenBits = 0xF;
}  // namespace unitmode

class UNIT : public ELockedObject, public OutputSink {
 public:
  explicit UNIT(const char* name);
  ~UNIT() override;
  UNIT(const UNIT&) = delete;
  UNIT& operator=(const UNIT&) = delete;

  // Keeps at most 16 characters.
  void SetName(const char* name) { EObject::SetName(name); }
  // Replaces the device, deleting the old one when owned; the unit owns
  // the new one.
  void SetDevice(UNITDEVICE* device);
  void ResetState();

  // Opens the unit for use in a mode; see unit.cpp. Returns the open
  // result: 2 opened, 3 created, a request hook's positive result, 0 or -1
  // when nothing was opened.
  int Open(int mode, int request);
  int Reopen(int mode);
  int OpenFile(int mode, int request);
  // 1 when the path (a disk file or a web page) was opened on the device.
  int OpenPath(const std::string& path, int mode);
  // Opens a web address through the installed web-page opener; above 0 on
  // success.
  int OpenURL(const std::string& path);
  // 0, or -1 when the device could not write what it still held (the
  // reason stays with the device).
  int Close();
  void Rename(const std::string& newName);
  void Rewind();

  // The unit that does this unit's I/O: the end of its alias chain.
  UNIT* IoUnit() { return target_ ? target_ : this; }
  // Text of the open mode for messages: "Writing In Text Mode" and so on.
  std::string ModeText() const;
  // Error 1802 naming the unit and its mode.
  [[noreturn]] void RaiseModeConflict() const;

  // OutputSink: a line goes to the alias target's device.
  bool PutLine(std::string_view text) override;
  OutputSink* Target() override { return IoUnit(); }
  // The error of the device that does the unit's I/O.
  [[noreturn]] void RaiseWriteFailure() override;

  UNITDEVICE* Device() const { return device_; }
  UNIT* Next() const { return next_; }
  UNIT* Alias() const { return alias_; }
  int Mode() const { return mode_; }
  void SetMode(int mode) { mode_ = mode; }
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string name) { fileName_ = std::move(name); }
  int OpenResult() const { return openResult_; }
  bool InUse() const { return (mode_ & unitmode::kInUse) != 0; }

  // Reader's counters, kept by the unit source.
  int lineStart = 1;
  int endOfFile = 0;
  long linePosition = 0;
  int lineNumber = 1;

 protected:
  // A unit that is its own device does not own it.
  void SetDeviceNotOwned(UNITDEVICE* device);

 private:
  friend class UnitTable;
  friend void DeleteUnit(UNIT* unit);
  void ResetCounters();

  UNITDEVICE* device_ = nullptr;
  int ownsDevice_ = 0;
  UNIT* next_ = nullptr;
  UNIT* alias_ = nullptr;
  UNIT* target_ = nullptr;
  int mode_ = 0;
  std::string fileName_;
  int openResult_ = 0;
};

// True when a unit open in `current` mode may serve a request in
// `requested` mode: only the writing bit may differ, and only a unit open
// for writing may be read, without truncation.
bool UnitModesAgree(int current, int requested);

// "HTTP://" or "HTTPS://" in any case with a further slash after the host:
// a scheme and host alone name a file.
bool IsWebAddress(const std::string& path);

// Web pages are opened by the data sources' page device; until one is
// installed an address cannot be opened (0).
using UrlOpenFn = int (*)(UNIT& unit, const std::string& path);
void SetUrlOpener(UrlOpenFn opener);
