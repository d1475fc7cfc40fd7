#pragma once
// The errors of ranges of entries. Their ends are written as dates when
// the workspace calendar is dated, else as entry numbers.
#include <string>

// Error 511: a range whose end lies before its start.
[[noreturn]] void RaiseReversedRange(long first, long last);

// An end that the raising code does not know.
inline constexpr long kUnknownEnd = -2147483647L - 1;

// Error 510: a range without a usable entry, naming the series that left it
// empty (or null) and its ends when known; the warning form goes on.
[[noreturn]] void RaiseEmptyRange(const char* series = nullptr, long first = kUnknownEnd,
                                  long last = kUnknownEnd);
void ReportEmptyRange(const char* series = nullptr, long first = kUnknownEnd, long last = kUnknownEnd);

// How range messages write an entry; "entry N" until the language installs
// the calendar's own labels.
void SetRangeEntryText(std::string (*text)(long entry));
