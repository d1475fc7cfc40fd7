#include "dataio/cell_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "core/calendar/day_numbers.h"
#include "core/text/na_value.h"
#include "dataio/read_records.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsQuote(char c) { return c == '"' || c == '\'' || c == '^'; }

// A whole-number field as the integer conversion reads it: blanks, a sign,
// digits. The position after it, or null.
const char* ScanInteger(const char* p, const char* end, long long* out) {
  while (p < end && IsSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p >= end || !IsDigit(*p)) return nullptr;
  long long v = 0;
  for (; p < end && IsDigit(*p); ++p)
    if (v < 1000000000000000LL) v = v * 10 + (*p - '0');
  if (out) *out = negative ? -v : v;
  return p;
}

// A decimal number as the real conversion reads it (blanks, sign, digits
// with an optional point, an optional exponent); the letters D and d may
// stand for the exponent's E. The position after it, or null; the
// exponent letter's position in `dExponent` when it is a D.
const char* ScanReal(const char* p, const char* end, const char** dExponent) {
  *dExponent = nullptr;
  while (p < end && IsSpace(*p)) ++p;
  if (p < end && (*p == '+' || *p == '-')) ++p;
  int digits = 0;
  while (p < end && IsDigit(*p)) ++p, ++digits;
  if (p < end && *p == '.') {
    ++p;
    while (p < end && IsDigit(*p)) ++p, ++digits;
  }
  if (digits == 0) return nullptr;
  if (p < end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
    const char* q = p + 1;
    if (q < end && (*q == '+' || *q == '-')) ++q;
    if (q < end && IsDigit(*q)) {
      if (*p == 'd' || *p == 'D') *dExponent = p;
      while (q < end && IsDigit(*q)) ++q;
      p = q;
    }
  }
  return p;
}

// Number texts longer than this are shortened before the conversion,
// whose time grows faster than their length.
constexpr std::size_t kLongNumber = 300;
// Significant digits a shortened number keeps: more than any double's
// rounding can depend on.
constexpr std::size_t kKeptDigits = 800;

// The text of a long unsigned decimal [p, stop) (digits with an optional
// point, an optional exponent after e, E, d or D) as its first kKeptDigits
// significant digits, a last 1 standing for any non-zero digit dropped,
// and an exponent: the same double, converted in a time that does not
// grow with the text.
std::string ShortDecimal(const char* p, const char* stop) {
  std::string digits;
  long long pointShift = 0;  // the value is digits x 10^(pointShift + exponent)
  bool afterPoint = false, sticky = false;
  for (; p < stop && (IsDigit(*p) || *p == '.'); ++p) {
    if (*p == '.') {
      afterPoint = true;
      continue;
    }
    if (digits.empty() && *p == '0') {
      if (afterPoint) --pointShift;
      continue;
    }
    if (digits.size() < kKeptDigits) {
      digits.push_back(*p);
      if (afterPoint) --pointShift;
    } else {
      sticky = sticky || *p != '0';
      if (!afterPoint) ++pointShift;
    }
  }
  if (digits.empty()) return "0";
  if (sticky) {
    digits.push_back('1');
    --pointShift;
  }
  long long exponent = 0;
  if (p < stop) {  // the exponent letter
    ++p;
    bool negative = false;
    if (p < stop && (*p == '+' || *p == '-')) negative = *p++ == '-';
    for (; p < stop && IsDigit(*p); ++p)
      if (exponent < 1000000000LL) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
  }
  // Far beyond a double's range either way: an infinity or zero follows.
  const long long total = std::clamp(pointShift + exponent, -100000LL, 100000LL);
  return digits + "e" + std::to_string(total);
}

// The value of a text ScanReal accepted, [begin, end).
double RealValue(const char* begin, const char* end, const char* dExponent) {
  while (begin < end && IsSpace(*begin)) ++begin;
  bool negative = false;
  if (begin < end && (*begin == '+' || *begin == '-')) negative = *begin++ == '-';
  const std::size_t n = static_cast<std::size_t>(end - begin);
  std::string shortened;
  char local[kLongNumber + 1];
  const char* text = begin;
  if (n > kLongNumber) {
    shortened = ShortDecimal(begin, end);
    text = shortened.data();
  } else if (dExponent) {
    std::memcpy(local, begin, n);
    local[dExponent - begin] = 'E';
    text = local;
  }
  const char* stop = text == shortened.data() ? text + shortened.size() : text + n;
  double v = 0;
  const auto result = std::from_chars(text, stop, v, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Overflow gives an infinity and underflow zero or a tiny value, as
    // the C conversion does.
    std::string copy(text, stop);
    v = std::strtod(copy.c_str(), nullptr);
  }
  return negative ? -v : v;
}

