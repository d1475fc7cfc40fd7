/*
 * Builds, stores, converts and compares the bytes of STRING and LABEL values. Joins and stores
 * pass through FittedLength, which limits the length and shares the flag cutTold so that only the
 * first cut gives a warning until ForgetToldCut clears it. New texts come from the temporary pool,
 * while Store and the label functions write into storage of the caller.
 */
#include "language/expressions/text_values.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/text_encodings.h"

namespace text {

namespace {

bool cutTold = false;

// Length of the left part of a join: up to its last non-blank character,
// plus one blank when blanks followed it.
std::size_t KeptLength(const char* left) {
  // "AB" followed by three blanks has n 5 and kept 2, so 3 bytes stay; "AB" alone keeps 2. A text
  // of blanks only keeps one blank.
  std::size_t n = std::strlen(left);
  std::size_t kept = n;
  while (kept > 0 && left[kept - 1] == ' ') --kept;
  return kept < n ? kept + 1 : kept;
}

const char* JoinParts(const char* left, const char* right) {
  if (!left) left = "";
  if (!right) right = "";
  std::string joined(left, KeptLength(left));
  joined += right;
  const std::size_t n = FittedLength(joined);
  char* out = static_cast<char*>(MemAllocTemp(n + 1, 1));
  std::memcpy(out, joined.data(), n);
  out[n] = '\0';
  return out;
}

}  // namespace

std::size_t FittedLength(std::string_view text) {
  if (text.size() <= static_cast<std::size_t>(kMaxText)) return text.size();
  if (!cutTold) {
    cutTold = true;
    ReportWarning(3253, static_cast<long>(kMaxText));
  }
  // With 254 one-byte characters and then a two-byte one, the size is 256 and 254 bytes are kept.
  return Utf8CutLength(text, kMaxText);
}

void ForgetToldCut() { cutTold = false; }

const char* Join(const char* left, const char* right) { return JoinParts(left, right); }

const char* JoinInteger(const char* left, std::int32_t right) {
  // The longest INTEGER, -2147483648, takes 11 characters and the NUL.
  char digits[16];
  FormatToBuffer(digits, sizeof digits, "%ld", right);
  return JoinParts(left, digits);
}

void Store(char* storage, const char* text) {
  if (!text) text = "";
  const std::size_t n = FittedLength(text);
  // The text may overlap the storage, as when a variable is stored into itself, so memmove is
  // needed.
  std::memmove(storage, text, n);
  storage[n] = '\0';
}

const char* CopyToTemp(const char* text) {
  if (!text) text = "";
  const std::size_t n = std::strlen(text);
  char* out = static_cast<char*>(MemAllocTemp(n + 1, 1));
  std::memcpy(out, text, n + 1);
  return out;
}

const char* LabelToString(const char label[kLabelChars]) {
  int n = 0;
  while (n < kLabelChars && label[n] != '\0') ++n;
  while (n > 0 && label[n - 1] == ' ') --n;
  // One byte more than a label, since a full label of 16 characters has no NUL of its own.
  char* out = static_cast<char*>(MemAllocTemp(kLabelChars + 1, 1));
  std::memcpy(out, label, n);
  out[n] = '\0';
  return out;
}

void StringToLabel(const char* text, char label[kLabelChars]) {
  const std::string_view whole = text ? text : "";
  const std::size_t n = Utf8CutLength(whole, kLabelChars);
  std::memcpy(label, whole.data(), n);
  std::memset(label + n, ' ', kLabelChars - n);
}

void LabelToName(char label[kLabelChars]) {
  for (int i = 0; i < kLabelChars; ++i) {
    const unsigned char c = static_cast<unsigned char>(label[i]);
    label[i] = c == '\0' ? ' ' : static_cast<char>(std::toupper(c));
  }
}

int Compare(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  for (;; ++a, ++b) {
    const signed char x = static_cast<signed char>(*a), y = static_cast<signed char>(*b);
    if (x == y) {
      if (x == 0) return 0;
      continue;
    }
    // The end of a text is tested before the order of the bytes: bytes from 128 up are negative as
    // signed characters and would otherwise sort before the end, placing an extension ahead of its
    // shorter text.
    if (x == 0 || y == 0) return x == 0 ? -1 : 1;
    return x < y ? -1 : 1;
  }
}

}  // namespace text
