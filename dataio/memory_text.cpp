#include "dataio/memory_text.h"

#include "core/text/na_value.h"
#include "dataio/cell_text.h"
#include "dataio/read_records.h"

int CountLines(const char* begin, const char* end) {
  int lines = 0;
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

int ClassifyField(char* text, std::size_t length, double& value) {
  bool integer = false;
  // Plain numbers, the bulk of any data file, take the short way.
  if (length && text[0] != ' ' && ParseWholeNumber(text, length, value, integer))
    return (integer ? kReadInteger : kReadReal) | kReadFromText;
  const int kind = ClassifyCellText(text, length);
  const int base = kind & 0xFF;
  value = base == kReadMissing ? NAValue : (base == kReadInteger || base == kReadReal) ? ScanCellNumber(text, length) : 0;
  return kind;
}

const char* WholeLinesEnd(const char* begin, const char* end, bool atEnd) {
  if (atEnd) return end;
  const char* cut = end;
  if (cut > begin && cut[-1] == '\r') --cut;
  while (cut > begin && cut[-1] != '\n' && cut[-1] != '\r') --cut;
  return cut;
}