bool PeriodSeparator(char c) {
  switch (c) {
    case '-': case '.': case '/': case ':':
    case 'Q': case 'q': case 'M': case 'm': case 'P': case 'p':
      return true;
    default:
      return false;
  }
}

// Dates of two or three numbers joined by separators, after an opening
// apostrophe when quoted and followed by the closing one; the whole text
// must be used. 6 for three numbers, 5 for two, 0 for none.
int ScanDateText(const char* p, const char* end, bool quoted) {
  if (quoted) {
    if (p >= end || *p != '\'') return 0;
    ++p;
  }
  // Three numbers first, then two, as the pattern table orders them.
  for (int parts = 3; parts >= 2; --parts) {
    const char* q = ScanInteger(p, end, nullptr);
    if (!q || q >= end) continue;
    const char first = *q++;
    q = ScanInteger(q, end, nullptr);
    if (!q) continue;
    char second = first;
    if (parts == 3) {
      if (q >= end) continue;
      second = *q++;
      q = ScanInteger(q, end, nullptr);
      if (!q) continue;
    }
    if (quoted) {
      if (q >= end || *q != '\'') continue;
      ++q;
    }
    if (q != end) continue;
    if (!PeriodSeparator(first) || first != second) continue;
    return parts == 3 ? kReadYearMonthDayDate : kReadYearPeriodDate;
  }
  return 0;
}

bool EqualsAny(const char* p, std::size_t n, const char* const* words) {
  for (; *words; ++words)
    if (std::strlen(*words) == n && std::memcmp(p, *words, n) == 0) return true;
  return false;
}

const char* const kMissingWords[] = {"NA", "na", "Na", "N/A", "#N/A", "NAN", "nan", "NaN", ".", nullptr};

int ClassifyNormalised(const char* text, std::size_t length) {
  const char* end = text + length;
  constexpr int kText = kReadFromText;
  if (text[0] == '\'') {
    if (const int date = ScanDateText(text, end, true)) return date | kText;
    const char* q = ScanInteger(text + 1, end, nullptr);
    if (q && q + 1 == end && *q == '\'') return kReadYearDate | kText;
    // ' followed by blanks and the closing '.
    const char* b = text + 1;
    while (b < end && IsSpace(*b)) ++b;
    if (b + 1 == end && *b == '\'') return kReadEmpty | kText;
    if (length >= 2 && text[length - 1] == '\'') {
      const char* inner = text + 1;
      const std::size_t n = length - 2;
      if (EqualsAny(inner, n, kMissingWords)) return kReadMissing | kText;
      if ((n == 2 || n == 3) && inner[0] == '.') return kReadMissing | kText;
    }
    return kReadLabel;
  }
  if (const char* q = ScanInteger(text, end, nullptr); q == end) return kReadInteger | kText;
  const char* dExponent;
  if (const char* q = ScanReal(text, end, &dExponent); q == end) return kReadReal | kText;
  if (const int date = ScanDateText(text, end, false)) return date | kText;
  bool blank = true;
  for (const char* b = text; b < end; ++b) blank = blank && IsSpace(*b);
  if (blank) return kReadEmpty | kText;
  if (EqualsAny(text, length, kMissingWords)) return kReadMissing | kText;
  if ((length == 2 || length == 3) && text[0] == '.') return kReadMissing | kText;
  return kReadLabel;
}

}  // namespace

bool ParseDateOrderText(const char* text, DateOrder& order) {
  order = DateOrder();
  if (!text || !*text) return false;
  const auto find = [&](char lower) -> int {
    for (const char* p = text; *p; ++p)
      if (*p == lower || *p == lower - 32) return static_cast<int>(p - text) + 1;
    return 0;
  };
  const int y = find('y');
  int m = find('m');
  const int d = find('d');
  if (!m && !d) {
    m = find('q');
    if (!m) m = find('p');
  }
  const int at[3] = {y, m, d};
  int rank[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    if (!at[i]) continue;
    rank[i] = 1;
    for (int j = 0; j < 3; ++j)
      if (j != i && at[j] && at[j] < at[i]) ++rank[i];
  }
  order.year = rank[0];
  order.period = rank[1];
  order.day = rank[2];
  return order.IsSet();
}

int ClassifyCellText(char* text, std::size_t length, std::size_t room) {
  bool blank = true;
  for (std::size_t i = 0; i < length && blank; ++i) blank = text[i] == ' ';
  if (blank) return kReadEmptyAlt;
  if (IsQuote(text[0])) {
    const bool closed = text[length - 1] == text[0];  // also when the quote is all there is
    text[0] = '\'';
    if (closed) {
      text[length - 1] = '\'';
    } else {
      while (length > 1 && text[length - 1] == ' ') --length;
      if (length + 2 > room) length = room - 2;
      text[length++] = '\'';
      text[length] = '\0';
    }
  }
  return ClassifyNormalised(text, length);
}

