#pragma once
// What the FRED reader and the FRED browsers share: request addresses on
// the service's base address, and the reading of its XML replies. Series
// descriptions and observations are parsed as whole documents, so a reply
// cut short is refused; the browsers' lists are read line by line.
// Element and attribute names are matched without regard to case.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "dataio/sources/url_page.h"

class TiXmlDocument;
class TiXmlElement;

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

// The page parsed as an XML document whose root element is named `root`.
// False, with the reason, for a page that is no whole document (one cut
// short among them), nests deeper than the parser can take, or is the
// service's error document or any other.
bool ParseFREDReply(const URLPage& page, const char* root, TiXmlDocument& document, std::string& reason);

// The children of `parent` named `name` (lower case), in order.
std::vector<const TiXmlElement*> FREDChildren(const TiXmlElement& parent, const char* name);

// "year-month-day" naming a day of the years 1 to 9999; false when the
// text is not one.
bool ParseFREDDate(const std::string& text, int& year, int& month, int& day);

// The calendar a frequency letter names (A, Q, M, W, D, B); other letters
// leave it as it is.
void SetFREDFrequency(char letter, CalendarScheme& calendar);

// Starts the calendar at the date: the period holding it for
// periods-per-year calendars, the date's day number as the base for
// day-based ones; an undated calendar is left as it is.
void SetFREDStart(int year, int month, int day, CalendarScheme& calendar);

// What a series element of a reply says of a series.
struct FREDSeriesLine {
  std::string id, title;
  int count = 0;  // observations from the start date to the end date
};

// Reads the element's id, title and observation range; the calendar takes
// the frequency (SetFREDFrequency) and the start date (SetFREDStart).
// False, with the calendar untouched, when either date is missing or is
// no date.
bool ReadFREDSeries(const TiXmlElement& element, FREDSeriesLine& series, CalendarScheme& calendar);

struct FREDObservation {
  int entry;     // 1 to the count asked for
  double value;  // NA for a value that is no finite number
};

// The observation elements of the reply's root dated at an entry from 1
// to `count` of the calendar, in reply order; the others are left out.
std::vector<FREDObservation> ReadFREDObservations(const TiXmlElement& root, const CalendarScheme& calendar,
                                                  int count);
