// SHO: memory in use, the names of the series, or the files of the
// default folder that match a pattern.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/io/unit_settings.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/output_width.h"
#include "core/text/paths.h"
#include "instructions/control/control_instructions.h"
#include "language/interpreter/field_text.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/series_value.h"
#include "language/values/series_walk.h"

namespace {

// Compares three letters without regard to case in `word`; the prefix must be in capitals.
// "memory" and "MEM" both match "MEM", while "me" is too short and ends in the error of
// ExecuteSHO.
bool StartsWith(const std::string& word, const char* prefix) {
  if (word.size() < 3) return false;
  for (int i = 0; i < 3; ++i)
    if (std::toupper(static_cast<unsigned char>(word[i])) != prefix[i]) return false;
  return true;
}

void ShowMemory() {
  // The operating system gives no fixed amount available to a process:
  // only the amount in use is shown.
  PrintOutput("In use by ZOLT%20t%9ld bytes\n", static_cast<long>(MemTotalBytes()));
  PrintOutput("\n");
}

void ShowSeries() {
  // A name takes 16 places and a blank, so a width of 80 holds 80 / 17 = 4 names. The max keeps
  // one per line on a very narrow output.
  const int perLine = std::max(OutputWidth() / 17, 1);
  int column = 0;
  for (int k = 0;; ++k) {
    SERIES* s = FirstUserSeries(k);
    if (!s) break;
    PrintOutput("%-16s ", s->DisplayName());
    if (++column == perLine) {
      PrintOutput("\n");
      column = 0;
    }
  }
  // Ends a line that is only partly filled; a full one was ended inside the loop.
  if (column > 0) PrintOutput("\n");
}

void ShowFiles(const std::string& given) {
  const std::string pattern = given.empty() ? std::string(1, '*') : given;
  const std::string path = BuildPath(pattern, CurrentUnitSettings().defaultFolder, pattern[0] == '/' ? 1 : -1);
  std::string folder, name = path;
  // Splits the path in two: the folder is opened, the name serves as the pattern. The folder must
  // keep its final slash, since it is joined to each file name below without one.
  SeparateFileName(name, folder);
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string file = entry->d_name;
    if (file == "." || file == ".." || fnmatch(name.c_str(), file.c_str(), 0) != 0) continue;
    struct stat info {};
    // Folders are left out, but an entry whose details cannot be read is still listed.
    if (::stat((folder + file).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    names.push_back(file);
  }
  closedir(dir);
  // readdir promises no order, so the names are sorted before printing.
  std::sort(names.begin(), names.end());
  for (const std::string& file : names) PrintOutput("%s\n", file);
}

}  // namespace

constexpr InstructionDeclaration kShoDeclaration{
    kCodeShow, "SHOW", {typeid_::kLabelWord, typeid_::kStringWord}, {}, {}};

void ExecuteSHO() {
  const std::string word = ParameterText(1);
  if (word.empty()) return;
  if (StartsWith(word, "MEM"))
    ShowMemory();
  else if (StartsWith(word, "SER"))
    ShowSeries();
  else if (StartsWith(word, "FIL"))
    ShowFiles(ParameterText(2));
  else
    RaiseError(404, word, "MEMORY,SERIES,FILES");
}
