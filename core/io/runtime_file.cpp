/*
 * Finds files shipped with the program by paths relative to the running executable.
 */
#include "core/io/runtime_file.h"
#include "core/app/start_up_code.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

ZOLT_START_UP_CODE std::string ExecutableFolder() {
  char path[PATH_MAX + 1];
  // readlink adds no terminator, so the string below is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
  if (n <= 0) return "./";
  std::string folder(path, static_cast<std::size_t>(n));
  // For "/usr/bin/zolt" the last slash is at 8, so nine characters stay: "/usr/bin/".
  return folder.substr(0, folder.rfind('/') + 1);
}

std::string FindRuntimeFileBeside(const std::string& programFolder, const std::string& name) {
  for (const char* place : {"", "../share/zolt/"}) {
    std::string path = programFolder + place + name;
    if (access(path.c_str(), R_OK) == 0) return path;
  }
  return {};
}

std::string HelpPagePath(const std::string& page) {
  const std::string folder = ExecutableFolder();
  for (const std::string& candidate : {folder + "help/" + page, folder + "../share/zolt/help/" + page}) {
    std::error_code error;
    // The error_code overload makes an unreadable candidate count as absent instead of throwing.
    if (std::filesystem::is_regular_file(candidate, error))
      return std::filesystem::weakly_canonical(candidate, error).string();
  }
  return {};
}
