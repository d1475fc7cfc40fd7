/*
 * Reads folders through the POSIX directory calls, in two separate ways. Scan walks a tree by
 * calling itself, with one directory held open per level, and passes accepted paths to Add.
 * FindFiles gives one match per call and keeps its place in the file-wide search, so a call with a
 * pattern must come before the calls with null that go on with it.
 */
#include "gui/framework/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

#include "core/text/paths.h"
#include "core/text/wildcard.h"

namespace {

bool IsDots(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

std::string InFolder(const std::string& folder, const char* name) {
  // "/data" and "a.txt" give "/data/a.txt"; an empty folder adds no slash, so the path stays
  // relative.
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The search FindFiles goes on with.
struct FileSearch {
  DIR* folder = nullptr;
  std::string path, pattern;
  void Close() {
    if (folder) closedir(folder);
    folder = nullptr;
  }
  ~FileSearch() { Close(); }
};
FileSearch search;

}  // namespace

void FileListGenerator::Scan(const std::string& folder, bool includeSubfolders) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    if (IsDots(entry->d_name)) continue;
    const std::string path = InFolder(folder, entry->d_name);
    struct stat link;
    struct stat target;
    if (lstat(path.c_str(), &link) != 0) continue;
    const bool isLink = S_ISLNK(link.st_mode);
    // A link is followed just to learn whether it leads to a folder; one to a file, or a dangling
    // one, goes on to AcceptFile.
    const bool isFolder = isLink ? stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode) : S_ISDIR(link.st_mode);
    if (isFolder) {
      if (includeSubfolders && !isLink && entry->d_name[0] != '.') Scan(path, true);
    } else if (AcceptFile(entry->d_name)) {
      Add(path);
    }
  }
  closedir(dir);
}

int FindFiles(const char* pattern, std::string& name) {
  if (pattern) {
    search.Close();
    std::string folder;
    SplitPath(&folder, pattern, &search.pattern, 0);
    search.path = folder;
    search.folder = opendir(folder.empty() ? "." : folder.c_str());
  }
  // Once the search is closed its folder is null, so a further call with null gives 0 again.
  while (search.folder) {
    const dirent* entry = readdir(search.folder);
    if (!entry) break;
    if (!MatchWildcard(search.pattern.c_str(), entry->d_name, 0)) continue;
    name = search.path + entry->d_name;
    struct stat info;
    // A name that stat cannot resolve, such as a dangling link, counts as a file.
    return stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 2 : 1;
  }
  search.Close();
  return 0;
}
