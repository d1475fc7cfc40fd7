/*
 * Writes series to a temporary file beside the target and gives it the final name only once its
 * contents are synced. Create opens the file and binds the engine to it, Append adds one entry per
 * series, and Commit or Discard ends the work. Write failures on the way are held by the device
 * until Commit asks for them.
 */
#include "dataio/sources/oecd/oecd_output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/io/durable_file.h"
#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"

// A file device whose failures wait for the commit: the engine raises a
// numbered error on a failed write, which has no interpreter to go to on
// the download's thread.
class OECDOutputFile::Device : public FILEDEVICE {
 public:
  int Seek(long offset, int whence) override {
    if (FILEDEVICE::Seek(offset, whence) != 0) Fail();
    return 0;
  }
  std::size_t Write(const void* buffer, std::size_t itemSize, std::size_t count) override {
    // The full count is returned even after a short write, so the engine carries on; the failure
    // mark makes Commit refuse the file.
    if (FILEDEVICE::Write(buffer, itemSize, count) != count) Fail();
    return count;
  }
  bool failed() const { return failed_; }
  const std::string& reason() const { return reason_; }

 private:
  void Fail() {
    // The first failure keeps its reason; later ones are often only its consequences.
    if (failed_) return;
    failed_ = true;
    reason_ = FailureReason();
  }
  bool failed_ = false;
  std::string reason_;
};

OECDOutputFile::~OECDOutputFile() { Discard(); }

bool OECDOutputFile::Create(const std::string& folder, const std::string& name, std::string& reason) {
  Discard();
  // Set before anything can fail, so the caller can name the file in its message.
  path_ = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
  int fd = -1;
  // Process 42 tries .ausoecd.zol.42.0 first, then .1 and so on while the name is taken; another
  // error ends the attempts.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary_ = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + "." + name + "." +
                 std::to_string(getpid()) + "." + std::to_string(attempt);
    fd = CreateFileExclusive(temporary_, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  std::FILE* file = fd >= 0 ? fdopen(fd, "w+b") : nullptr;
  if (!file) {
    // Read before the cleanup below, whose calls may change errno.
    reason = SystemReason(errno);
    if (fd >= 0) close(fd);
    if (fd >= 0) RemoveFile(temporary_);
    temporary_.clear();
    return false;
  }
  unit_ = new UNIT("OECD");
  device_ = new Device;
  unit_->SetDevice(device_);
  device_->SetHandle(file);
  // An empty file: the engine binds the unit and starts the file afresh.
  core_.Attach(unit_);
  core_.SetDataCursor(&cursor_);
  core_.InitNewFile(4);
  return true;
}

void OECDOutputFile::Append(const OECDSeries& series, int firstYear) {
  core_.NewEntry(0);
  core_.SetName(series.name.c_str());
  CalendarScheme dates;
  dates.scheme = kSchemePeriodsPerYear;
  dates.periods = series.periods;
  // firstIndex counts periods from the start of firstYear: with 1960, 4 periods and index 10, the
  // start is 1960 + 2 = 1962, period 10 % 4 + 1 = 3.
  dates.startYear = static_cast<std::int16_t>(firstYear + series.firstIndex / series.periods);
  dates.startPeriod = static_cast<std::int16_t>(series.firstIndex % series.periods + 1);
  dates.startDay = 1;
  dates.base = 0;
  core_.SetDates(dates);
  // The two comments lie back to back in cells of fixed size, as one pointer passes both; longer
  // texts are cut.
  char comments[2][kZOLTCommentBytes + 1] = {};
  for (int k = 0; k < 2; ++k) std::snprintf(comments[k], sizeof comments[k], "%s", series.comments[k].c_str());
  core_.SetComments(2, &comments[0][0]);
  core_.WriteValues(static_cast<int>(series.values.size()), series.values.data());
  core_.WriteEntry();
}

bool OECDOutputFile::Commit(std::string& reason) {
  if (!unit_) return false;
  // Flushed before the failure mark is read, since these writes can fail too.
  core_.Flush();
  bool ok = !device_->failed();
  reason = device_->reason();
  std::FILE* file = device_->File();
  if (ok && device_->Flush() != 0) {
    ok = false;
    reason = device_->FailureReason();
  }
  // Synced before the rename, so a crash can't leave the final name on contents that never reached
  // the disk.
  if (ok && !SyncFile(fileno(file))) {
    ok = false;
    reason = SystemReason(errno);
  }
  // Closed even after a failure, but an earlier reason is kept.
  if (unit_->Close() != 0 && ok) {
    ok = false;
    reason = device_->FailureReason();
  }
  delete unit_;
  unit_ = nullptr;
  device_ = nullptr;
  // Replaces an older file of that name in one step; until then it stays untouched.
  if (ok && std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    ok = false;
    reason = SystemReason(errno);
  }
  if (!ok) {
    RemoveFile(temporary_);
  } else if (!SyncFolderOf(path_)) {
    ok = false;
    reason = SystemReason(errno);
  }
  temporary_.clear();
  return ok;
}

// May be called repeatedly: after a Commit the unit is null and the temporary name empty, so
// nothing is removed.
void OECDOutputFile::Discard() {
  if (unit_) {
    unit_->Close();
    delete unit_;
    unit_ = nullptr;
    device_ = nullptr;
  }
  if (!temporary_.empty()) RemoveFile(temporary_);
  temporary_.clear();
}
