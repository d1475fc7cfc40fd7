#include "xlsx/package_paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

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

std::string MakeTemporaryFolder(const char* prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) return {};
  return std::string(buffer.data());
}
