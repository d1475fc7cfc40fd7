#pragma once
// What the FRED reader and the FRED browsers share: request addresses on
// the service's base address, and the line-by-line reading of its XML
// replies by element and attribute text.
#include <cstring>
#include <string>
#include <string_view>

#include "core/calendar/calendar_scheme.h"
#include "dataio/sources/url_page.h"

// The base address of the settings followed by `path` and the query
// `fields` (name=value pairs joined by "&", values already encoded) and
// the api_key field of the settings.
std::string FREDRequestAddress(const std::string& path, const std::string& fields);

// Query values travel percent-encoded: a value cannot add fields of its own.
std::string FREDQueryValue(const std::string& text);

// One line of a reply, with a lower-case copy to search: element and
// attribute names are found without regard to case.
class FREDReplyLine {
 public:
  void Assign(std::string_view text);
  // `tag` in lower case.
  bool Holds(const char* tag) const { return lower_.find(tag) != std::string::npos; }
  // The value of the attribute written " name=" (lower case), at most
  // size - 1 characters; empty when the line lacks it.
  std::string Attribute(const char* name, int size) const;

 private:
  std::string text_, lower_;
};

// Calls `each` with every line of the page, whole however long, until it
// returns false.
template <class F>
void ForEachFREDLine(const URLPage& page, F each) {
  const char* bytes = nullptr;
  const long size = page.Bytes(&bytes);
  FREDReplyLine line;
  for (long start = 0; start < size;) {
    const char* end = static_cast<const char*>(std::memchr(bytes + start, '\n', static_cast<std::size_t>(size - start)));
    const long stop = end ? end - bytes : size;
    line.Assign(std::string_view(bytes + start, static_cast<std::size_t>(stop - start)));
    if (!each(line)) return;
    start = stop + 1;
  }
}

// "year-month-day"; false when the text is not one.
bool ParseFREDDate(const std::string& text, int& year, int& month, int& day);

// The calendar a frequency letter names (A, Q, M, W, D, B); other letters
// leave it as it is.
void SetFREDFrequency(char letter, CalendarScheme& calendar);

// Starts the calendar at the date: the period holding it for
// periods-per-year calendars, the date's day number as the base for
// day-based ones; an undated calendar is left as it is.
void SetFREDStart(int year, int month, int day, CalendarScheme& calendar);

// What a "<series " line of a reply says of a series.
struct FREDSeriesLine {
  std::string id, title;
  int count = 0;  // observations from the start date to the end date
};

// Reads the line's id, title and observation range; the calendar takes the
// frequency (SetFREDFrequency) and the start date (SetFREDStart). False,
// with the calendar untouched, when either date is missing.
bool ReadFREDSeriesLine(const FREDReplyLine& line, FREDSeriesLine& series, CalendarScheme& calendar);

// Each "<observation " of the page dated at an entry from 1 to `count` of
// the calendar goes to values[entry - 1]; a value that is no finite number
// is NA. Other entries are left as they are.
void ReadFREDObservations(const URLPage& page, const CalendarScheme& calendar, double* values, int count);
