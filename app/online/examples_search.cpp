#include "app/online/examples_search.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "gui/text/text_search.h"

namespace {

// Lines are searched in blocks of about this many bytes.
constexpr std::size_t kSearchBlockBytes = 1 << 16;

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Lines gathered for the engine, each ending in a line feed, with their
// starts and numbers.
struct SearchBlock {
  std::string bytes;
  std::vector<std::size_t> starts;
  int firstLine = 1;
};

void SearchTheBlock(const SearchBlock& block, const TextSearch& search, const std::string& folder,
                    const std::string& file, std::vector<SearchRecord>& records) {
  long from = 0;
  const long size = static_cast<long>(block.bytes.size());
  while (from < size) {
    const long at = search.FindInLineBlock(block.bytes, from);
    if (at < 0) return;
    const auto after = std::upper_bound(block.starts.begin(), block.starts.end(), static_cast<std::size_t>(at));
    const std::size_t index = static_cast<std::size_t>(after - block.starts.begin()) - 1;
    const std::size_t start = block.starts[index];
    const std::size_t end = block.bytes.find('\n', start);
    const std::string_view line(block.bytes.data() + start, end - start);
    const std::size_t p = static_cast<std::size_t>(at) - start;
    records.push_back({folder, file, SearchContext(line, p), block.firstLine + static_cast<int>(index),
                       static_cast<int>(p) + 1});
    from = static_cast<long>(end) + 1;
  }
}

}  // namespace

FindInFilesSettings& SharedFindInFilesSettings() {
  static FindInFilesSettings settings;
  return settings;
}

int ExamplesListGenerator::Filter(const std::string& name) const {
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return 0;
  const char* extension = name.c_str() + dot + 1;
  return (settings_.zpf && strcasecmp(extension, "zpf") == 0) || (settings_.prg && strcasecmp(extension, "prg") == 0) ||
         (settings_.src && strcasecmp(extension, "src") == 0) || (settings_.txt && strcasecmp(extension, "txt") == 0);
}

bool SearchLineReader::Refill() {
  if (atEnd_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // A line longer than the buffer grows it.
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
  if (got == 0) atEnd_ = true;
  end_ += got;
  return got > 0;
}

bool SearchLineReader::ReadSearchLine(std::string_view& line) {
  for (;;) {
    // Terminators at the line's start: an empty line when it is the one
    // that ended the line before, else the rest of a pair.
    while (begin_ < end_) {
      const char c = buffer_[begin_];
      if (c != '\n' && c != '\r') break;
      ++begin_;
      if (remembered_ == 0 || c == remembered_) {
        remembered_ = c;
        line = std::string_view(buffer_.data() + begin_ - 1, 0);
        return true;
      }
    }
    const char* start = buffer_.data() + begin_;
    const std::size_t n = end_ - begin_;
    const char* lineFeed = static_cast<const char*>(std::memchr(start, '\n', n));
    const char* carriage = static_cast<const char*>(std::memchr(start, '\r', lineFeed ? lineFeed - start : n));
    const char* terminator = carriage ? carriage : lineFeed;
    if (terminator) {
      line = std::string_view(start, terminator - start);
      remembered_ = *terminator;
      begin_ += line.size() + 1;
      return true;
    }
    if (!Refill()) {
      if (begin_ == end_) return false;
      line = std::string_view(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      return true;
    }
  }
}

int FindInFilesSearchFlags(int caseSensitive, int regularExpressions) {
  return (caseSensitive ? kSearchMatchCase : 0) | (regularExpressions ? kSearchRegExp : 0);
}

std::string SearchContext(std::string_view line, std::size_t p) {
  const std::size_t from = p < kSearchContextLead ? 0 : p - kSearchContextLead;
  std::string context(line.substr(std::min(from, line.size()), kSearchContextLength));
  std::replace(context.begin(), context.end(), '\t', ' ');
  return context;
}

bool SearchFile(const std::string& path, const TextSearch& search, std::vector<SearchRecord>& records) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  const std::string folder = FolderPart(path), name = NamePart(path);
  SearchLineReader reader(file);
  SearchBlock block;
  int lineNumber = 0;
  std::string_view line;
  while (reader.ReadSearchLine(line)) {
    ++lineNumber;
    if (block.starts.empty()) block.firstLine = lineNumber;
    block.starts.push_back(block.bytes.size());
    block.bytes.append(line);
    block.bytes.push_back('\n');
    if (block.bytes.size() >= kSearchBlockBytes) {
      SearchTheBlock(block, search, folder, name, records);
      block.bytes.clear();
      block.starts.clear();
    }
  }
  if (!block.starts.empty()) SearchTheBlock(block, search, folder, name, records);
  std::fclose(file);
  return true;
}
