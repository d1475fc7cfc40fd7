/*
 * Opens, closes, renames and rewinds named units, leaving the transfers themselves to a
 * replaceable device. Open settles the mode, then either reuses the handle the device already
 * holds or goes on to OpenFile, which loops over names and weaker modes and tries them through
 * OpenPath. OpenPath puts a disk file on the device, or passes a web address to the installed
 * opener. Rewind, PutLine and RaiseWriteFailure act on the end of the alias chain, while opening
 * and closing act on the unit itself.
 */
#include "core/io/unit.h"

#include <strings.h>

#include <cstdio>

#include "core/app/window_requests.h"
#include "core/io/file_device.h"
#include "core/io/replacement_file.h"
#include "core/io/unit_settings.h"
#include "core/messages/errors.h"
#include "core/text/disk_file.h"
#include "core/text/format.h"
#include "core/text/paths.h"

bool IsWebAddress(const std::string& path) {
  for (const char* prefix : {"http://", "https://"}) {
    const std::size_t n = std::char_traits<char>::length(prefix);
    if (path.size() > n && strncasecmp(path.c_str(), prefix, n) == 0)
      return path.find('/', n) != std::string::npos;
  }
  return false;
}

namespace {

UrlOpenFn urlOpener = nullptr;

// Relative names are joined whole to the default folder: keeping only
// their last component would open a different file. A web address stays
// as it is.
std::string PathForName(const std::string& name) {
  if (IsWebAddress(name)) return name;
  const bool absolute = !name.empty() && name[0] == '/';
  return BuildPath(name, CurrentUnitSettings().defaultFolder, absolute ? 1 : -1);
}

}  // namespace

// Built on the first call, so code that runs before main can use the settings too.
UnitSettings& CurrentUnitSettings() {
  static UnitSettings settings;
  return settings;
}

void SetUrlOpener(UrlOpenFn opener) { urlOpener = opener; }

// A unit open with 3 serves a request of 0, as only kWrite differs. A request of 1 on a unit open
// with 0 fails, and so does 2 on 3, because it asks for truncation.
bool UnitModesAgree(int current, int requested) {
  using namespace unitmode;
  const int differ = (current ^ requested) & (kWrite | kBinary | kShare);
  if (differ == 0) return true;
  return differ == kWrite && (current & kWrite) && !(requested & kCreate);
}

UNIT::UNIT(const char* name) {
  SetDevice(new FILEDEVICE);
  ResetState();
  SetName(name);
}

UNIT::~UNIT() {
  // The sink is a plain pointer and would otherwise dangle once the unit is gone.
  if (CurrentOutputSink() == this) SetOutputSink(nullptr);
  if (ownsDevice_) delete device_;
}

void UNIT::SetDevice(UNITDEVICE* device) {
  if (device_ != device && ownsDevice_) delete device_;
  device_ = device;
  // The device gets the address of fileName_, so later changes of the name reach it without
  // another call.
  device_->AttachTo(this, &fileName_);
  ownsDevice_ = 1;
}

void UNIT::SetDeviceNotOwned(UNITDEVICE* device) {
  // SetDevice marks the device as owned, so the flag is cleared after it; otherwise a unit that is
  // its own device would delete itself again in its destructor.
  SetDevice(device);
  ownsDevice_ = 0;
}

void UNIT::ResetCounters() {
  linePosition = 0;
  lineNumber = 1;
  lineStart = 1;
  endOfFile = 0;
}

// Only fields change: the device keeps any handle it holds, and units aliased through this one
// need UnitTable::UpdateTargets afterwards.
void UNIT::ResetState() {
  ResetCounters();
  mode_ = 0;
  alias_ = nullptr;
  target_ = nullptr;
  openResult_ = 0;
  fileName_.clear();
}

std::string UNIT::ModeText() const {
  return std::string(mode_ & unitmode::kWrite ? "Writing" : "Reading") + " In " +
         (mode_ & unitmode::kBinary ? "Binary" : "Text") + " Mode";
}

void UNIT::RaiseModeConflict() const {
  char name[17];
  GetName(name);
  RaiseError(1802, name, ModeText());
}

int UNIT::Open(int mode, int request) {
  const int current = mode_;
  if (!(current & unitmode::kInUse) && !device_->HasHandle()) {
    // Only the low four bits are replaced: with mode_ 0x40 and a request of 0x803, mode_ becomes
    // 0x43 and OpenFile gets 0x843.
    mode_ = (mode & unitmode::kOpenBits) | (current & ~unitmode::kOpenBits);
    // Asked for this open only: a replacement, or adding after what the
    // file holds.
    return OpenFile(mode_ | (mode & (unitmode::kReplace | unitmode::kAppend)), request);
  }
  if (!UnitModesAgree(current, mode)) RaiseModeConflict();
  if (device_->HasHandle() && (current & unitmode::kSingleOpen)) {
    char name[17];
    GetName(name);
    RaiseError(1845, name);
  }
  // A handle can be present without an earlier open, as in a MEMORYUNIT, whose constructor sets
  // it; that counts as opened.
  if (openResult_ == 0) openResult_ = 2;
  return openResult_;
}

