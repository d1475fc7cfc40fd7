#pragma once
// Wildcard patterns over whole UTF-8 characters: ? any one character, #
// one decimal digit, * any run (also empty); other characters match
// themselves without regard to case (Utf8CaseKeys).

// 1 when the text (the whole characters in its first length bytes; below
// 1: all of it) matches. A pattern that ends while text remains matches
// only when a space follows (a name followed by blanks). Patterns longer
// than 255 bytes match nothing.
int MatchWildcard(const char* pattern, const char* text, int length);
