#pragma once
// Number lists with TO ranges: 1 3 TO 6 gives 1 3 4 5 6.
#include <cstdint>
#include <vector>

// The TO of a number list. A plain -1 stays a number, so lists of lags and
// leads can hold it.
inline constexpr std::int32_t kNumberListTo = -32766;

// Consecutive values of a list: one value given, or the values a range
// a TO b adds after its start a (a + 1 to b).
struct NumberRun {
  std::int32_t first;
  std::int32_t last;
  bool range;
};

// The list as runs, a range never expanded: 1 3 TO 6 gives [1] [3] [4..6],
// and 2 TO 2 gives [2] alone. Fed one item at a time. Errors: 508 for a
// misplaced TO (first, twice, right after a range, or at the end: see
// Finish), 509 (start, end) for a range that runs backwards.
class NumberRunBuilder {
 public:
  // An item of a list read as numbers: kNumberListTo is TO.
  void Add(std::int32_t item);
  // A list whose TOs are told apart from its values (DOFOR's INTEGER
  // values) takes any number as a value, -32766 included.
  void AddValue(std::int32_t value);
  void AddTo();
  const std::vector<NumberRun>& Runs() const { return runs_; }
  // Ends the list: a TO without its end is error 508.
  const std::vector<NumberRun>& Finish();

 private:
  enum State { kAfterValue, kExpectFirst, kAfterTo };
  State state_ = kExpectFirst;
  std::int32_t start_ = 0;
  std::vector<NumberRun> runs_;
};

// The same rules with every value made, fed one item at a time.
class NumberListBuilder {
 public:
  // True when the same item has to be fed again: the end of a range is fed
  // once more for each value of the range, and once to leave it.
  bool Add(std::int32_t item);
  // Values given so far: a value grows it on its first feed, a range on
  // each feed again.
  std::size_t Count() const { return out_.size(); }
  const std::vector<std::int32_t>& Finish();

 private:
  NumberRunBuilder runs_;
  bool expanding_ = false;
  std::int64_t next_ = 0;
  std::int64_t end_ = 0;
  std::vector<std::int32_t> out_;
};

// The items with every range expanded.
std::vector<std::int32_t> ExpandNumberList(const std::int32_t* items, int count);
// How many values the expansion of a well-formed list gives, counted
// without making them, so that a range too long to use can be refused first.
std::int64_t NumberListLength(const std::int32_t* items, int count);
