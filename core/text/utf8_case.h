#pragma once
// Letter case of UTF-8 text, character by character and beyond ASCII
// (Zürich, ZÜRICH): what the text functions of the language give a user.
// Names and keywords keep their ASCII case rules (string_helpers.h).
// A byte that is no part of a well-formed character is kept as it is.
#include <string>
#include <string_view>

std::string Utf8UpperCopy(std::string_view text);
std::string Utf8LowerCopy(std::string_view text);
// Negative, 0 or positive as a comes before, with or after b when both
// are upper-cased character by character: code points in order, a
// malformed byte by its value.
int CompareUtf8NoCase(std::string_view a, std::string_view b);
