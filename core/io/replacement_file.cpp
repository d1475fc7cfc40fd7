#include "core/io/replacement_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char kMarker[] = ".zolt-";
constexpr std::size_t kMarkerLength = sizeof kMarker - 1;
constexpr std::size_t kRandomLength = 6;

// A name of the pattern for the file named `base`.
bool IsReplacementName(const char* name, const std::string& base) {
  const std::size_t length = std::strlen(name);
  if (length != base.size() + kMarkerLength + kRandomLength) return false;
  if (base.compare(0, base.size(), name, base.size()) != 0) return false;
  if (std::memcmp(name + base.size(), kMarker, kMarkerLength) != 0) return false;
  for (std::size_t i = base.size() + kMarkerLength; i < length; ++i)
    if (!std::strchr(kLetters, name[i])) return false;
  return true;
}

}  // namespace

void RemoveLeftoverReplacements(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* listing = opendir(folder.c_str());
  if (!listing) return;
  const int folderFd = dirfd(listing);
  while (const dirent* entry = readdir(listing)) {
    if (!IsReplacementName(entry->d_name, base)) continue;
    const int fd = openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    // Only a plain file whose maker let go of it: a locked one is a save
    // still under way.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlinkat(folderFd, entry->d_name, 0);
    close(fd);
  }
  closedir(listing);
}

bool CanBeReplaced(const std::string& path) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) != 0) return errno == ENOENT;
  return S_ISREG(existing.st_mode);
}

int CreateReplacementFile(const std::string& path, std::string& temporary) {
  // What killed saves left beside it goes first, not only once a save
  // completes.
  RemoveLeftoverReplacements(path);
  struct stat existing {};
  const bool replaces = stat(path.c_str(), &existing) == 0;
  std::random_device random;
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary = path + kMarker;
    for (std::size_t i = 0; i < kRandomLength; ++i) temporary += kLetters[pick(random)];
    // A new file's mode passes through the mask; a replacement takes the
    // old file's mode once it exists, unseen by others until then.
    const int fd = open(temporary.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, replaces ? 0600 : 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // Marks the save as alive; the lock goes with the process. A folder
    // without locks still takes the file. Another save's clean-up that
    // locked the fresh file first may be removing it: a new name is taken.
    struct stat made {};
    if ((flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || (fstat(fd, &made) == 0 && made.st_nlink == 0)) {
      close(fd);
      continue;
    }
    if (replaces && fchmod(fd, existing.st_mode & 07777) != 0) {
      const int failure = errno;
      close(fd);
      unlink(temporary.c_str());
      errno = failure;
      return -1;
    }
    return fd;
  }
  return -1;  // errno is EEXIST
}

int PutReplacementInPlace(const std::string& temporary, const std::string& path) {
  if (std::rename(temporary.c_str(), path.c_str()) != 0) return -1;
  const int saved = errno;
  RemoveLeftoverReplacements(path);
  errno = saved;
  return 0;
}
