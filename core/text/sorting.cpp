/*
 * Sorts and searches untyped arrays by computing byte addresses from an item size and leaving the
 * order to callbacks. HeapSort builds a heap with SiftDown and then moves its top to the end, one
 * item at a time; BinarySearch expects entries already in the order its own callback assumes. The
 * two callback types take their arguments in different orders.
 */
#include "core/text/sorting.h"

#include <utility>

namespace {

constexpr std::size_t kEntryBytes = 8;

unsigned char* Item(void* base, std::size_t i, std::size_t size) {
  return static_cast<unsigned char*>(base) + i * size;
}

// Items move byte by byte, so they must be of a kind that survives a raw copy.
void SwapItems(unsigned char* a, unsigned char* b, std::size_t size) {
  for (std::size_t k = 0; k < size; ++k) std::swap(a[k], b[k]);
}

// Moves the item at root down toward its larger child while it is smaller.
void SiftDown(void* base, std::size_t root, std::size_t n, std::size_t size, SortCompare compare, void* user) {
  for (;;) {
    std::size_t child = 2 * root + 1;
    if (child >= n) return;
    if (child + 1 < n && compare(Item(base, child, size), Item(base, child + 1, size), user) < 0) ++child;
    if (compare(Item(base, root, size), Item(base, child, size), user) >= 0) return;
    SwapItems(Item(base, root, size), Item(base, child, size), size);
    root = child;
  }
}

template <class T>
int Sign(T a, T b) {
  // Comparing instead of subtracting avoids integer overflow; a NaN counts as equal to everything.
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

void HeapSort(void* base, std::size_t n, std::size_t size, SortCompare compare, void* user) {
  if (n < 2) return;
  for (std::size_t i = n / 2; i-- > 0;) SiftDown(base, i, n, size, compare, user);
  // Items after last are in their final place; equal items may end up in a different relative
  // order.
  for (std::size_t last = n - 1; last > 0; --last) {
    SwapItems(Item(base, 0, size), Item(base, last, size), size);
    SiftDown(base, 0, last, size, compare, user);
  }
}

long BinarySearch(const void* base, long n, SearchCompare compare, void* user, const void* key) {
  return BinarySearch(base, n, kEntryBytes, compare, user, key);
}

long BinarySearch(const void* base, long n, std::size_t size, SearchCompare compare, void* user, const void* key) {
  const auto* entries = static_cast<const unsigned char*>(base);
  const auto entry = [&](long i) { return entries + static_cast<std::size_t>(i) * size; };
  if (n < 1 || compare(user, entry(0), key) <= 0) return 0;
  // Invariant: the key lies after entry lo; it does not lie after entry hi
  // (hi = n stands for "after every entry").
  long lo = 0;
  long hi = n;
  while (hi - lo > 1) {
    const long mid = lo + (hi - lo) / 2;
    if (compare(user, entry(mid), key) > 0) lo = mid;
    else hi = mid;
  }
  // With entries 10, 20, 30, key 25 gives 2 and so does key 35, so the index alone does not prove
  // a match.
  return hi < n ? hi : n - 1;
}

int CompareDoubles(const void* a, const void* b, void*) {
  return Sign(*static_cast<const double*>(a), *static_cast<const double*>(b));
}

int CompareIntRefs(const void* a, const void* b, void*) {
  return Sign(**static_cast<const int* const*>(a), **static_cast<const int* const*>(b));
}
