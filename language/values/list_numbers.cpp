#include "language/values/list_numbers.h"

#include <algorithm>

#include "core/messages/errors.h"

bool NumberListBuilder::Add(std::int32_t item) {
  switch (state_) {
    case kExpectFirst:
      if (item == kNumberListTo) RaiseError(508);
      out_.push_back(item);
      start_ = item;
      state_ = kAfterValue;
      return false;
    case kAfterValue:
      if (item == kNumberListTo) {
        state_ = kAfterTo;
      } else {
        out_.push_back(item);
        start_ = item;
      }
      return false;
    case kAfterTo:
      if (item == kNumberListTo) RaiseError(508);
      if (item < start_) RaiseError(509, start_, item);
      end_ = item;
      state_ = kExpanding;
      return true;
    case kExpanding:
      if (start_ >= end_) {
        state_ = kExpectFirst;
        return false;
      }
      out_.push_back(++start_);
      return true;
  }
  return false;
}

const std::vector<std::int32_t>& NumberListBuilder::Finish() {
  if (state_ == kAfterTo) RaiseError(508);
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
