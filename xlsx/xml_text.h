#pragma once
// Text as it may stand in an XML part declared UTF-8: valid UTF-8 is kept,
// any other byte is read as Windows-1252 (the system's single-byte text),
// characters XML cannot carry are dropped, and the markup characters are
// escaped.
#include <string>
#include <string_view>

// True when the text can go out byte for byte: plain ASCII that XML allows
// and no markup character.
bool IsPlainXmlText(std::string_view text);

// The text in UTF-8, without the characters XML 1.0 forbids.
std::string XmlCharacters(std::string_view text);

// XmlCharacters with & < > " and carriage returns escaped.
std::string EscapeXmlText(std::string_view text);
