#pragma once
// How alike two strings are, for suggesting near names.

// A score between 0 and 1: 1 for equal strings (and for two empty ones),
// 0 when exactly one is empty; otherwise ((g - f) / g) ^ (0.15 g) with f
// half the deletions and insertions that turn a into b (Myers' difference
// algorithm with its cost cut-off) and g half the total length.
double StringSimilarity(const char* a, const char* b);
