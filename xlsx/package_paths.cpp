#include "xlsx/package_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/io/durable_file.h"

namespace {

constexpr char kPartsPrefix[] = "zolt-xlsx-";
constexpr std::size_t kPartsPrefixLength = sizeof kPartsPrefix - 1;
constexpr std::size_t kPartsRandomLength = 6;
// What mkdtemp puts in place of the X's.
constexpr char kPartsLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool IsPartsFolderName(const char* name) {
  if (std::strlen(name) != kPartsPrefixLength + kPartsRandomLength) return false;
  if (std::strncmp(name, kPartsPrefix, kPartsPrefixLength) != 0) return false;
  for (const char* c = name + kPartsPrefixLength; *c; ++c)
    if (!std::strchr(kPartsLetters, *c)) return false;
  return true;
}

// Removes the folders of the pattern in `parent` that are this user's and
// that no living save holds (the lock taken here is kept until they go).
void RemoveLeftoverPartsFolders(const std::string& parent) {
  DIR* listing = opendir(parent.c_str());
  if (!listing) return;
  const int parentFd = dirfd(listing);
  std::vector<std::pair<std::string, int>> leftovers;
  while (const dirent* entry = readdir(listing)) {
    if (!IsPartsFolderName(entry->d_name)) continue;
    const int fd = openat(parentFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0)
      leftovers.emplace_back(parent + "/" + entry->d_name, fd);
    else
      close(fd);
  }
  closedir(listing);
  for (const auto& [folder, fd] : leftovers) {
    RemoveTree(folder);
    close(fd);
  }
}

}  // namespace

bool MakePathFolders(const std::string& path) {
  std::string prefix;
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '/' && path[i] != '\\') continue;
    prefix += path.substr(start, i - start);
    prefix += '/';
    start = i + 1;
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno == ENOENT) return false;
  }
  return true;
}

PartsFolder::PartsFolder() {
  const char* tmp = std::getenv("TMPDIR");
  parent_ = tmp && *tmp ? tmp : "/tmp";
  RemoveLeftoverPartsFolders(parent_);
  std::string pattern = parent_ + "/" + kPartsPrefix + std::string(kPartsRandomLength, 'X');
  if (!::mkdtemp(pattern.data())) {
    error_ = errno;
    return;
  }
  path_ = pattern;
  // Marks the folder as in use; the lock goes with the process. A file
  // system without locks still takes the parts.
  lock_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_ >= 0) flock(lock_, LOCK_EX | LOCK_NB);
}

PartsFolder::~PartsFolder() { Remove(); }

void PartsFolder::Remove() {
  if (!path_.empty()) {
    RemoveTree(path_);
    path_.clear();
  }
  if (lock_ >= 0) ::close(lock_);
  lock_ = -1;
}
