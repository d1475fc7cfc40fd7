// Name, word and field readers of the character sources.
#include <cstring>

#include "core/text/char_source.h"
#include "core/text/char_source_classes.h"

namespace {

char tokenBuffer[256];

constexpr int kKeep = SourceFlagScope::kKeep;

void BlankName(char* buffer) {
  std::memset(buffer, ' ', TextSource::kNameLength);
  buffer[TextSource::kNameLength] = '\0';
}

// Keeps the first 16 characters of a name or word; counts all of them.
void KeepNameChar(char* buffer, int& count, int c) {
  if (count < TextSource::kNameLength) buffer[count] = static_cast<char>(charclass::Upper(c));
  ++count;
}

void EndName(char* buffer, int count) {
  buffer[count < TextSource::kNameLength ? count : TextSource::kNameLength] = '\0';
}

}  // namespace

const char* DelimitedToken() { return tokenBuffer; }

int TextSource::ReadName(char* buffer) {
  BlankName(buffer);
  int count = 0;
  int c;
  for (;;) {
    c = GetChar();
    const bool nameChar =
        charclass::IsLetterOrDigit(c) || c == '%' || (count > 0 && (c == '$' || c == '_'));
    if (!nameChar) break;
    KeepNameChar(buffer, count, c);
  }
  UngetChar(c);
  EndName(buffer, count);
  return count > 0;
}

int TextSource::ReadWord(char* buffer) {
  SourceFlagScope flags(*this, kKeep, 0);
  BlankName(buffer);
  int count = 0;
  int c;
  for (;;) {
    c = GetChar();
    if (c < 0 || charclass::IsStatementSeparator(c) || c == kNoBreakSpace) break;
    KeepNameChar(buffer, count, c);
  }
  UngetChar(c);
  EndName(buffer, count);
  return count > 0;
}

void TextSource::PeekWord(int n, char* buffer) {
  SourceFlagScope flags(*this, 1, 0);
  int count = 0;
  while (count < n) {
    const int c = GetChar();
    if (!charclass::IsLetterOrDigit(c)) {
      UngetChar(c);
      break;
    }
    buffer[count++] = static_cast<char>(c);
  }
  buffer[count] = '\0';
  UngetString(std::string_view(buffer, static_cast<std::size_t>(count)));
}

void TextSource::ReadWordPrefix(char* buffer) {
  PeekWord(3, buffer);
  SourceFlagScope flags(*this, 1, 1);
  int c;
  do c = GetChar();
  while (charclass::IsLetterOrDigit(c));
  UngetChar(c);
}

int TextSource::ReadRestOfLine(char* buffer, int n) {
  SourceFlagScope flags(*this, 0, 0);
  std::memset(buffer, ' ', static_cast<std::size_t>(n));
  int count = 0;
  for (;;) {
    const int c = GetChar();
    if (c == 0) {
      buffer[count] = '\0';
      return 1;
    }
    if (c == '\n' || c < 0) {
      UngetChar(c);
      buffer[count] = '\0';
      return 0;
    }
    if (count < n) buffer[count++] = static_cast<char>(c);
  }
}

int TextSource::ReadDelimitedToken() {
  int count = 0;
  for (;;) {
    const int c = GetChar();
    if (c == '\t' || c == '\n' || c == ' ' || c == ',' || c == kEndOfInput) break;
    if (c == kStartMarker) continue;
    if (count < static_cast<int>(sizeof tokenBuffer) - 1)
      tokenBuffer[count++] = static_cast<char>(c == kSourceEnd ? 0xFD : c);
  }
  tokenBuffer[count] = '\0';
  return 1;
}
