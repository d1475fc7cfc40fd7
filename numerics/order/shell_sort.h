#pragma once
// Shell sort with gaps n/2, n/4, ..., 1 and insertion within each gap;
// goesAfter(a, b) says a belongs after b. Items that do not go after each
// other are never exchanged.
#include <cstdint>

template <class T, class After>
void ShellSort(T* items, std::int64_t n, After goesAfter) {
  for (std::int64_t gap = n / 2; gap > 0; gap /= 2) {
    for (std::int64_t i = gap; i < n; ++i) {
      T item = items[i];
      std::int64_t j = i;
      for (; j >= gap && goesAfter(items[j - gap], item); j -= gap) items[j] = items[j - gap];
      items[j] = item;
    }
  }
}
