#pragma once
// String helpers over NUL-terminated strings; a null source counts as an
// empty string. Results of unbounded length come back as std::string.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Tab, space, 0xA0 and 0xFE: what trimming removes (a byte 0xA0 or 0xFE
// only where it is no part of a UTF-8 character; the UTF-8 no-break space
// C2 A0 too).
bool IsBlankChar(char c);

std::size_t StringLength(const char* s);
// Copies at most n characters and always terminates (dst holds n + 1).
void CopyAtMost(char* dst, std::size_t n, const char* src);
void CopyBytes(void* dst, const void* src, std::size_t n);
// Byte comparisons: the difference of the first unequal bytes.
int CompareStrings(const char* a, const char* b);
int CompareNoCase(const char* a, const char* b);
// A hash of the text that agrees with CompareNoCase: texts it finds equal
// hash alike.
std::uint32_t HashNoCase(const char* s);
std::string UpperCaseCopy(const char* src);
std::string LowerCaseCopy(const char* src);
// 1 when null or only spaces.
int IsBlankString(const char* s);
// The first n characters (0: all) without leading and trailing blanks, or
// without trailing ones only.
std::string TrimBoth(const char* src, std::size_t n);
std::string TrimRight(const char* src, std::size_t n);
// In place: drops one opening quote (" ' or ^), then leading blanks, then
// trailing spaces and quote characters.
void StripQuotes(char* s);
// The first occurrence of part in s, or null.
const char* FindSubstring(const char* s, const char* part, bool ignoreCase);
// src with every occurrence of part (found without regard to case)
// replaced.
std::string ReplaceSubstrings(const char* src, const char* part, const char* replacement);

struct CharReplacement {
  char character;    // 0 ends a table
  const char* with;
};
// src with each character found in the table replaced by its string.
std::string ReplaceChars(const char* src, const CharReplacement* table);
// src with `escape` put before every character that set holds; UTF-8
// characters are taken whole.
std::string EscapeChars(const char* src, const char* set, std::string_view escape);
// n copies of src, built no further than limit characters.
std::string RepeatString(const char* src, int n, std::size_t limit = std::string::npos);
// A start below 0 counts from the end (then raised to 0); a length below 0
// or past the end takes the rest; a start at or past the end gives "".
// Start and length count bytes; a UTF-8 character that does not lie whole
// within them is left out, never split.
std::string SubstringCopy(const char* src, int start, int length);
// Appends tail after the last non-blank of s, keeping one space when s
// ended in one; 255 characters in all.
void AppendAfterTrim(std::string& s, const char* tail);
// A caption prepared for up to three lines; returns the number of lines.
int BreakIntoLines(const char* src, std::string& dst, int step);
