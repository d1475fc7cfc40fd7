// Reading a date typed into a dialog or a range field.
#include <cctype>
#include <cstring>
#include <limits>

#include "core/calendar/calendar_scheme.h"

namespace {

// Reads a decimal integer the way "%ld" of scanf does (blanks skipped, an
// optional sign, at least one digit) but saturating instead of overflowing.
// Moves the cursor past it; false when no digit follows.
bool ReadNumber(const char*& p, const char* end, long& value) {
  const char* q = p;
  while (q < end && std::isspace(static_cast<unsigned char>(*q))) ++q;
  bool negative = false;
  if (q < end && (*q == '+' || *q == '-')) negative = *q++ == '-';
  if (q == end || !std::isdigit(static_cast<unsigned char>(*q))) return false;
  long long v = 0;
  constexpr long long kLimit = std::numeric_limits<std::int32_t>::max();
  for (; q < end && std::isdigit(static_cast<unsigned char>(*q)); ++q)
    v = v * 10 + (*q - '0') > kLimit ? kLimit : v * 10 + (*q - '0');
  value = static_cast<long>(negative ? -v : v);
  p = q;
  return true;
}

// Counts the items "%ld%c%ld%c%ld%c" would read from [p, end): numbers
// separated by any one character each.
int ReadDateItems(const char* p, const char* end, long numbers[3]) {
  int items = 0;
  for (int i = 0; i < 3; ++i) {
    if (!ReadNumber(p, end, numbers[i])) break;
    ++items;
    if (p == end) break;
    ++p;  // the separator, whatever it is
    ++items;
  }
  return items;
}

bool IsBlank(const char* text) {
  for (; *text; ++text)
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  return true;
}

}  // namespace

int CalendarScheme::ParseDate(const char* text, CalendarDate& date, int* index) const {
  if (!text || IsBlank(text)) return -1;
  const char* dateBegin = text;
  const char* dateEnd = text + std::strlen(text);
  long panelIndex = 1;
  if (const char* split = std::strstr(text, "//")) {
    const char* numberBegin;
    const char* numberEnd;
    if (panelKind == kPanelIndividuals) {
      numberBegin = text;
      numberEnd = split;
      dateBegin = split + 2;
    } else if (panelKind == kPanelIntraday) {
      numberBegin = split + 2;
      numberEnd = dateEnd;
      dateEnd = split;
    } else {
      return 0;
    }
    if (!ReadNumber(numberBegin, numberEnd, panelIndex)) return 0;
  }
  long numbers[3] = {0, 0, 0};
  const int items = ReadDateItems(dateBegin, dateEnd, numbers);
  if (items != 1 && items != 3 && items != 5) return 0;
  date.year = static_cast<std::int32_t>(numbers[0]);
  date.period = static_cast<std::int32_t>(numbers[1]);
  date.day = static_cast<std::int32_t>(numbers[2]);
  date.dayNumber = static_cast<std::int32_t>(numbers[0]);
  if (index) *index = static_cast<int>(panelIndex);
  return 1;
}
