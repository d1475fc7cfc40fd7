/*
 * Builds, checks, compares and converts fixed 16-character names. Text enters through StoreName,
 * which cuts and blank-pads it, and leaves through NameToString or CopyNameZ, which add the
 * terminator that a full name lacks. The functions share no state and work on the caller's
 * storage, so output buffers need 17 bytes.
 */
#include "core/text/name16.h"

#include <cctype>
#include <charconv>
#include <cstring>


namespace {

bool IsNameEnd(char c) { return c == '\0' || c == ' '; }

// The cast matters because toupper is undefined for negative char values other than EOF.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void StoreName(Name16& name, const char* text, bool upper) {
  int i = 0;
  for (; text && text[i] != '\0' && i < kNameLength; ++i) name.text[i] = upper ? Upper(text[i]) : text[i];
  for (; i < kNameLength; ++i) name.text[i] = ' ';
}

// The decimal text of n in a buffer of 16 bytes, terminated.
void Decimal(char* digits, std::int32_t n) {
  *std::to_chars(digits, digits + 15, n).ptr = '\0';
}

}  // namespace

namespace {

// A letter or % first, then letters, digits, $ and _ (and % too when
// percentInside), then only blanks; letters upper-cased in place.
int CheckName(char* text, bool percentInside) {
  // Letters are upper-cased as the scan goes, so a rejected text may already be partly changed.
  // Length is not checked: a longer identifier passes here and is cut when stored.
  if (!text) return 0;
  char* p = text;
  *p = Upper(*p);
  if (!IsAsciiLetter(*p) && *p != '%') return 0;
  for (++p; *p != '\0' && *p != ' '; ++p) {
    *p = Upper(*p);
    const bool part = IsAsciiLetter(*p) || std::isdigit(static_cast<unsigned char>(*p)) || *p == '$' || *p == '_' ||
                      (percentInside && *p == '%');
    if (!part) return 0;
  }
  while (*p == ' ') ++p;
  // Anything after the blanks fails, so "AB C" is rejected.
  return *p == '\0' ? 1 : 0;
}

}  // namespace

int ValidateName(char* text) { return CheckName(text, false); }

int CheckIdentifierText(char* text) { return CheckName(text, true); }

void NameFromString(Name16& name, const char* text) { StoreName(name, text, true); }

void PadName(Name16& name, const char* text) { StoreName(name, text, false); }

void NameFromNumber(Name16& name, std::int32_t n) {
  char digits[16];
  // The longest value, -2147483648, takes 11 characters and fits the name uncut.
  Decimal(digits, n);
  PadName(name, digits);
}

void NameToString(char* text, const Name16& name) {
  int n = 0;
  while (n < kNameLength && name.text[n] != '\0') ++n;
  while (n > 0 && name.text[n - 1] == ' ') --n;
  // Blanks inside the name survive, since only those at its end were trimmed.
  std::memcpy(text, name.text, static_cast<std::size_t>(n));
  text[n] = '\0';
}

void CopyNameZ(char* buffer, const Name16& name) {
  int n = 0;
  while (n < kNameLength && name.text[n] != '\0') ++n;
  std::memcpy(buffer, name.text, static_cast<std::size_t>(n));
  std::memset(buffer + n, 0, static_cast<std::size_t>(kNameLength + 1 - n));
}

int NamesEqual(const char* a, const char* b) {
  for (int i = 0; i < kNameLength; ++i) {
    const bool endA = IsNameEnd(a[i]);
    const bool endB = IsNameEnd(b[i]);
    // Stopping at the first end keeps the loop from reading past a NUL, and makes "AB" equal to
    // "AB" padded with blanks.
    if (endA || endB) return endA && endB ? 1 : 0;
    if (Upper(a[i]) != Upper(b[i])) return 0;
  }
  return 1;
}

int NameMatches(const char* name, const char* pattern) {
  for (int i = 0; i < kNameLength; ++i) {
    // Tested before the ends, so "AB*" also matches "AB"; a ? needs a real character, so "AB?"
    // does not.
    if (pattern[i] == '*') return 1;
    const bool endName = IsNameEnd(name[i]);
    const bool endPattern = IsNameEnd(pattern[i]);
    if (endName || endPattern) return endName && endPattern ? 1 : 0;
    if (pattern[i] != '?' && Upper(pattern[i]) != Upper(name[i])) return 0;
  }
  return 1;
}

int CompareName16(const char* a, const char* b) {
  for (int i = 0; i < kNameLength; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    // Blanks count as ordinary bytes here, so a padded "AB" and a NUL-terminated "AB" differ,
    // unlike in NamesEqual.
    if (ca != cb) return ca - cb;
    if (ca == 0) return 0;
  }
  return 0;
}

void AppendToName(Name16& name, const char* text, int pad) {
  int n = 0;
  while (n < kNameLength && name.text[n] != '\0') ++n;
  while (n > 0 && name.text[n - 1] == ' ') --n;
  // Characters beyond the 16th are dropped silently.
  for (; text && *text != '\0' && n < kNameLength; ++text) name.text[n++] = *text;
  if (pad) {
    for (int i = 0; i < n; ++i) name.text[i] = Upper(name.text[i]);
    for (; n < kNameLength; ++n) name.text[n] = ' ';
  } else if (n < kNameLength) {
    // A name that fills all 16 characters gets no terminator.
    name.text[n] = '\0';
  }
}

// The prefix is copied before text is written, so both may be the same buffer. A long prefix
// crowds out digits: 15 characters with 12 keep only the 1.
void MakeNumberedName(char* text, const char* prefix, std::int32_t n) {
  Name16 name;
  NameFromString(name, prefix);
  char digits[16];
  Decimal(digits, n);
  AppendToName(name, digits, 1);
  NameToString(text, name);
}
