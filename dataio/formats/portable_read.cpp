/*
 * Parses the text forward only, one series per call of NextSeries. That call finds the name line,
 * turns the frequency line into fileDates, collects comments up to the rule and stores all the
 * values, which NextValue then hands out one by one. The end of a series may show only when the
 * next name line has been read, so that line is held in CONTENT and ReadLine returns it first on
 * the following call.
 */
#include "dataio/formats/portable_read.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/calendar/day_numbers.h"
#include "core/io/unit.h"
#include "core/memory/eobject.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/string_helpers.h"
#include "dataio/shared_text.h"
#include "dataio/text_data_source.h"

namespace {

// Longer lines are read to their end but kept only this far.
constexpr std::size_t kLineLimit = 1u << 16;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string f; in >> f;) fields.push_back(f);
  return fields;
}

std::size_t FirstNonBlank(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i;
}

// A series starts at a line whose first character is a letter.
bool StartsSeries(const std::string& line) {
  const std::size_t i = FirstNonBlank(line);
  return i < line.size() && std::isalpha(static_cast<unsigned char>(line[i]));
}

// "%ld" followed by the rest of the pattern, e.g. "12/Year".
bool MatchNumbered(const std::string& field, const char* after, long& n) {
  // For "12/Year", strtol stops at the slash with n = 12 and the rest must equal "/Year", ignoring
  // case. A field without leading digits leaves end at its start and fails, as does a count
  // outside 1 to 99999.
  char* end = nullptr;
  n = std::strtol(field.c_str(), &end, 10);
  return end != field.c_str() && n > 0 && n < 100000 && CompareNoCase(end, after) == 0;
}

bool MatchNumberedPrefix(const std::string& field, const char* prefix, const char* after, long& n) {
  const std::size_t len = std::strlen(prefix);
  // "Daily(5)" loses its prefix here, and "5)" is then matched as a number followed by ")". A
  // field that is the prefix alone has no number and fails.
  if (field.size() <= len || CompareNoCase(field.substr(0, len).c_str(), prefix) != 0) return false;
  return MatchNumbered(field.substr(len), after, n);
}

// The calendar a frequency key names: full texts first, then first letters.
bool CalendarOfFrequency(const std::string& f, CalendarScheme& c) {
  c = CalendarScheme();
  const auto is = [&](const char* text) { return CompareNoCase(f.c_str(), text) == 0; };
  const auto periodsPerYear = [&](long n) {
    c.scheme = kSchemePeriodsPerYear;
    c.periods = static_cast<std::int32_t>(n);
  };
  const auto days = [&](std::int16_t scheme, long n) {
    c.scheme = scheme;
    c.periods = static_cast<std::int32_t>(n);
  };
  long n = 0;
  // Undated and irregular data keep the default scheme set above.
  if (is("Undated")) return true;
  if (is("Annual")) return periodsPerYear(1), true;
  if (is("Semi-Annual")) return periodsPerYear(2), true;
  if (is("Quarterly")) return periodsPerYear(4), true;
  if (is("Monthly")) return periodsPerYear(12), true;
  if (MatchNumbered(f, "/Year", n)) return periodsPerYear(n), true;
  if (MatchNumberedPrefix(f, "Daily(", ")", n) && n <= 7) return days(kSchemeDaysPerWeek, n), true;
  if (is("Weekly")) return days(kSchemeEveryNDays, 7), true;
  if (is("BiWeekly")) return days(kSchemeEveryNDays, 14), true;
  if (MatchNumbered(f, "-Day", n)) return days(kSchemeEveryNDays, n), true;
  if (is("Irregular")) return true;
  // Keys that match no full text are judged by their first character. "Daily(9)" fails the limit
  // of 7 above and becomes a five-day week here. A bare "7" means seven days per week, while
  // "7-Day" has already been taken as one entry every seven days. An empty key is refused.
  switch (std::toupper(static_cast<unsigned char>(f.empty() ? 0 : f[0]))) {
    case 'U':
      return true;
    case 'A':
      return periodsPerYear(1), true;
    case 'S':
      return periodsPerYear(2), true;
    case 'Q':
      return periodsPerYear(4), true;
    case 'M':
      return periodsPerYear(12), true;
    case 'D':
      return days(kSchemeDaysPerWeek, 5), true;
    case '7':
      return days(kSchemeDaysPerWeek, 7), true;
    case 'W':
      return days(kSchemeEveryNDays, 7), true;
    default:
      return false;
  }
}

// The start date after "Data From": groups of digits, anything else
// separating them.
void SetStart(const std::string& text, CalendarScheme& c) {
  // Year and period, or year, month and day, or a single entry number. For monthly data "1998:03"
  // gives the groups 1998 and 3; groups that are absent keep their presets, so "1998" alone starts
  // in period 1.
  const int wanted = c.scheme == kSchemePeriodsPerYear ? 2 : c.IsDayBased() ? 3 : 1;
  long groups[3] = {0, 1, 1};
  int found = 0;
  for (std::size_t i = 0; i < text.size() && found < wanted;) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    long v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      // Further digits are skipped once v reaches 1000000, so it never exceeds 9999999 and fits
      // the 32-bit fields below.
      if (v < 1000000) v = v * 10 + (text[i] - '0');
      ++i;
    }
    groups[found++] = v;
  }
  if (c.scheme == kSchemePeriodsPerYear) {
    // A period outside 1 to c.periods falls back to 1, so c.periods must be set before this runs.
    c.SetStartFields({static_cast<std::int32_t>(groups[0]),
                      static_cast<std::int32_t>(groups[1] >= 1 && groups[1] <= c.periods ? groups[1] : 1), 1, 0});
    c.base = 0;
  } else if (c.IsDayBased()) {
    c.SetStartFields({static_cast<std::int32_t>(groups[0]), static_cast<std::int32_t>(groups[1] >= 1 && groups[1] <= 12 ? groups[1] : 1),
                      static_cast<std::int32_t>(groups[2] >= 1 && groups[2] <= 31 ? groups[2] : 1), 0});
    c.base = DateToDayNumber(c.startYear, c.startPeriod, c.startDay);
  } else {
    // The preset of groups[0] is 0, so found decides: text without digits starts at entry 1, not
    // 0.
    c.base = static_cast<std::int32_t>(found ? groups[0] : 1);
  }
}

}  // namespace

