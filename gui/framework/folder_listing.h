#pragma once
// Listing folders: the files of a folder tree that pass a filter, and a
// search for the names that match a pattern.
#include <string>
#include <vector>

class FileListGenerator {
 public:
  virtual ~FileListGenerator() = default;
  // Adds the accepted files of the folder, and of its subfolders when
  // asked, depth first in the system's order. Hidden folders (a leading
  // dot) and links to folders are not entered: a link loop would never
  // end.
  void Scan(const std::string& folder, bool includeSubfolders);
  void Add(const std::string& path) { names_.push_back(path); }
  int Count() const { return static_cast<int>(names_.size()); }
  // The i-th full path.
  const std::string& GetName(int i) const { return names_.at(i); }

 protected:
  // Whether a file (its bare name) is kept; every file by default.
  virtual bool AcceptFile(const std::string& name) { return true; }

 private:
  std::vector<std::string> names_;
};

// A search over a folder for the names matching a pattern such as
// "/data/*.zpf" (any letter case). With a pattern a new search starts;
// without, the search goes on. 1 a file, 2 a folder (its full path in
// `name`), 0 at the end, when the search is closed. One search at a time.
int FindFiles(const char* pattern, std::string& name);
