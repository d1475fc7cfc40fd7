#pragma once
// The words programs write for an instruction's options (ROBUST for the
// token ROB), as read from the names its declaration gives them.
#include <cstdint>
#include <string>
#include <vector>

// The option words of the row whose `count` options start at word
// `firstOption` of the descriptor stream, in the order of its options;
// empty when no row has them.
std::vector<std::string> OptionWordsAt(std::int32_t firstOption, int count);
