/*
 * Runs file operations on descriptors behind a gate, Step, that counts them and refuses the ones
 * the fault plan names. Under a power-cut plan, writes go to a queue shared by the process instead
 * of the file, and a sync or truncation of the same descriptor writes them out first. Reads bypass
 * both the gate and the queue, so they do not see a write still held.
 */
#include "core/io/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Action = FileFaultPlan::Action;

// Writes a power cut would lose: not yet synced.
struct HeldWrite {
  int fd;
  std::int64_t offset;
  std::string bytes;
};
std::vector<HeldWrite>& Held() {
  static std::vector<HeldWrite> held;
  return held;
}

// True when the step may go ahead; a planned fault refuses it as the
// system would: a full disk for a failure, a dead device once stopped.
bool Step() {
  FileFaultPlan& plan = FileFaults();
  if (plan.action == Action::kNone) return true;
  const long step = ++plan.steps;
  // With at = 3, kFail refuses step 3 and lets step 4 through, while the stopping actions below
  // refuse step 3 and those after it.
  if (plan.action == Action::kFail && step == plan.at) {
    errno = ENOSPC;
    return false;
  }
  if ((plan.action == Action::kStop || plan.action == Action::kPowerCut) && step >= plan.at) {
    Held().clear();
    errno = EIO;
    return false;
  }
  return true;
}

// Moves all `size` bytes through `transfer` (pread or pwrite), resuming
// after partial transfers and interruptions; a transfer of nothing leaves
// `shortError` in errno.
template <class Byte, class Transfer>
bool Whole(Byte* bytes, std::size_t size, std::int64_t offset, int shortError, Transfer transfer) {
  while (size > 0) {
    const ssize_t n = transfer(bytes, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A transfer of 0 bytes sets no errno, so the caller's code stands in: ENOSPC for writes,
      // EIO for a read that meets the end of the file.
      if (n == 0) errno = shortError;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

bool WriteThrough(int fd, const char* bytes, std::size_t size, std::int64_t offset) {
  return Whole(bytes, size, offset, ENOSPC,
               [fd](const char* b, std::size_t n, off_t at) { return ::pwrite(fd, b, n, at); });
}

// Writes what is held for the descriptor, in order.
bool WriteHeld(int fd) {
  std::vector<HeldWrite>& held = Held();
  bool ok = true;
  for (auto it = held.begin(); it != held.end();) {
    if (it->fd != fd) {
      ++it;
      continue;
    }
    // After a failed write the descriptor's later ones are still taken off the queue but not
    // written, so calling again does not retry them.
    ok = ok && WriteThrough(fd, it->bytes.data(), it->bytes.size(), it->offset);
    it = held.erase(it);
  }
  return ok;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileFaultPlan& FileFaults() {
  static FileFaultPlan plan;
  return plan;
}

bool WriteFileAt(int fd, const void* data, std::size_t size, std::int64_t offset) {
  if (!Step()) return false;
  const auto* bytes = static_cast<const char*>(data);
  if (FileFaults().action == Action::kPowerCut) {
    // Holds a copy, since the caller's buffer may be gone by the time of the sync.
    Held().push_back({fd, offset, std::string(bytes, size)});
    return true;
  }
  return WriteThrough(fd, bytes, size, offset);
}

bool ReadFileAt(int fd, void* data, std::size_t size, std::int64_t offset) {
  return Whole(static_cast<char*>(data), size, offset, EIO,
               [fd](char* b, std::size_t n, off_t at) { return ::pread(fd, b, n, at); });
}

bool SyncFile(int fd) { return Step() && WriteHeld(fd) && ::fsync(fd) == 0; }

// The flush must come first: fsync covers what the descriptor received, not what stdio still
// buffers.
bool StreamOnDisk(std::FILE* file) { return std::fflush(file) == 0 && !std::ferror(file) && SyncFile(fileno(file)); }

bool SyncFolderOf(const std::string& path) {
  if (!Step()) return false;
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  // Saved because close may overwrite the errno that explains a failed fsync.
  const int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

bool TruncateFile(int fd, std::int64_t length) {
  // Held writes go out before the cut; written after it, one lying past length would make the file
  // grow again.
  return Step() && WriteHeld(fd) && ::ftruncate(fd, static_cast<off_t>(length)) == 0;
}

int CreateFileExclusive(const std::string& path, unsigned permissions) {
  if (!Step()) return -1;
  // O_EXCL makes the check for an existing file and its creation one atomic act.
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(permissions));
}

bool RemoveFile(const std::string& path) { return Step() && ::unlink(path.c_str()) == 0; }

bool RemoveTree(const std::string& path) {
  if (!Step()) return false;
  std::error_code error;
  std::filesystem::remove_all(path, error);
  // remove_all reports through error_code, so its value is copied to errno, where callers look for
  // the reason.
  if (error) errno = error.value();
  return !error;
}

bool CloseStream(std::FILE* file) {
  // The plan is asked first, but its answer is tested after fclose, so a refused step still
  // releases the stream.
  const bool allowed = Step();
  return std::fclose(file) == 0 && allowed;
}

std::string SystemReason(int error) { return error ? std::string(": ") + std::strerror(error) : std::string(); }
