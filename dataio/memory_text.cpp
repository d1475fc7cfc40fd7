#include "dataio/memory_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/io/unit_device.h"
#include "core/memory/system_cpus.h"
#include "core/text/na_value.h"
#include "dataio/cell_text.h"
#include "dataio/read_records.h"

int CountLines(const char* begin, const char* end) {
  int lines = 0;
  if (begin < end && !std::memchr(begin, '\r', static_cast<std::size_t>(end - begin))) {
    // Line feeds alone end the lines: counted the fast way.
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))));
         ++p)
      ++lines;
    return end[-1] != '\n' ? lines + 1 : lines;
  }
  for (const char* p = begin; p < end; ++p) {
    if (*p == '\n') {
      ++lines;
    } else if (*p == '\r') {
      ++lines;
      if (p + 1 < end && p[1] == '\n') ++p;
    }
  }
  if (end > begin && end[-1] != '\n' && end[-1] != '\r') ++lines;
  return lines;
}

const char* AfterLine(const char* p, const char* end) {
  while (p < end && *p != '\n' && *p != '\r') ++p;
  if (p < end && *p == '\r') return p + 1 < end && p[1] == '\n' ? p + 2 : p + 1;
  return p < end ? p + 1 : end;
}

bool SemicolonSeparated(const char* begin, const char* end, bool& decimalComma) {
  const char* second = AfterLine(begin, end);
  long semicolons = 0, others = 0;
  bool quoted = false;
  for (const char* p = begin; p < second; ++p) {
    if (*p == '"') quoted = !quoted;
    else if (!quoted && *p == ';') ++semicolons;
    else if (!quoted && (*p == ',' || *p == '\t')) ++others;
  }
  decimalComma = false;
  const char* third = AfterLine(second, end);
  for (const char* p = second + 1; p + 1 < third && !decimalComma; ++p)
    decimalComma = *p == ',' && p[-1] >= '0' && p[-1] <= '9' && p[1] >= '0' && p[1] <= '9';
  return semicolons > 0 && others == 0;
}

int ClassifyField(char* text, std::size_t length, double& value, std::size_t room) {
  bool integer = false;
  int kind;
  // Plain numbers, the bulk of any data file, take the short way.
  if (length && text[0] != ' ' && ParseWholeNumber(text, length, value, integer)) {
    kind = (integer ? kReadInteger : kReadReal) | kReadFromText;
  } else {
    kind = ClassifyCellText(text, length, room);
    const int base = kind & 0xFF;
    value = base == kReadMissing ? NAValue : (base == kReadInteger || base == kReadReal) ? ScanCellNumber(text, length) : 0;
  }
  // A number too large for a double (1e400) would read as an infinity, which
  // passes for NA unnoticed: it is kept as text that holds no number, so the
  // read reports it as it does "inf".
  const int base = kind & 0xFF;
  if ((base == kReadInteger || base == kReadReal) && !std::isfinite(value)) {
    value = 0;
    return kReadLabel;
  }
  return kind;
}

int ClassifyFieldText(std::string& field, double& value) {
  const std::size_t length = field.size();
  if (length == 0 || (field[0] != '"' && field[0] != '\'' && field[0] != '^'))
    return ClassifyField(field.data(), length, value, length + 1);
  // A quoted text is normalised in place: room for the closing quote of
  // an unclosed one, and its NUL.
  field.append(2, '\0');
  const int kind = ClassifyField(field.data(), length, value, field.size());
  field.resize(std::strlen(field.c_str()));
  return kind;
}

const char* WholeLinesEnd(const char* begin, const char* end, bool atEnd, std::size_t held) {
  if (atEnd) return end;
  const char* floor = begin + (held > 0 ? held - 1 : 0);
  const char* cut = end;
  if (cut > begin && cut[-1] == '\r') --cut;
  while (cut > floor && cut[-1] != '\n' && cut[-1] != '\r') --cut;
  return cut == floor ? begin : cut;
}

unsigned LoaderThreads() {
  // A process held to some cores (taskset, a container's share) gains
  // nothing from threads beyond them.
  return std::min(8u, static_cast<unsigned>(UsableCpus()));
}

std::vector<const char*> LinePieces(const char* begin, const char* cut, std::size_t least) {
  std::vector<const char*> starts{begin};
  const std::size_t piece = std::max<std::size_t>(least, static_cast<std::size_t>(cut - begin) / LoaderThreads() + 1);
  while (static_cast<std::size_t>(cut - starts.back()) > piece) {
    const char* next = AfterLine(starts.back() + piece, cut);
    if (next >= cut) break;
    starts.push_back(next);
  }
  starts.push_back(cut);
  return starts;
}

std::size_t ReadTextBlock(UNITDEVICE& device, std::vector<char>& buffer, std::size_t held,
                          std::size_t blockBytes, bool& first, bool& atEnd, long& markBytes) {
  markBytes = 0;
  // A small file needs no full-sized block: zeroing one costs more than
  // reading the file. A block that takes what is left is the last one;
  // it asks for those bytes only, as a memory device answers whole
  // requests or nothing.
  const long total = device.Size();
  const long at = device.Tell();
  bool last = false;
  if (total > 0 && at >= 0 && at <= total && static_cast<std::size_t>(total - at) <= blockBytes) {
    blockBytes = static_cast<std::size_t>(total - at);
    last = true;
  }
  if (buffer.size() < held + blockBytes) {
    // Room for the part of a line carried over from block to block, so the
    // buffer is not moved to a new place each time that part grows it.
    // A line longer than a block doubles the room, so that it is not
    // copied again for every block it spans.
    if (buffer.capacity() < held + blockBytes)
      buffer.reserve(std::max(held + blockBytes + blockBytes / 8, 2 * buffer.capacity()));
    buffer.resize(held + blockBytes);
  }
  const std::size_t got = blockBytes > 0 ? device.Read(buffer.data() + held, 1, blockBytes) : 0;
  atEnd = last || got < blockBytes;
  std::size_t size = held + got;
  if (first) {
    first = false;
    if (size >= 3 && std::memcmp(buffer.data(), "\xEF\xBB\xBF", 3) == 0) {
      std::memmove(buffer.data(), buffer.data() + 3, size - 3);
      size -= 3;
      markBytes = 3;
    }
  }
  return size;
}
