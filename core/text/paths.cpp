/*
 * Takes paths apart and puts them together as plain text, without asking the file system whether
 * anything exists. SplitPath does the cutting for the extension, base-name, joining and display
 * functions, so its rules for separators and dots decide their results too. ExpandGraphFilePattern
 * stands apart and only substitutes text.
 */
#include "core/text/paths.h"

namespace {

constexpr std::size_t kDisplayLimit = 70;
constexpr std::size_t kDisplayHalf = 33;

}  // namespace

void SplitPath(std::string* first, const std::string& path, std::string* second, int mode) {
  std::string a;
  std::string b;
  const std::size_t slash = path.rfind('/');
  if (mode == 2) {
    const std::size_t dot = path.rfind('.');
    // A dot inside a directory name starts no extension: "a.b/c" stays whole, while "a/b.c" gives
    // "a/b" and "c".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
      a = path.substr(0, dot);
      b = path.substr(dot + 1);
    } else {
      a = path;
    }
  } else if (slash == std::string::npos) {
    b = path;
  } else {
    a = path.substr(0, slash + 1);
    b = path.substr(slash + 1);
  }
  // Both parts are complete before either output is written, so an output may be the path string
  // itself.
  if (first) *first = std::move(a);
  if (second) *second = std::move(b);
}

std::string AddExtension(const std::string& path, const std::string& extension) {
  if (!extension.empty() && extension[0] == '.') return path + extension;
  return path + "." + extension;
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
  std::string stem;
  SplitPath(&stem, path, nullptr, 2);
  return AddExtension(stem, extension);
}

// Only the last extension goes: "a/x.tar.gz" gives "x.tar".
std::string BaseNameWithoutExtension(const std::string& path) {
  std::string file;
  SplitPath(nullptr, path, &file, 1);
  std::string stem;
  SplitPath(&stem, file, nullptr, 2);
  return stem;
}

void SeparateFileName(std::string& path, std::string& directory) {
  std::string file;
  SplitPath(&directory, path, &file, 1);
  path = std::move(file);
}

std::string BuildPath(const std::string& name, const std::string& directory, int mode) {
  const bool absolute = !name.empty() && name[0] == '/';
  if (mode == 1 && absolute) return name;
  std::string part = name;
  // A name such as "sub/x.txt" is cut to "x.txt" here; mode -1 keeps the "sub/".
  if (mode != -1) SplitPath(nullptr, name, &part, 1);
  std::string path = directory;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + part;
}

std::string AbbreviatePath(const std::string& path) {
  if (path.size() <= kDisplayLimit) return path;
  std::string file;
  SplitPath(nullptr, path, &file, 1);
  // The leading component stands where a drive would: "/home/.../file".
  const std::size_t end = path.find('/', path[0] == '/' ? 1 : 0);
  const std::string lead = end == std::string::npos ? std::string() : path.substr(0, end);
  // The 5 counts the characters of "/.../".
  if (!lead.empty() && lead.size() + file.size() + 5 <= kDisplayLimit) return lead + "/.../" + file;
  if (file.size() <= kDisplayLimit) return file;
  // 33 + 3 + 33 gives 69 characters, within the limit of 70.
  return file.substr(0, kDisplayHalf) + "..." + file.substr(file.size() - kDisplayHalf);
}

std::string ExpandGraphFilePattern(const std::string& pattern, const std::string& name) {
  std::string out;
  for (const char c : pattern) {
    if (c == '*') out += name;
    else out += c;
  }
  return out;
}

