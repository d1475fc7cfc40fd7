#pragma once
// Wildcard patterns: ? any one character, # one decimal digit, * any run
// (also empty); other characters match themselves without regard to case.

// 1 when the text (its first length characters; below 1: all of it)
// matches. A pattern that ends while text remains matches only when a
// space follows (a name followed by blanks). Patterns longer than 255
// characters match nothing.
int MatchWildcard(const char* pattern, const char* text, int length);
