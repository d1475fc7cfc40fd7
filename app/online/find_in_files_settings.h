#pragma once
// What Help/Find in Files remembers between its runs (for the whole run of
// the program, GUI thread only).
#include <string>

struct FindInFilesSettings {
  std::string folder;  // empty: the first procedure folder
  std::string text;
  int caseSensitive = 0;
  int regularExpressions = 0;
  int subfolders = 0;
  // The file types searched, by extension.
  int zpf = 1;
  int src = 0;
  int prg = 0;
  int txt = 0;
};

FindInFilesSettings& SharedFindInFilesSettings();
