#pragma once
// Fixed 16-character names carried by series, units, symbols and reports:
// upper case, blank-padded, not NUL-terminated. In comparisons a blank or
// a NUL ends a name.
#include <cstdint>

inline constexpr int kNameLength = 16;

struct Name16 {
  char text[kNameLength];
};

// 1 when text is a valid name (a letter or % first, then letters, digits,
// $ and _, then only blanks); upper-cases its letters in place as it goes.
// A null text is invalid.
int ValidateName(char* text);

// 1 when the text is one identifier (letter or % first, then letters,
// digits, $, % and _), blanks only after it; letters upper-cased in place.
int CheckIdentifierText(char* text);

// Stores text (null: empty) upper-cased and blank-padded, cut at 16.
void NameFromString(Name16& name, const char* text);
// The same without changing case.
void PadName(Name16& name, const char* text);
// The decimal text of n, blank-padded.
void NameFromNumber(Name16& name, std::int32_t n);
// Copies the name up to a NUL into text (17 bytes) without trailing blanks.
void NameToString(char* text, const Name16& name);
// Copies the 16 characters up to the first NUL into a 17-byte buffer,
// NUL-filled; blanks are kept.
void CopyNameZ(char* buffer, const Name16& name);

// The comparisons take 16-character names or NUL-terminated strings and
// read at most 16 characters.
// 1 when equal without regard to case.
int NamesEqual(const char* a, const char* b);
// 1 when the name matches: ? any character, * ends with a match, others
// compared without regard to case.
int NameMatches(const char* name, const char* pattern);
// Byte comparison with case up to a NUL or 16 characters: the difference
// of the first unequal bytes, else 0.
int CompareName16(const char* a, const char* b);

// Appends text after the last non-blank character (16 characters in all);
// with pad the result is upper-cased and blank-padded.
void AppendToName(Name16& name, const char* text, int pad);
// The prefix with the decimal n appended, as a string (17 bytes): X, 12
// gives X12.
void MakeNumberedName(char* text, const char* prefix, std::int32_t n);
