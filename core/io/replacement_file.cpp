#include "core/io/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

bool CanBeReplaced(const std::string& path) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) != 0) return errno == ENOENT;
  return S_ISREG(existing.st_mode);
}

int CreateReplacementFile(const std::string& path, std::string& temporary) {
  struct stat existing {};
  const bool replaces = stat(path.c_str(), &existing) == 0;
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary = path + ".";
    for (int i = 0; i < 6; ++i) temporary += kLetters[pick(random)];
    // A new file's mode passes through the mask; a replacement takes the
    // old file's mode once it exists, unseen by others until then.
    const int fd = open(temporary.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, replaces ? 0600 : 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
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
