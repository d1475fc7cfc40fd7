#include "language/expressions/text_values.h"

#include <cctype>
#include <cstring>

#include "core/memory/ememory.h"
#include "core/text/format.h"

namespace text {

namespace {

// Length of the left part of a join: up to its last non-blank character,
// plus one blank when blanks followed it.
std::size_t KeptLength(const char* left) {
  std::size_t n = std::strlen(left);
  std::size_t kept = n;
  while (kept > 0 && left[kept - 1] == ' ') --kept;
  return kept < n ? kept + 1 : kept;
}

const char* JoinParts(const char* left, const char* right) {
  if (!left) left = "";
  if (!right) right = "";
  std::size_t l = KeptLength(left);
  if (l > kMaxText) l = kMaxText;
  std::size_t r = std::strlen(right);
  if (l + r > kMaxText) r = kMaxText - l;
  char* out = static_cast<char*>(MemAllocTemp(l + r + 1, 1));
  std::memcpy(out, left, l);
  std::memcpy(out + l, right, r);
  out[l + r] = '\0';
  return out;
}

}  // namespace

const char* Join(const char* left, const char* right) { return JoinParts(left, right); }

const char* JoinInteger(const char* left, std::int32_t right) {
  char digits[16];
  FormatToBuffer(digits, sizeof digits, "%ld", right);
  return JoinParts(left, digits);
}

void Store(char* storage, const char* text) {
  if (!text) text = "";
  std::size_t n = std::strlen(text);
  if (n > kMaxText) n = kMaxText;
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
  char* out = static_cast<char*>(MemAllocTemp(kLabelChars + 1, 1));
  std::memcpy(out, label, n);
  out[n] = '\0';
  return out;
}

void StringToLabel(const char* text, char label[kLabelChars]) {
  int n = 0;
  if (text)
    for (; n < kLabelChars && text[n] != '\0'; ++n) label[n] = text[n];
  for (; n < kLabelChars; ++n) label[n] = ' ';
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
    if (x == 0 || y == 0) return x == 0 ? -1 : 1;
    return x < y ? -1 : 1;
  }
}

}  // namespace text
