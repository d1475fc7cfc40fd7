#pragma once
// Number lists with TO ranges: 1 3 TO 6 gives 1 3 4 5 6.
#include <cstdint>
#include <vector>

// The TO of a number list. A plain -1 stays a number, so lists of lags and
// leads can hold it.
inline constexpr std::int32_t kNumberListTo = -32766;

// Fed one item at a time. Errors: 508 for a misplaced TO (first, twice,
// or at the end: see Finish), 509 (start, end) for a range that runs
// backwards.
class NumberListBuilder {
 public:
  // True when the same item has to be fed again.
  bool Add(std::int32_t item);
  // Values given so far: a value grows it on its first feed, a range on
  // each feed again.
  std::size_t Count() const { return out_.size(); }
  // Ends the list: a TO without its end is error 508.
  const std::vector<std::int32_t>& Finish();

 private:
  enum State { kAfterValue = 0, kExpectFirst = 1, kAfterTo = 2, kExpanding = 3 };
  State state_ = kExpectFirst;
  std::int32_t start_ = 0;
  std::int32_t end_ = 0;
  std::vector<std::int32_t> out_;
};

// The items with every range expanded.
std::vector<std::int32_t> ExpandNumberList(const std::int32_t* items, int count);
// How many values the expansion of a well-formed list gives, counted
// without making them, so that a range too long to use can be refused first.
std::int64_t NumberListLength(const std::int32_t* items, int count);
