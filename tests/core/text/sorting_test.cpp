// Heap sort against std::sort, and the binary search's insertion rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "core/text/sorting.h"

namespace {

// Three item types of different sizes go through one untyped heap sort, which knows them only by
// item size and a comparison function with a user pointer. The binary search takes a similar
// callback that places a key relative to an entry. Sorted results are held against std::sort or a
// key-order check, and search results against a table and a linear scan.
struct Record {
  std::int32_t key;
  std::int32_t payload[2];
};

// Plain subtraction cannot overflow here, as the keys made below lie between 0 and 999.
int CompareRecords(const void* a, const void* b, void*) {
  return static_cast<const Record*>(a)->key - static_cast<const Record*>(b)->key;
}

int CompareInts(const void* a, const void* b, void* user) {
  // The user pointer carries a call counter, which also proves that the sort hands it through.
  ++*static_cast<int*>(user);
  const int x = *static_cast<const int*>(a);
  const int y = *static_cast<const int*>(b);
  return (x > y) - (x < y);
}

TEST(HeapSort, SortsItemsOfEverySizeLikeStdSort) {
  std::mt19937 random(7);
  for (const std::size_t n : {0u, 1u, 2u, 3u, 10u, 101u, 1000u}) {
    std::vector<int> ints(n);
    std::vector<double> doubles(n);
    std::vector<Record> records(n);
    for (std::size_t i = 0; i < n; ++i) {
      ints[i] = static_cast<int>(random() % 50) - 25;  // with repeats
      doubles[i] = std::uniform_real_distribution<double>(-1e3, 1e3)(random);
      records[i] = {static_cast<std::int32_t>(random() % 1000), {static_cast<std::int32_t>(i), 0}};
    }
    std::vector<int> sortedInts = ints;
    std::vector<double> sortedDoubles = doubles;
    std::sort(sortedInts.begin(), sortedInts.end());
    std::sort(sortedDoubles.begin(), sortedDoubles.end());
    int calls = 0;
    HeapSort(ints.data(), n, sizeof(int), CompareInts, &calls);
    HeapSort(doubles.data(), n, sizeof(double), CompareDoubles, nullptr);
    HeapSort(records.data(), n, sizeof(Record), CompareRecords, nullptr);
    EXPECT_EQ(ints, sortedInts) << n;
    EXPECT_EQ(doubles, sortedDoubles) << n;
    // Only key order is checked: heap sort may reorder records with equal keys.
    EXPECT_TRUE(std::is_sorted(records.begin(), records.end(),
                               [](const Record& a, const Record& b) { return a.key < b.key; }));
    // With fewer than two items there is nothing to compare.
    if (n < 2) {
      EXPECT_EQ(calls, 0);
    }
  }
}

TEST(HeapSort, IntRefsCompareThePointedInts) {
  int values[] = {30, 10, 20};
  // The items sorted are the pointers themselves, so the comparison receives pointers to pointers
  // and the values array stays as it is.
  const int* refs[] = {&values[0], &values[1], &values[2]};
  HeapSort(refs, 3, sizeof(int*), CompareIntRefs, nullptr);
  EXPECT_EQ(refs[0], &values[1]);
  EXPECT_EQ(refs[1], &values[2]);
  EXPECT_EQ(refs[2], &values[0]);
  const double a = 1.0, b = 2.0;
  EXPECT_EQ(CompareDoubles(&a, &b, nullptr), -1);
  EXPECT_EQ(CompareDoubles(&b, &a, nullptr), 1);
  EXPECT_EQ(CompareDoubles(&a, &a, nullptr), 0);
}

// Positive when the key lies after the entry, zero when equal, negative when before.
int KeyAfterEntry(void*, const void* entry, const void* key) {
  const double e = *static_cast<const double*>(entry);
  const double k = *static_cast<const double*>(key);
  return (k > e) - (k < e);
}

TEST(BinarySearch, FirstEntryTheKeyDoesNotFollowCappedAtTheLast) {
  const double entries[] = {10, 20, 30};
  struct Case {
    double key;
    long n;
    long index;
  };
  // Key 15 follows 10 but not 20, giving index 1. Key 35 follows all three and is capped at 2, and
  // an empty table gives 0.
  const Case cases[] = {
      {5, 3, 0}, {10, 3, 0}, {15, 3, 1}, {20, 3, 1}, {25, 3, 2}, {30, 3, 2}, {35, 3, 2},
      {35, 1, 0}, {5, 0, 0}, {35, 2, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BinarySearch(entries, c.n, KeyAfterEntry, nullptr, &c.key), c.index) << c.key << " in " << c.n;

  // Against a linear scan over a longer table.
  std::vector<double> table;
  for (int i = 0; i < 100; ++i) table.push_back(i * 3.0);
  // Half steps are exact in binary, so the keys hit entries exactly, fall between them, and run
  // past both ends, 0 and 297.
  for (double key = -2; key < 305; key += 0.5) {
    long linear = 0;
    while (linear < 99 && key > table[static_cast<std::size_t>(linear)]) ++linear;
    EXPECT_EQ(BinarySearch(table.data(), 100, KeyAfterEntry, nullptr, &key), linear) << key;
  }
}

}  // namespace
