#pragma once
// The LIST table: the INTEGER index variable and the values that one
// CARDS statement turns into one card each.
#include <cstdint>
#include <vector>

struct CardList {
  std::int32_t* index = nullptr;  // none: no LIST is active
  std::vector<std::int32_t> values;
};

CardList& ActiveCardList();
// No LIST active (at every reset of the language state).
void ClearCardList();
