#pragma once
// Strings of Excel BIFF records as UTF-8: byte strings of BIFF2-7 in
// Windows-1252, BIFF8 strings with their option byte (16-bit characters,
// or 8-bit ones that stand for U+0000-U+00FF, rich-text runs and an
// extension block after the characters), and the shared-string table of
// BIFF8 with its CONTINUE records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// n bytes of Windows-1252.
std::string BiffByteText(const unsigned char* p, std::size_t n);

// A BIFF8 string at body[pos]: a character count of `countBytes` (1 or 2)
// bytes, the option byte, then the characters; pos moves past its runs
// and extension. Characters the body cuts short are left out. False when
// the count and option byte do not fit.
bool ReadBiff8String(const unsigned char* body, std::size_t length, std::size_t& pos, int countBytes,
                     std::string& out);

// The strings of an SST record body (after its two counts) and the bodies
// of the CONTINUE records after it; at most `count` strings. False when a
// string runs past the last body.
bool ParseSharedStrings(const std::vector<std::vector<unsigned char>>& bodies, std::uint32_t count,
                        std::vector<std::string>& out);
