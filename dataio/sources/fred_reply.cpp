/*
 * Builds request addresses and turns the replies into calendars, counts and dated values. List
 * pages pass line by line through FREDReplyLine; other replies are parsed whole by ParseFREDReply,
 * and the element readers then walk the document. ReadFREDSeries sets up the calendar from a
 * series' description, and ReadFREDObservations needs that calendar to turn dates into entries.
 */
#include "dataio/sources/fred_reply.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include <tinyxml.h>

#include "core/calendar/day_numbers.h"
#include "core/text/na_value.h"
#include "core/text/string_helpers.h"
#include "dataio/read_records.h"
#include "dataio/sources/quoted_xml_value.h"
#include "dataio/sources/web_service_settings.h"
#include "dataio/xml_nesting.h"

// Percent-encodes every byte outside the unreserved set, so a value cannot end its field or start
// another. The loop takes unsigned bytes because isalnum is undefined for negative values and the
// shifts index kHex.
std::string FREDQueryValue(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      // High half first, then low: a space (0x20) becomes %20 and an ampersand (0x26) becomes %26.
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

// The fields are inserted as they stand, so callers encode their values with FREDQueryValue first.
// Slashes at the end of the base are dropped because the path brings its own.
std::string FREDRequestAddress(const std::string& path, const std::string& fields) {
  const WebServiceSettings& settings = CurrentWebServiceSettings();
  std::string base = settings.fredAddress;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Fields "category_id=0" give "?category_id=0&api_key=" and the key; without fields the key
  // follows the question mark directly.
  return base + path + "?" + (fields.empty() ? "" : fields + "&") + "api_key=" + FREDQueryValue(settings.fredKey);
}

// Lowering works byte by byte, so both copies have the same length and an offset found in one
// holds in the other.
void FREDReplyLine::Assign(std::string_view text) {
  text_.assign(text);
  lower_ = text_;
  for (char& c : lower_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Searches the lowered copy but takes the value from the original text, which keeps its case. The
// name must therefore be lower case and include the equals sign. The size counts the terminator
// and must be at least 1.
std::string FREDReplyLine::Attribute(const char* name, int size) const {
  const std::size_t at = lower_.find(name);
  if (at == std::string::npos) return {};
  std::vector<char> value(static_cast<std::size_t>(size));
  CopyQuotedXmlValue(value.data(), text_.c_str() + at + std::char_traits<char>::length(name), size);
  return value.data();
}

namespace {

bool SameName(const std::string& name, const char* wanted) { return CompareNoCase(name.c_str(), wanted) == 0; }

// The attribute of that name (any case), at most size - 1 characters;
// empty when the element lacks it.
std::string Attribute(const TiXmlElement& e, const char* name, std::size_t size) {
  // Walks the attributes because TinyXML's own lookup by name distinguishes case.
  for (const TiXmlAttribute* a = e.FirstAttribute(); a; a = a->Next()) {
    if (!SameName(a->NameTStr(), name)) continue;
    std::string value = a->ValueStr();
    // A size of 16 keeps 15 characters, enough for a date such as 2024-01-15.
    if (value.size() >= size) value.resize(size - 1);
    return value;
  }
  return {};
}

}  // namespace

// On success the document has a root element, which callers dereference without a check. On
// failure the reason is set and the document is not to be used.
bool ParseFREDReply(const URLPage& page, const char* root, TiXmlDocument& document, std::string& reason) {
  const char* bytes = nullptr;
  const long size = page.Bytes(&bytes);
  // A page without bytes becomes an empty text, since std::string must not be built from a null
  // pointer.
  const std::string text(bytes ? bytes : "", bytes ? static_cast<std::size_t>(size) : 0);
  if (!ParseXmlWithin(document, text)) {
    reason = "the reply nests its elements more than " + std::to_string(kMostXmlDepth) + " deep";
    return false;
  }
  const TiXmlElement* top = document.RootElement();
  if (document.Error() || !top) {
    reason = std::string("the reply is no whole XML document: ") + document.ErrorDesc();
    return false;
  }
  // Tested before the expected root, so that the service's own message is reported instead of a
  // mere mismatch of names.
  if (SameName(top->ValueStr(), "error")) {
    const char* message = top->Attribute("message");
    reason = std::string("the service answered: ") + (message ? message : "an error");
    return false;
  }
  if (!SameName(top->ValueStr(), root)) {
    reason = "the reply is a " + top->ValueStr() + " document, not " + root;
    return false;
  }
  return true;
}

// Direct children only, in document order. The pointers belong to the parent's document and end
// with it.
std::vector<const TiXmlElement*> FREDChildren(const TiXmlElement& parent, const char* name) {
  std::vector<const TiXmlElement*> children;
  for (const TiXmlElement* e = parent.FirstChildElement(); e; e = e->NextSiblingElement())
    if (SameName(e->ValueStr(), name)) children.push_back(e);
  return children;
}

// The three results are written only when the whole date is valid.
bool ParseFREDDate(const std::string& text, int& year, int& month, int& day) {
  // Fields read as plain digits: sscanf's %d would overflow on a year of
  // ten digits.
  long fields[3] = {};
  const char* p = text.c_str();
  for (int i = 0; i < 3; ++i) {
    // A text that ends early fails here: the terminator is no hyphen, and the return comes before
    // anything past it is read.
    if (i > 0 && *p++ != '-') return false;
    if (*p < '0' || *p > '9') return false;
    long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
      n = n * 10 + (*p - '0');
      // Tested after each digit, so n never exceeds 99999 (9999 * 10 + 9) and cannot overflow.
      if (n > 9999) return false;
    }
    fields[i] = n;
  }
  // The month is checked before DaysInMonth is asked about it. 2024-02-29 passes, 2023-02-29 does
  // not.
  if (fields[0] < 1 || fields[1] < 1 || fields[1] > 12 || fields[2] < 1 ||
      fields[2] > DaysInMonth(static_cast<int>(fields[0]), static_cast<int>(fields[1])))
    return false;
  year = static_cast<int>(fields[0]);
  month = static_cast<int>(fields[1]);
  day = static_cast<int>(fields[2]);
  return true;
}

// Changes only scheme and periods; the start and base still describe the earlier calendar until
// SetFREDStart runs. An unknown letter changes nothing.
void SetFREDFrequency(char letter, CalendarScheme& c) {
  const auto set = [&c](std::int16_t scheme, std::int32_t periods) {
    c.scheme = scheme;
    c.periods = periods;
  };
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'A': set(kSchemePeriodsPerYear, 1); break;
    case 'Q': set(kSchemePeriodsPerYear, 4); break;
    case 'M': set(kSchemePeriodsPerYear, 12); break;
    case 'W': set(kSchemeDaysPerWeek, 1); break;
    case 'D': set(kSchemeDaysPerWeek, 5); break;
    case 'B': set(kSchemeEveryNDays, 14); break;
    default: break;
  }
}

// Needs the scheme and periods already set, as they decide how the date is stored: as year and
// period with base 0, or as a full date with its day number as base. Other schemes are left alone.
void SetFREDStart(int year, int month, int day, CalendarScheme& c) {
  if (c.scheme == kSchemePeriodsPerYear) {
    CalendarDate date{year, month, day, 0};
    c.DateToPeriod(date);
    c.SetStartFields({year, date.period, 1, 0});
    c.base = 0;
  } else if (c.IsDayBased()) {
    c.SetStartFields({year, month, day, 0});
    c.base = DateToDayNumber(year, month, day);
  }
}

bool ReadFREDSeries(const TiXmlElement& element, FREDSeriesLine& series, CalendarScheme& calendar) {
  int y0 = 0, m0 = 0, d0 = 0, y1 = 0, m1 = 0, d1 = 0;
  // Both dates are checked before anything is stored, so a refused element leaves the series and
  // calendar untouched.
  if (!ParseFREDDate(Attribute(element, "observation_start", 16), y0, m0, d0) ||
      !ParseFREDDate(Attribute(element, "observation_end", 16), y1, m1, d1))
    return false;
  series.id = Attribute(element, "id", SeriesHeader::kNameBytes);
  series.title = Attribute(element, "title", SeriesHeader::kCommentBytes);
  const std::string frequency = Attribute(element, "frequency_short", 3);
  if (!frequency.empty()) SetFREDFrequency(frequency[0], calendar);
  calendar.panelKind = kPanelNone;
  SetFREDStart(y0, m0, d0, calendar);
  // Entries count from 1 at the start date, so the end date's entry is the number of observations.
  // An entry below 1 counts as none.
  series.count = std::max(0, calendar.EntryOfYMD(y1, m1, d1));
  return true;
}

// Keeps the reply's order and any repeated dates; a caller that stores by entry ends up with the
// last one.
std::vector<FREDObservation> ReadFREDObservations(const TiXmlElement& root, const CalendarScheme& calendar,
                                                  int count) {
  std::vector<FREDObservation> held;
  for (const TiXmlElement* e : FREDChildren(root, "observation")) {
    int year = 0, month = 0, day = 0;
    if (!ParseFREDDate(Attribute(*e, "date", 16), year, month, day)) continue;
    const int entry = calendar.EntryOfYMD(year, month, day);
    // Callers index arrays of count values with entry - 1, so entries outside 1 to count are
    // dropped here.
    if (entry < 1 || entry > count) continue;
    double v = 0;
    const std::string text = Attribute(*e, "value", 30);
    // Text that is no number, such as a lone ".", becomes NA, as do the infinities and NaNs that
    // %lg accepts.
    if (std::sscanf(text.c_str(), "%lg", &v) != 1 || !std::isfinite(v)) v = NAValue;
    held.push_back({entry, v});
  }
  return held;
}
