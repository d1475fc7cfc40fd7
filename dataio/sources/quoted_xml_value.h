#pragma once
// Decoding of one XML attribute value as the web-service replies write it.

// Copies the value that starts at `source` into `destination` (size bytes:
// at most size - 1 characters and a NUL). A first double or single quote
// is the value's closing quote too; without one the value runs to the end
// of the text. Each entity (&name; with its semicolon before the closing
// quote) is one character: quot, amp, apos, lt and gt their own, any other
// name a blank. An ampersand without such a semicolon is copied as it is.
void CopyQuotedXmlValue(char* destination, const char* source, int size);
