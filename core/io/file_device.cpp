#include "core/io/file_device.h"

#include <cstring>

#include "core/io/durable_file.h"
#include "core/io/replacement_file.h"
#include "core/messages/errors.h"

FILEDEVICE::~FILEDEVICE() {
  // A replacement nobody completed is not what the file should become.
  Abandon();
  Close();
}

void FILEDEVICE::Rewind() {
  positionKnown_ = false;
  if (!File()) return;
  std::clearerr(File());
  std::fseek(File(), 0, SEEK_SET);
}

int FILEDEVICE::Seek(long offset, int whence) {
  positionKnown_ = false;
  if (!File()) return -1;
  const int origin = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
  // Seeking writes what the buffer holds: a full disk shows here.
  errno = 0;
  const int result = std::fseek(File(), offset, origin) == 0 ? 0 : -1;
  return Checked(result, result != 0);
}

std::size_t FILEDEVICE::Read(void* buffer, std::size_t itemSize, std::size_t count) {
  positionKnown_ = false;
  if (!File()) return 0;
  errno = 0;
  const std::size_t done = std::fread(buffer, itemSize, count, File());
  return Checked(done, done != count);
}

std::size_t FILEDEVICE::Write(const void* buffer, std::size_t itemSize, std::size_t count) {
  positionKnown_ = false;
  if (!File()) return Checked(std::size_t{0}, false);
  errno = 0;
  const std::size_t done = std::fwrite(buffer, itemSize, count, File());
  return Checked(done, done != count);
}

long FILEDEVICE::Tell() {
  if (!File()) return 0;
  if (!positionKnown_) {
    position_ = std::ftell(File());
    positionKnown_ = position_ >= 0;
  }
  return position_;
}

long FILEDEVICE::Size() {
  if (!File()) return 0;
  const long position = std::ftell(File());
  std::fseek(File(), 0, SEEK_END);
  const long size = std::ftell(File());
  std::fseek(File(), position, SEEK_SET);
  return size;
}

int FILEDEVICE::Close() {
  positionKnown_ = false;
  if (!File()) return 0;
  const bool replacing = Replacing();
  if (PutInPlace() != 0) return -1;
  if (replacing) {
    // Flushed, synced and renamed: the new file is the user's, and a close
    // that fails now loses nothing of it.
    CloseStream(File());
    handle_ = nullptr;
    writeBuffer_.reset();
    return 0;
  }
  errno = 0;
  const int result = std::fclose(File()) == 0 ? 0 : -1;
  handle_ = nullptr;
  writeBuffer_.reset();
  return Checked(result, result != 0);
}

int FILEDEVICE::Flush() {
  if (!File()) return 0;
  errno = 0;
  const int result = std::fflush(File()) == 0 ? 0 : -1;
  return Checked(result, result != 0);
}

void FILEDEVICE::BufferWrites(std::size_t bytes) {
  if (!File() || writeBuffer_ || Flush() != 0) return;
  writeBuffer_.reset(new char[bytes]);
  if (std::setvbuf(File(), writeBuffer_.get(), _IOFBF, bytes) != 0) writeBuffer_.reset();
}

void FILEDEVICE::SetReplacement(const std::string& replacement, const std::string& path) {
  replacement_ = replacement;
  replacedPath_ = path;
}

int FILEDEVICE::PutInPlace() {
  if (!Replacing()) return Flush();
  positionKnown_ = false;
  errno = 0;
  // A file that did not reach the disk whole never replaces the user's.
  const bool written = File() && StreamOnDisk(File()) && PutReplacementInPlace(replacement_, replacedPath_) == 0;
  if (!written) {
    const int error = errno ? errno : EIO;
    Abandon();
    failure_ = error;
    return -1;
  }
  // Renamed: a crash from here on finds the old file or the new one.
  SyncFolderOf(replacedPath_);
  replacement_.clear();
  replacedPath_.clear();
  failure_ = 0;
  return 0;
}

void FILEDEVICE::Abandon() {
  if (!Replacing()) return;
  positionKnown_ = false;
  if (File()) std::fclose(File());
  handle_ = nullptr;
  writeBuffer_.reset();
  std::remove(replacement_.c_str());
  replacement_.clear();
  replacedPath_.clear();
}

int FILEDEVICE::AtEnd() { return File() ? std::feof(File()) != 0 : 1; }

int FILEDEVICE::ReadChar(int) {
  if (!File()) return kEnd;
  const int c = std::fgetc(File());
  if (c == EOF) return kEnd;
  ++position_;
  if (c != '\r') return c;
  // The newline of a CR LF pair is taken at once: no state is left
  // between reads, and the position after a line is that of the next.
  const int next = std::fgetc(File());
  if (next == '\n') ++position_;
  else if (next != EOF) std::ungetc(next, File());
  return '\n';
}

int FILEDEVICE::Put(int kind, const char* text) {
  positionKnown_ = false;
  if (!File()) return Checked(0, false);
  // A failed write is reported (through RaiseWriteFailure), not taken for
  // success.
  errno = 0;
  if (kind == kLine) {
    const int done = !text || std::fputs(text, File()) >= 0;
    return Checked(done, !done);
  }
  if (kind == kPageBreak) {
    const int done = std::fputc('\f', File()) != EOF;
    return Checked(done, !done);
  }
  return 1;
}

std::string FILEDEVICE::FailureReason() const {
  return SystemReason(failure_);
}

void FILEDEVICE::RaiseWriteFailure() {
  // Without a system error there was no file to write to: nothing was lost
  // on a disk.
  if (failure_ == 0) UNITDEVICE::RaiseWriteFailure();
  RaiseError(1811, "Write Record", 0L, FailureReason());
}

void FILEDEVICE::Remove() {
  if (!fileName_) return;
  if (std::remove(fileName_->c_str()) != 0) RaiseError(1836, *fileName_);
}
