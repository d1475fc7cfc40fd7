#pragma once
// Files and folders of a package while it is being written.
#include <string>

// Creates every folder along `path` (the part after the last '/' or '\' is a
// file name and is not made). False when a folder could not be made because
// its parent is missing; other failures (it exists) are ignored.
bool MakePathFolders(const std::string& path);

// The private folder a package's parts are written in: "zolt-xlsx-" and six
// letters or digits in $TMPDIR (else /tmp). Its maker holds a lock on it for
// as long as it lives, so a folder in use can be told from one a killed
// process left: making a folder first removes every unlocked one of the
// pattern there, so killed saves leave nothing that grows.
class PartsFolder {
 public:
  PartsFolder();
  // Removes the folder and all in it.
  ~PartsFolder();
  PartsFolder(const PartsFolder&) = delete;
  PartsFolder& operator=(const PartsFolder&) = delete;

  // Empty when the folder could not be made (Error() tells why).
  const std::string& Path() const { return path_; }
  // The folder it is made in.
  const std::string& Parent() const { return parent_; }
  int Error() const { return error_; }
  void Remove();

 private:
  std::string parent_;
  std::string path_;
  int lock_ = -1;
  int error_ = 0;
};
