/*
 * Checks the text typed into dialog fields and turns it into numbers, names or the missing value.
 * Each function scans the text once and answers with a code, leaving alerts to the caller.
 */
#include "gui/framework/dialog_field_rules.h"

#include <cctype>
#include <charconv>
#include <cstring>

#include "core/text/na_value.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The states of a number's text, left to right.
enum NumberState { kStart, kAfterSign, kInDigits, kAfterPoint, kTrailingBlanks };

}  // namespace

// Blanks may surround the number but not split it: " -3.5 " reads as -3.5, while "1 2" and "- 5"
// are ill-formed. "5." and ".5" both pass.
int ParseBoundedNumber(const char* text, double* out, bool required, double min, double max) {
  if (!text) text = "";
  const std::size_t length = std::strlen(text);
  if (length > kNumberFieldLength) return kNumberIllFormed;
  NumberState state = kStart;
  bool digits = false;
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (c == '+' || c == '-') {
      if (state != kStart) return kNumberIllFormed;
      state = kAfterSign;
    } else if (IsDigit(c)) {
      if (state == kTrailingBlanks) return kNumberIllFormed;
      if (state == kStart || state == kAfterSign) state = kInDigits;
      digits = true;
    } else if (c == ' ') {
      if (state == kAfterSign) return kNumberIllFormed;
      if (state == kInDigits || state == kAfterPoint) state = kTrailingBlanks;
    } else if (c == '.') {
      if (state != kStart && state != kAfterSign && state != kInDigits) return kNumberIllFormed;
      state = kAfterPoint;
    } else {
      return kNumberIllFormed;
    }
  }
  if (state == kStart) {  // blanks only
    // A required field that is empty gives the same code but leaves *out alone.
    if (!required) *out = 0;
    return kNumberEmpty;
  }
  // A lone sign or point holds no number.
  if (!digits) return kNumberIllFormed;
  // Locale-free: the program's locale may write numbers with a comma.
  const char* first = text;
  while (*first == ' ') ++first;
  // std::from_chars accepts a minus sign but no plus.
  if (*first == '+') ++first;
  double value = 0;
  std::from_chars(first, text + length, value);
  *out = value;
  // The value is stored already, so the caller has it for both bound errors. A bound equal to
  // kNoNumberBound is not checked.
  if (min != kNoNumberBound && value < min) return kNumberTooSmall;
  if (max != kNoNumberBound && value > max) return kNumberTooLarge;
  return kNumberRead;
}

// Looks at no more than length characters, leading blanks included, so out needs length + 1 bytes.
// " ab1 " gives "AB1", "A B" is refused for its blank and "1A" for its start. Null or blank text
// gives an empty name and kNameRead; out is terminated only with that code.
int CheckNameText(const char* text, char* out, int length) {
  enum { kBefore, kInName, kAfterName } phase = kBefore;
  int n = 0;
  for (int i = 0; i < length && text && text[i]; ++i) {
    const char c = text[i];
    if (c == ' ') {
      if (phase == kInName) phase = kAfterName;
      continue;
    }
    if (phase == kAfterName) return kNameBlankWithin;
    if (phase == kBefore) {
      if (!IsLetter(c) && c != '%') return IsDigit(c) || c == '$' || c == '_' ? kNameStartNotLetter
                                                                              : kNameIllegalCharacter;
      phase = kInName;
    } else if (!IsLetter(c) && !IsDigit(c) && c != '$' && c != '_') {
      return kNameIllegalCharacter;  // % only starts a name
    }
    out[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  out[n] = '\0';
  return kNameRead;
}

// Any digit rules the text out, and otherwise one point or N is enough: "." and "N/A" are taken,
// "1.5" and an empty text are not. *out changes only when the answer is 1.
int ParseMissingValueText(const char* text, double* out) {
  if (!text) return 0;
  bool mark = false;
  for (const char* p = text; *p; ++p) {
    if (IsDigit(*p)) return 0;
    if (*p == '.' || *p == 'N' || *p == 'n') mark = true;
  }
  if (!mark) return 0;
  *out = NAValue;
  return 1;
}