int UNIT::Reopen(int mode) {
  if (InUse()) {
    if (((mode ^ mode_) & unitmode::kOpenBits) == 0) RaiseModeConflict();
    return openResult_;
  }
  Close();
  mode_ = (mode & unitmode::kOpenBits) | (mode_ & ~unitmode::kOpenBits);
  return OpenFile(mode_, 0);
}

// Failed tries weaken the local mode first: 0x11 is tried as 0x11, then 0x1, then 0, while kCreate
// bars the step down to reading. Procedure folders come next, and then the request hook, unless
// kGiveUp ends the loop.
int UNIT::OpenFile(int mode, int request) {
  using namespace unitmode;
  const UnitSettings& settings = CurrentUnitSettings();
  std::string name = fileName_;
  bool asking = name.empty();
  std::string path = asking ? std::string() : PathForName(name);
  std::size_t nextFolder = 0;
  char unitName[17];
  GetName(unitName);
  for (;;) {
    openResult_ = 0;
    int result = (mode & kCreate) ? 3 : 2;
    if (asking) {
      // Room for any path the system allows; the hook sees the last name.
      char chosen[4096];
      std::snprintf(chosen, sizeof chosen, "%s", name.c_str());
      const int answer = Requests().AskFile(unitName, chosen, static_cast<int>(sizeof chosen), mode, request);
      if (answer <= 0) {
        openResult_ = answer;
        return answer;
      }
      result = answer;
      name = chosen;
      path = PathForName(name);
    }
    if (OpenPath(path, mode)) {
      fileName_ = path;
      if (mode & kAppend) device_->Seek(0, 2);
      if ((mode_ & (kWrite | kBinary)) == kWrite) FlushOutputLine();
      openResult_ = result;
      return result;
    }
    if (mode & kWrite) {
      // Append falls back to update, update to reading.
      if (mode & kAppend) {
        mode &= ~kAppend;
        continue;
      }
      if (!(mode & kCreate)) {
        mode &= ~kWrite;
        continue;
      }
    } else if ((mode & kProcedurePath) && nextFolder < settings.procedureFolders.size()) {
      path = BuildPath(name, settings.procedureFolders[nextFolder++], 0);
      continue;
    }
    if (!settings.interactive) {
      const std::string reason = IsWebAddress(path) ? std::string() : OpenFailureReason((mode & kWrite) != 0);
      ReportWarning(1803, path, reason);
    }
    asking = true;
    if (mode & kGiveUp) return 0;
  }
}

int UNIT::OpenURL(const std::string& path) { return urlOpener ? urlOpener(*this, path) : 0; }

int UNIT::OpenPath(const std::string& path, int mode) {
  if (IsWebAddress(path)) return OpenURL(path) > 0 ? 1 : 0;
  using namespace unitmode;
  // All three flags are needed. A pipe or device is opened directly, since a rename would put a
  // plain file in its place.
  const bool replacing = (mode & (kWrite | kCreate | kReplace)) == (kWrite | kCreate | kReplace) && CanBeReplaced(path);
  std::string replacement;
  std::FILE* file = replacing ? OpenReplacementDiskFile(path.c_str(), mode, replacement) : OpenDiskFile(path.c_str(), mode);
  if (!file) return 0;
  // The new file is already open, so a failed open leaves the old device and its handle untouched.
  // Swapping in a file device also makes the FILEDEVICE cast below valid.
  if (device_->DeviceType() != UNITDEVICE::kFile) SetDevice(new FILEDEVICE);
  device_->Close();
  device_->SetHandle(file);
  if (replacing) static_cast<FILEDEVICE*>(device_)->SetReplacement(replacement, path);
  return 1;
}

// The counters and the mode are cleared even when the device reports -1. fileName_ stays, so a
// later Open finds the same file.
int UNIT::Close() {
  if (InUse()) {
    char name[17];
    GetName(name);
    RaiseError(1805, name, "CLOSE");
  }
  const int result = device_->Close();
  ResetCounters();
  mode_ = 0;
  return result;
}

void UNIT::Rename(const std::string& newName) {
  // Kept aside because Close clears mode_.
  const int mode = mode_;
  Close();
  if (std::rename(fileName_.c_str(), newName.c_str()) != 0) RaiseError(1835, fileName_, newName);
  fileName_ = newName;
  mode_ = mode | unitmode::kAppend;
  OpenFile(mode_, 0);
}

void UNIT::Rewind() {
  UNIT* io = IoUnit();
  io->device_->Rewind();
  io->ResetCounters();
  // An alias has counters of its own, which start again along with those of the unit doing the
  // I/O.
  if (io != this) ResetCounters();
}

void UNIT::RaiseWriteFailure() {
  IoUnit()->device_->RaiseWriteFailure();
  // Every device's override raises; the compiler cannot see it through a
  // virtual call.
  __builtin_unreachable();
}

bool UNIT::PutLine(std::string_view text) {
  // The formatter terminates the text just after the view.
  return IoUnit()->device_->Put(TEXTOUTPUT::kLine, text.data()) != 0;
}
