#include "gui/framework/openable_file.h"

#include <sys/stat.h>

#include "core/messages/numbered_alert.h"

namespace {

constexpr int kNotAFileMessage = 3130;

// What the path names when it is something a window cannot read; empty
// for a regular file and for a path that does not exist (its open reports
// that).
std::string UnopenableFileKind(const std::string& path) {
  struct stat info {};
  // stat never opens the file, so a FIFO without a writer does not block.
  if (path.empty() || stat(path.c_str(), &info) != 0) return {};
  if (S_ISREG(info.st_mode)) return {};
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISFIFO(info.st_mode)) return "a FIFO";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  return "a device";
}

}  // namespace

bool CheckOpenableFile(const std::string& path) {
  const std::string kind = UnopenableFileKind(path);
  if (kind.empty()) return true;
  ShowNumberedAlert(kNotAFileMessage, path, kind);
  return false;
}
