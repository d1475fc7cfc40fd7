#pragma once
// Text of binary spreadsheet files: UTF-16 and Windows-1252 (the 8-bit
// code page of Excel's and Lotus's files) to and from the UTF-8 that the
// workspace holds.
#include <string>
#include <string_view>

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);
char32_t Windows1252ToCodePoint(unsigned char byte);
std::string Windows1252ToUtf8(std::string_view bytes);
// Characters the code page lacks become '?'; a byte that is no part of a
// UTF-8 sequence is taken as already 8-bit and kept.
std::string Utf8ToWindows1252(std::string_view text);
