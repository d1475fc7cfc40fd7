#pragma once
// The search behind Find in Files: the files of a folder (tree) whose
// extension is one of the chosen types, each read line by line, and a
// record for every line holding the text or regular expression.
#include <string>
#include <string_view>
#include <vector>

#include "app/online/find_in_files_settings.h"
#include "gui/framework/folder_listing.h"

class TextSearch;

// The files whose extension (after the last dot, any case) is ZPF, SRC,
// PRG or TXT with that type chosen.
class ExamplesListGenerator : public FileListGenerator {
 public:
  explicit ExamplesListGenerator(const FindInFilesSettings& settings) : settings_(settings) {}
  // 1 to keep the file (its bare name).
  int Filter(const std::string& name) const;

 protected:
  bool AcceptFile(const std::string& name) override { return Filter(name) != 0; }

 private:
  const FindInFilesSettings& settings_;
};

// Reads a file's lines from its text. A line ends at a carriage return or
// a line feed; a terminator other than the one that ended the line
// before, met at a line's start, is the rest of a CR LF (or LF CR) pair
// and is skipped, so files with CR LF, LF or CR line ends number their
// lines alike. Lines come whole, however long, so that their numbers are
// the editor's.
class SearchLineReader {
 public:
  explicit SearchLineReader(std::string_view text) : text_(text) {}
  // The next line without its terminator (a view of the text); false at
  // the end (after a last line without terminator).
  bool ReadSearchLine(std::string_view& line);

 private:
  std::string_view text_;
  std::size_t next_ = 0;
  int remembered_ = 0;  // the terminator of the line before; 0 at the start
};

// A file holding matches, and one matching line of it.
struct SearchPlace {
  std::string folder;
  std::string file;
};
struct SearchRecord {
  int place = 0;          // index of its file
  int line = 0;           // from 1
  int column = 0;         // of the match, from 1
  char context[80] = {};  // at most 79 characters, tabs as blanks
};
struct SearchResults {
  std::vector<SearchPlace> places;
  std::vector<SearchRecord> records;
};

// The longest context kept, and how far before the match it starts once
// the match lies that far into the line.
inline constexpr std::size_t kSearchContextLength = 79;
inline constexpr std::size_t kSearchContextLead = 40;

// The context shown for a match at offset p of the line, into context
// (80 bytes).
void SearchContext(std::string_view line, std::size_t p, char* context);

// The engine's flags for a search with these settings.
int FindInFilesSearchFlags(int caseSensitive, int regularExpressions);

// Appends a record for every line of the file at path holding a match
// (and the file's place when there is one); false when the file cannot be
// opened.
bool SearchFile(const std::string& path, const TextSearch& search, SearchResults& results);
