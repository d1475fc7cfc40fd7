#include "language/values/list_numbers.h"

#include <algorithm>

#include "core/messages/errors.h"

void NumberRunBuilder::Add(std::int32_t item) {
  if (item == kNumberListTo) AddTo();
  else AddValue(item);
}

void NumberRunBuilder::AddTo() {
  // First, twice, or right after a range.
  if (state_ != kAfterValue) RaiseError(508);
  state_ = kAfterTo;
}

void NumberRunBuilder::AddValue(std::int32_t value) {
  if (state_ == kAfterTo) {
    if (value < start_) RaiseError(509, start_, value);
    if (value > start_) runs_.push_back({start_ + 1, value, true});
    // A range ends the run: a TO after it needs a new start.
    state_ = kExpectFirst;
    return;
  }
  runs_.push_back({value, value, false});
  start_ = value;
  state_ = kAfterValue;
}

const std::vector<NumberRun>& NumberRunBuilder::Finish() {
  if (state_ == kAfterTo) RaiseError(508);
  return runs_;
}

bool NumberListBuilder::Add(std::int32_t item) {
  if (expanding_) {
    if (next_ > end_) {
      expanding_ = false;
      return false;
    }
    out_.push_back(static_cast<std::int32_t>(next_++));
    return true;
  }
  const std::size_t before = runs_.Runs().size();
  runs_.Add(item);
  // A TO, or the end of a range that adds nothing (2 TO 2).
  if (runs_.Runs().size() == before) return false;
  const NumberRun& run = runs_.Runs().back();
  if (!run.range) {
    out_.push_back(run.first);
    return false;
  }
  expanding_ = true;
  next_ = run.first;
  end_ = run.last;
  return true;
}

const std::vector<std::int32_t>& NumberListBuilder::Finish() {
  runs_.Finish();
  return out_;
}

std::vector<std::int32_t> ExpandNumberList(const std::int32_t* items, int count) {
  NumberListBuilder builder;
  for (int k = 0; k < count; ++k) {
    while (builder.Add(items[k])) {
    }
  }
  return builder.Finish();
}

std::int64_t NumberListLength(const std::int32_t* items, int count) {
  std::int64_t length = 0;
  for (int k = 0; k < count; ++k) {
    if (items[k] == kNumberListTo) continue;
    ++length;
    // b of a TO b: the values between a and b (both already counted), or
    // the second count of b when the range is a single value.
    if (k >= 2 && items[k - 1] == kNumberListTo && items[k - 2] != kNumberListTo)
      length += std::max<std::int64_t>(std::int64_t{items[k]} - items[k - 2] - 1, -1);
  }
  return length;
}
