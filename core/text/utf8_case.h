#pragma once
// Letter case of UTF-8 text, character by character and beyond ASCII
// (Zürich, ZÜRICH): what the text functions of the language give a user.
// Names and keywords keep their ASCII case rules (string_helpers.h).
// A byte that is no part of a well-formed character is kept as it is.
#include <string>
#include <string_view>
#include <vector>

std::string Utf8UpperCopy(std::string_view text);
std::string Utf8LowerCopy(std::string_view text);

// The characters of a text as keys that are equal when the characters are
// equal but for case: each character upper-cased through its lower case's
// upper case, so that the Kelvin sign is K, final sigma is Σ and capital
// sharp s is ß. A malformed byte's key lies beyond every character's.
// With offsets, each key's byte offset in the text is appended there.
std::vector<char32_t> Utf8CaseKeys(std::string_view text, std::vector<std::size_t>* offsets = nullptr);
// Negative, 0 or positive as a comes before, with or after b when their
// case keys are compared in order.
int CompareUtf8NoCase(std::string_view a, std::string_view b);
// The 1-based byte position of the first occurrence of part in text, as
// whole characters with case ignored as above; 1 for an empty part, 0
// when it is absent.
int FindUtf8NoCase(std::string_view text, std::string_view part);
