#pragma once
// Titles of a table's columns or rows from a VECTOR[STRING] option (HLA=,
// VLA=), as MED's windows and DBO's matrix tables take them.
#include <cstdint>
#include <string>
#include <vector>

// The first n labels of the option's vector, each cut to 39 characters
// and stripped of trailing blanks. Empty (numbers shown) without the
// option or, after warning 605, when the vector holds fewer than n; error
// 601 for a vector that has no data.
std::vector<std::string> CopyTableLabels(int option, std::int32_t n);
