/*
 * Finds the lines of text files that hold a match and records where they are. SearchFile reads a
 * file whole, brings its line ends to line feeds when it contains carriage returns, and hands the
 * block to SearchTheBlock, which searches across lines and works out line numbers only where there
 * is a match. Filter chooses files by extension, from settings that SharedFindInFilesSettings
 * keeps for the whole program run.
 */
#include "app/online/examples_search.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gui/text/text_search.h"

namespace {

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The whole file into text; false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  text.clear();
  struct stat st {};
  std::size_t size = fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  // The spare byte lets the read that meets the end return 0 without enlarging the buffer: a
  // 100-byte file fills 100 of 101 bytes. A file longer than its reported size makes the loop grow
  // the text.
  text.resize(size + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) text.resize(text.size() * 2 + 4096);
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  text.resize(got);
  return true;
}

// Lines each ending in a line feed: a record for each holding a match,
// numbered from 1; the file's place comes with its first record.
void SearchTheBlock(const std::string& block, const TextSearch& search, const std::string& path,
                    SearchResults& results) {
  const char* bytes = block.data();
  const long size = static_cast<long>(block.size());
  long from = 0, counted = 0;
  int line = 1, place = -1;
  while (from < size) {
    const long at = search.FindInLineBlock(block, from);
    if (at < 0) return;
    const char* before = static_cast<const char*>(memrchr(bytes + counted, '\n', at - counted));
    const long start = before ? before - bytes + 1 : counted;
    for (const char* p = bytes + counted; (p = static_cast<const char*>(std::memchr(p, '\n', bytes + start - p)));
         ++p)
      ++line;
    // The result is used without a null check, so the block must end in a line feed; SearchFile
    // sees to that.
    const long end = static_cast<const char*>(std::memchr(bytes + at, '\n', size - at)) - bytes;
    if (place < 0) {
      place = static_cast<int>(results.places.size());
      results.places.push_back({FolderPart(path), NamePart(path)});
    }
    SearchRecord& r = results.records.emplace_back();
    r.place = place;
    r.line = line;
    r.column = static_cast<int>(at - start) + 1;
    SearchContext(std::string_view(bytes + start, static_cast<std::size_t>(end - start)),
                  static_cast<std::size_t>(at - start), r.context);
    counted = start;
    // Skipping the rest of the line gives one record per line, however many matches it holds.
    from = end + 1;
  }
}

}  // namespace

FindInFilesSettings& SharedFindInFilesSettings() {
  static FindInFilesSettings settings;
  return settings;
}

int ExamplesListGenerator::Filter(const std::string& name) const {
  const std::size_t dot = name.find_last_of('.');
  // A name without a dot is refused; in "a.old.TXT" only "TXT" counts.
  if (dot == std::string::npos) return 0;
  const char* extension = name.c_str() + dot + 1;
  return (settings_.zpf && strcasecmp(extension, "zpf") == 0) || (settings_.prg && strcasecmp(extension, "prg") == 0) ||
         (settings_.src && strcasecmp(extension, "src") == 0) || (settings_.txt && strcasecmp(extension, "txt") == 0);
}

bool SearchLineReader::ReadSearchLine(std::string_view& line) {
  // Terminators at the line's start: an empty line when it is the one that
  // ended the line before, else the rest of a pair.
  while (next_ < text_.size() && (text_[next_] == '\n' || text_[next_] == '\r')) {
    const char c = text_[next_++];
    if (remembered_ == 0 || c == remembered_) {
      remembered_ = c;
      line = text_.substr(next_ - 1, 0);
      return true;
    }
  }
  if (next_ >= text_.size()) return false;
  const std::size_t end = text_.find_first_of("\r\n", next_);
  if (end == std::string_view::npos) {
    line = text_.substr(next_);
    next_ = text_.size();
    return true;
  }
  line = text_.substr(next_, end - next_);
  remembered_ = text_[end];
  next_ = end + 1;
  return true;
}

int FindInFilesSearchFlags(int caseSensitive, int regularExpressions) {
  return (caseSensitive ? kSearchMatchCase : 0) | (regularExpressions ? kSearchRegExp : 0);
}

void SearchContext(std::string_view line, std::size_t p, char* context) {
  // A match at offset 100 of a 200-character line shows characters 60 to 138, with the match 40
  // in; below offset 40 the context starts with the line.
  const std::size_t from = std::min(p < kSearchContextLead ? 0 : p - kSearchContextLead, line.size());
  const std::size_t n = std::min(line.size() - from, kSearchContextLength);
  std::memcpy(context, line.data() + from, n);
  context[n] = '\0';
  // GetItemText separates its columns with a tab, so none may remain in the context.
  std::replace(context, context + n, '\t', ' ');
}

bool SearchFile(const std::string& path, const TextSearch& search, SearchResults& results) {
  // The buffers serve one file after the other.
  static thread_local std::string text, lines;
  if (!ReadWholeFile(path, text)) return false;
  const std::string* block = &text;
  if (std::memchr(text.data(), '\r', text.size())) {
    // Lines as the reader gives them, each ending in a line feed.
    lines.clear();
    SearchLineReader reader(text);
    std::string_view line;
    while (reader.ReadSearchLine(line)) lines.append(line).push_back('\n');
    block = &lines;
  } else if (!text.empty() && text.back() != '\n') {
    text.push_back('\n');
  }
  SearchTheBlock(*block, search, path, results);
  return true;
}
