/*
 * Builds the texts of errors 510 and 511 and passes them to the numbered-message calls. Entries
 * are written through one replaceable label function, a plain global with a built-in fallback
 * while it is null.
 */
#include "core/messages/range_errors.h"

#include "core/messages/errors.h"

namespace {

std::string (*entryText)(long) = nullptr;

std::string EntryText(long entry) { return entryText ? entryText(entry) : "entry " + std::to_string(entry); }

// What follows "The range of entries is empty": nothing when nothing is
// known.
std::string EmptyRangeDetail(const char* series, long first, long last) {
  const bool named = series && *series;
  // The ends are written only as a pair, so one unknown end drops both. With the default labels,
  // series "x" from 3 to 9 gives ": x has no usable entry from entry 3 to entry 9".
  const bool ends = first != kUnknownEnd && last != kUnknownEnd;
  std::string detail;
  if (named) detail = std::string(": ") + series + (ends ? " has no usable entry" : " has no valid value");
  else if (ends) detail = ": no usable entry";
  if (ends) detail += " from " + EntryText(first) + " to " + EntryText(last);
  return detail;
}

}  // namespace

void SetRangeEntryText(std::string (*text)(long entry)) { entryText = text; }

void RaiseReversedRange(long first, long last) {
  const std::string from = EntryText(first);
  const std::string to = EntryText(last);
  RaiseError(511, from.c_str(), to.c_str());
}

void RaiseEmptyRange(const char* series, long first, long last) {
  const std::string detail = EmptyRangeDetail(series, first, last);
  RaiseError(510, detail.c_str());
}

void ReportEmptyRange(const char* series, long first, long last) {
  const std::string detail = EmptyRangeDetail(series, first, last);
  ReportWarning(510, detail.c_str());
}
