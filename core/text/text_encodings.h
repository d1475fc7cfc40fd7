#pragma once
// Text of other programs' files: UTF-16 and Windows-1252 (the 8-bit code
// page of Excel's and Lotus's files) to and from the UTF-8 that the
// workspace holds.
#include <cstddef>
#include <string>
#include <string_view>

// The length of the well-formed UTF-8 sequence at text[i] (1 to 4 bytes)
// and its code point; 0 when the bytes there are no such sequence.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp);
// The length of the longest prefix of at most `most` bytes that does not
// end inside a well-formed UTF-8 sequence: where a text must be cut, it is
// cut before a character, never through it.
std::size_t Utf8CutLength(std::string_view text, std::size_t most);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);
char32_t Windows1252ToCodePoint(unsigned char byte);
std::string Windows1252ToUtf8(std::string_view bytes);
// The text as valid UTF-8: well-formed sequences kept, any other byte read
// as Windows-1252, so that a file written from it never holds a broken
// character.
std::string ValidUtf8(std::string_view text);
// Characters the code page lacks become '?' (counted in `unheld` when
// given); a byte that is no part of a UTF-8 sequence is taken as already
// 8-bit and kept.
std::string Utf8ToWindows1252(std::string_view text, std::size_t* unheld = nullptr);
