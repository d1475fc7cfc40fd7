#pragma once
#include <string>
#include <vector>

namespace testsupport {

// A private folder under $TMPDIR (else /tmp), removed with its contents
// when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes `contents` to `name` inside the folder and returns its path.
  std::string Write(const std::string& name, const std::string& contents) const;

 private:
  std::string path_;
};

// Whole contents of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);

// The names of the entries of a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);

}  // namespace testsupport
