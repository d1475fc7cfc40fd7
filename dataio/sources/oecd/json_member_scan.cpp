/*
 * Measures JSON values by walking the bytes once, handing back pointers into the caller's buffer
 * and copying nothing. Both scans skip blanks and pass each value to SkipValue, which leaves
 * quoted text to SkipString. A skipper returns null when it finds no whole value, and the scans
 * turn that into false.
 */
#include "dataio/sources/oecd/json_member_scan.h"

namespace {

const char* SkipSpace(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
  return p;
}

// At the opening quote; the byte after the closing one, or null.
const char* SkipString(const char* p, const char* end) {
  for (++p; p < end;) {
    // A backslash takes the next byte with it, so an escaped quote does not end the string.
    if (*p == '\\') {
      if (end - p < 2) return nullptr;
      p += 2;
    } else if (*p == '"') {
      return p + 1;
    } else {
      ++p;
    }
  }
  return nullptr;
}

// At a value; the byte after it, or null.
const char* SkipValue(const char* p, const char* end) {
  if (p >= end) return nullptr;
  if (*p == '"') return SkipString(p, end);
  if (*p == '{' || *p == '[') {
    // One depth serves both bracket kinds: {"a":[1]} counts 1, 2, 1, 0 and ends after the last
    // brace. Strings are jumped whole, so brackets inside them don't count.
    long depth = 0;
    while (p < end) {
      if (*p == '"') {
        p = SkipString(p, end);
        if (!p) return nullptr;
        continue;
      }
      if (*p == '{' || *p == '[') {
        ++depth;
      } else if (*p == '}' || *p == ']') {
        if (--depth == 0) return p + 1;
      }
      ++p;
    }
    return nullptr;
  }
  const char* q = p;
  while (q < end && *q != ',' && *q != '}' && *q != ']' && *q != ' ' && *q != '\t' && *q != '\n' && *q != '\r') ++q;
  return q == p ? nullptr : q;
}

}  // namespace

bool ScanJsonObject(const char* begin, const char* end, std::vector<JsonMemberRange>& members,
                    const char** objectEnd) {
  members.clear();
  const char* p = SkipSpace(begin, end);
  if (p == end || *p != '{') return false;
  p = SkipSpace(p + 1, end);
  if (p < end && *p == '}') {
    *objectEnd = p + 1;
    return true;
  }
  for (;;) {
    JsonMemberRange m;
    p = SkipSpace(p, end);
    if (p == end || *p != '"') return false;
    m.key.begin = p;
    p = SkipString(p, end);
    if (!p) return false;
    m.key.end = p;
    p = SkipSpace(p, end);
    if (p == end || *p != ':') return false;
    p = SkipSpace(p + 1, end);
    m.value.begin = p;
    p = SkipValue(p, end);
    if (!p) return false;
    m.value.end = p;
    members.push_back(m);
    p = SkipSpace(p, end);
    if (p == end) return false;
    if (*p == '}') {
      *objectEnd = p + 1;
      return true;
    }
    // After a comma the loop demands another key, so {"a":1,} is refused; members found before a
    // refusal stay in the vector.
    if (*p != ',') return false;
    ++p;
  }
}

bool ScanJsonFirstElement(const char* begin, const char* end, JsonRange& element) {
  const char* p = SkipSpace(begin, end);
  if (p == end || *p != '[') return false;
  p = SkipSpace(p + 1, end);
  element.begin = p;
  // For [] the scan stands at the closing bracket, where SkipValue finds an empty run and gives
  // null.
  element.end = SkipValue(p, end);
  return element.end != nullptr;
}
