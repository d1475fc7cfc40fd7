#include "core/text/disk_file.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/io/durable_file.h"
#include "core/io/replacement_file.h"

namespace {

constexpr std::size_t kErrorTextBytes = 256;

thread_local char fileErrorText[kErrorTextBytes];
thread_local int fileErrorNumber = 0;

// Written with the runtime rather than the formatter, whose state belongs
// to the interpreter's thread.
void SetErrorText(int error) {
  fileErrorNumber = error;
  if (error == EWOULDBLOCK)
    std::snprintf(fileErrorText, kErrorTextBytes, "File is already in use by this or another process");
  else if (error == ENOENT)
    std::snprintf(fileErrorText, kErrorTextBytes, "Directory/Folder doesn't exist");
  else
    std::snprintf(fileErrorText, kErrorTextBytes, "File can't be opened--error number %d", error);
}

}  // namespace

namespace {

// Data files are written and read record by record: a larger buffer
// keeps that to one system call per 64 KiB.
void SetDataBuffer(std::FILE* file) { std::setvbuf(file, nullptr, _IOFBF, 1 << 16); }

}  // namespace

std::FILE* OpenReplacementDiskFile(const char* path, int flags, std::string& replacement) {
  const int fd = path ? CreateReplacementFile(path, replacement) : -1;
  if (fd < 0) {
    SetErrorText(path ? errno : ENOENT);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, flags & kFileBinary ? "w+b" : "w+");
  if (!file) {
    SetErrorText(errno);
    close(fd);
    std::remove(replacement.c_str());
    return nullptr;
  }
  SetDataBuffer(file);
  return file;
}

std::FILE* OpenDiskFile(const char* path, int flags) {
  const char* mode;
  if (flags & kFileAppend) mode = flags & kFileBinary ? "a+b" : "a+";
  else if (flags & kFileWrite) mode = flags & kFileBinary ? "w+b" : "w+";
  else if (flags & kFileUpdate) mode = flags & kFileBinary ? "r+b" : "r+";
  else mode = flags & kFileBinary ? "rb" : "r";
  std::FILE* file = path ? std::fopen(path, mode) : nullptr;
  if (!file) {
    SetErrorText(path ? errno : ENOENT);
    return nullptr;
  }
  // A folder opens for reading, but every read of it fails.
  struct stat info {};
  if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    SetErrorText(EISDIR);
    return nullptr;
  }
  SetDataBuffer(file);
  if ((flags & kFileUpdate) && !(flags & kFileWrite)) {
    // Denying writers is an exclusive lock; sharing with everybody still
    // writes, so it takes a shared lock that a denying open refuses.
    const int lock = flags & kFileShareAll ? LOCK_SH : LOCK_EX;
    if (flock(fileno(file), lock | LOCK_NB) != 0) {
      const int error = errno;
      std::fclose(file);
      SetErrorText(error);
      return nullptr;
    }
  }
  return file;
}

int FileErrorNumber() { return fileErrorNumber; }

std::string OpenFailureReason(bool writing) {
  if (fileErrorNumber == ENOENT && !writing) return {};
  return SystemReason(fileErrorNumber);
}

const char* FileErrorText() { return fileErrorText; }

TempFile::~TempFile() {
  if (file_) std::fclose(file_);
  if (!name_.empty()) unlink(name_.c_str());
}

std::FILE* TempFile::Open() {
  if (file_) std::fclose(file_);
  if (!name_.empty()) unlink(name_.c_str());
  file_ = nullptr;
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/ZOLT for WindowsXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    name_.clear();
    SetErrorText(errno);
    return nullptr;
  }
  name_ = name.data();
  file_ = fdopen(fd, "w+b");
  if (!file_) {
    SetErrorText(errno);
    close(fd);
  }
  return file_;
}