int ClassifyCellTextView(const char* text, std::size_t length) {
  if (length && IsQuote(text[0])) {
    char local[258];
    if (length > 255) length = 255;
    std::memcpy(local, text, length);
    local[length] = '\0';
    return ClassifyCellText(local, length);
  }
  bool blank = true;
  for (std::size_t i = 0; i < length && blank; ++i) blank = text[i] == ' ';
  if (blank) return kReadEmptyAlt;
  return ClassifyNormalised(text, length);
}

bool IsNaNSpelling(std::string_view text) {
  if (text.size() == 5 && IsQuote(text.front()) && (text.back() == text.front() || text.back() == '\'')) text = text.substr(1, 3);
  return text.size() == 3 && (text[0] | 0x20) == 'n' && (text[1] | 0x20) == 'a' && (text[2] | 0x20) == 'n';
}

double ScanCellNumber(const char* text, std::size_t length) {
  const char* dExponent;
  const char* end = ScanReal(text, text + length, &dExponent);
  return end ? RealValue(text, end, dExponent) : NAValue;
}

bool ParseWholeNumber(const char* text, std::size_t length, double& value, bool& integer) {
  const char* end = text + length;
  if (length == 0 || text[0] == '\'') return false;
  if (const char* q = ScanInteger(text, end, nullptr); q == end) {
    integer = true;
    value = RealValue(text, end, nullptr);
    return true;
  }
  const char* dExponent;
  if (const char* q = ScanReal(text, end, &dExponent); q == end) {
    integer = false;
    value = RealValue(text, end, dExponent);
    return true;
  }
  return false;
}

bool ParseQuotedNumber(const char* text, double& value) {
  const std::size_t length = std::strlen(text);
  if (length < 3 || text[0] != '\'' || text[length - 1] != '\'') return false;
  bool integer = false;
  double v = 0;
  if (!ParseWholeNumber(text + 1, length - 2, v, integer) || !std::isfinite(v)) return false;
  value = v;
  return true;
}

const char* ScanPlainNumber(const char* p, const char* end, double& value, bool& integer) {
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  const char* digitsFrom = p;
  int digits = 0;
  while (p < end && IsDigit(*p)) ++p, ++digits;
  integer = true;
  if (p < end && *p == '.') {
    integer = false;
    ++p;
    while (p < end && IsDigit(*p)) ++p, ++digits;
  }
  if (digits == 0) return nullptr;
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < end && (*q == '+' || *q == '-')) ++q;
    if (q < end && IsDigit(*q)) {
      integer = false;
      while (q < end && IsDigit(*q)) ++q;
      p = q;
    }
  }
  // A long number is left to the full reading, which shortens it first.
  if (static_cast<std::size_t>(p - digitsFrom) > kLongNumber) return nullptr;
  double v = 0;
  const auto result = std::from_chars(digitsFrom, p, v, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != p || !std::isfinite(v)) return nullptr;
  value = negative ? -v : v;
  return p;
}

int ScanCellDate(const char* text, std::size_t length, const DateOrder& order, CalendarDate& date) {
  const char* p = text;
  const char* end = text + length;
  if (p < end && !IsDigit(*p)) ++p;
  long long n[3] = {0, 0, 0};
  int count = 0;
  while (count < 3) {
    const char* q = ScanInteger(p, end, &n[count]);
    if (!q) break;
    ++count;
    p = q;
    if (count < 3) {
      if (p >= end) break;
      ++p;  // the separator
    }
  }
  if (count == 0) return 0;
  const auto at = [&](int rank) -> long long { return rank >= 1 && rank <= count ? n[rank - 1] : 0; };
  long long year, period, day;
  if (order.IsSet()) {
    year = at(order.year);
    period = at(order.period);
    day = at(order.day);
  } else {
    year = n[0];
    period = count >= 2 ? n[1] : 0;
    day = count >= 3 ? n[2] : 0;
  }
  if (count == 1 && period == 0) period = 1;
  // A text that names no day of the calendar is no date: a calendar made
  // from it would be wrong from there on.
  const bool hasDay = order.IsSet() ? order.day != 0 && order.day <= count : count >= 3;
  if (year < -kDayNumberYearLimit || year > kDayNumberYearLimit) return 0;
  if (hasDay) {
    if (period < 1 || period > 12) return 0;
    if (day < 1 || day > DaysInMonth(FullYear(static_cast<int>(year)), static_cast<int>(period))) return 0;
  } else if (period < 1 || period > std::numeric_limits<std::int32_t>::max()) {
    return 0;
  }
  date.year = static_cast<std::int32_t>(year);
  date.period = static_cast<std::int32_t>(period);
  date.day = static_cast<std::int32_t>(day);
  date.dayNumber = static_cast<std::int32_t>(year);
  return 1;
}