struct DataPortable::CONTENT {
  struct Source : TextDataUnitSource, ETempObject {};
  Source source;
  std::string pending;  // a line read ahead: the next series' name line
  bool hasPending = false;
  std::vector<double> values;
  std::size_t next = 0;
};

DataPortable::DataPortable() : content_(std::make_unique<CONTENT>()) {}
DataPortable::~DataPortable() = default;

int DataPortable::Open() {
  content_->source.Bind(unit);
  // Drops a line held from an earlier pass, which would otherwise be returned before the unit's
  // first line.
  content_->hasPending = false;
  dateOrderSet = false;
  return 1;
}

bool DataPortable::ReadLine(std::string& line) {
  CONTENT& c = *content_;
  if (c.hasPending) {
    c.hasPending = false;
    line = std::move(c.pending);
    return true;
  }
  line.clear();
  int ch = c.source.Get();
  // Only an end of input before any character counts as the end; a last line without a newline is
  // still returned.
  if (ch < 0) return false;
  for (; ch >= 0 && ch != '\n'; ch = c.source.Get())
    if (ch != '\r' && line.size() < kLineLimit) line += static_cast<char>(ch);
  return true;
}

int DataPortable::NextSeries(SeriesHeader& header) {
  CONTENT& c = *content_;
  std::string line;
  // Also passes over blank lines and any value lines left after the previous series ended.
  do {
    if (!ReadLine(line)) return 0;
  } while (!StartsSeries(line));
  // StartsSeries found a letter, so there is at least one field and front() is valid. Words after
  // the first are ignored.
  const std::string name = UpperCaseCopy(Fields(line).front().c_str());
  std::snprintf(header.name, sizeof header.name, "%s", name.c_str());

  // The frequency line: its key, then "Data From" and the start date.
  std::vector<std::string> fields;
  do {
    if (!ReadLine(line)) return 0;
    fields = Fields(line);
  } while (fields.empty());
  if (!CalendarOfFrequency(fields[0], fileDates)) {
    if (unit) unit->Close();
    RaiseError(1844, fields[0]);
  }
  // In "Quarterly Data From 1960:1 To 1999:4" this stops at "1960:1". The end date is not used:
  // the length comes from the values read.
  std::size_t from = 1;
  while (from < fields.size() && (CompareNoCase(fields[from].c_str(), "Data") == 0 ||
                                  CompareNoCase(fields[from].c_str(), "From") == 0))
    ++from;
  SetStart(from < fields.size() ? fields[from] : std::string(), fileDates);

  // Up to the rule: the first two non-empty lines are the comments.
  while (ReadLine(line)) {
    // The rule must begin in the first column with at least ten "=".
    if (line.compare(0, 10, "==========") == 0) break;
    const std::string comment = TrimBoth(line.c_str(), 0);
    // Extra comment lines are read and dropped. The count goes up from what the caller passed in,
    // so it must arrive as 0 for a fresh header.
    if (!comment.empty() && header.commentCount < SeriesHeader::kMaxComments) {
      std::snprintf(header.comments[header.commentCount], SeriesHeader::kCommentBytes, "%s", comment.c_str());
      ++header.commentCount;
    }
  }

  // Value lines: a date label, then values, until a line holds none.
  c.values.clear();
  c.next = 0;
  while (ReadLine(line)) {
    if (StartsSeries(line)) {
      c.pending = std::move(line);
      c.hasPending = true;
      break;
    }
    fields = Fields(line);
    // A blank line or a lone label ends the series. Field 0 is the label and is not used: blanks
    // before a first value vanish in the split, and values take their dates from their order and
    // the start date.
    if (fields.size() < 2) break;
    for (std::size_t i = 1; i < fields.size(); ++i) {
      char* end = nullptr;
      const double v = std::strtod(fields[i].c_str(), &end);
      // The whole field must be a finite number. "NA" leaves end on its first letter, and "inf"
      // parses but is not finite; both become NAValue, which keeps later values in their
      // positions.
      c.values.push_back(end && *end == '\0' && std::isfinite(v) ? v : NAValue);
    }
  }
  observations = static_cast<int>(c.values.size());
  SetSharedText(name);
  hasDateColumn = false;
  return 1;
}

// Nothing is left to read, since NextSeries has already filled the header.
int DataPortable::ReadHeader(SeriesHeader&) { return 1; }

int DataPortable::NextValue() {
  CONTENT& c = *content_;
  if (c.next >= c.values.size()) return 0;
  value = c.values[c.next++];
  return 1;
}

// Judges the value that NextValue stored last, so it is meaningful only after that call.
int DataPortable::ValueKind() { return IsNA(value) ? kReadMissing : kReadReal; }
