#pragma once
// Heap sort and binary search with callbacks.
#include <cstddef>

// Negative when item a goes before item b.
using SortCompare = int (*)(const void* a, const void* b, void* user);

// Sorts n items of the given size in place into ascending order.
void HeapSort(void* base, std::size_t n, std::size_t size, SortCompare compare, void* user);

// Positive when the key lies after the entry.
using SearchCompare = int (*)(void* user, const void* entry, const void* key);

// Over n sorted 8-byte entries: 0 when n < 1 or the key does not lie after
// the first entry, otherwise the index of the first entry after which the
// key does not lie, but never more than n - 1.
long BinarySearch(const void* base, long n, SearchCompare compare, void* user, const void* key);
// The same over entries of the given size.
long BinarySearch(const void* base, long n, std::size_t size, SearchCompare compare, void* user, const void* key);

// Sort callbacks: -1, 0 or 1 for two doubles, and for two ints reached
// through the pointers that are the items.
int CompareDoubles(const void* a, const void* b, void* user);
int CompareIntRefs(const void* a, const void* b, void* user);
