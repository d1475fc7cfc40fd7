#include "dataio/date_column.h"

#include <cmath>
#include <cstring>
#include <unordered_set>

#include "dataio/read_records.h"

// Helpers of this file alone: named, as a unity batch shares the
// anonymous namespace of its files.
namespace datecolumn {

// Years a bare number may stand for: a column of numbers outside them
// (ids, counts, prices) is never read as years.
constexpr long long kFirstYear = 1600;
constexpr long long kLastYear = 2199;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsSeparator(char c) { return c == '-' || c == '/' || c == '.' || c == ':' || c == ' ' || c == '_' || c == ','; }
bool IsEmptyKind(int kind) { return kind == 0 || kind == kReadMissing || (kind >= kReadEmpty && kind <= kReadEmptyOther); }
bool IsCellDateKind(int kind) { return kind == kReadYearPeriodDate || kind == kReadYearMonthDayDate; }
bool IsYear(long long y) { return y >= kFirstYear && y <= kLastYear; }

// The month a word names (Jan, January, Sept, in any case); 0 for none.
int MonthOfWord(std::string_view word) {
  static const char* const kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};
  if (word.size() < 3) return 0;
  std::string lower;
  for (char c : word) lower += Lower(c);
  if (lower == "sept") return 9;
  for (int m = 0; m < 12; ++m) {
    const std::size_t full = std::strlen(kMonths[m]);
    if ((lower.size() == 3 || lower.size() == full) && std::strncmp(kMonths[m], lower.c_str(), lower.size()) == 0)
      return m + 1;
  }
  return 0;
}

// The parts of a date text: numbers, quarter and month marks (Q1, M03)
// and month names, in their order, with at most one run of separators
// between two of them.
struct Part {
  enum Type { kNumber, kQuarter, kMonthMark, kMonthName, kWeek, kOtherWord } type;
  long long value = 0;
  int digits = 0;
};
struct Parts {
  Part at[4];
  int n = 0;
  bool ok = false;          // the whole text is made of such parts
  bool separated = false;   // a separator stands between two parts
};

Parts SplitDateText(std::string_view s) {
  Parts parts;
  while (!s.empty() && (s.front() == '\'' || s.front() == ' ')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == '\'' || s.back() == ' ')) s.remove_suffix(1);
  if (s.empty()) return parts;
  std::size_t i = 0;
  while (i < s.size()) {
    if (parts.n == 4) return parts;
    Part& p = parts.at[parts.n];
    if (IsDigit(s[i])) {
      p.type = Part::kNumber;
      while (i < s.size() && IsDigit(s[i])) {
        if (p.digits < 12) p.value = p.value * 10 + (s[i] - '0');
        ++p.digits, ++i;
      }
    } else if (IsLetter(s[i])) {
      const std::size_t from = i;
      while (i < s.size() && IsLetter(s[i])) ++i;
      const std::string_view word = s.substr(from, i - from);
      const char mark = word.size() == 1 ? Lower(word[0]) : 0;
      // A mark is followed by its number at once: Q1, M03, W05.
      if ((mark == 'q' || mark == 'm' || mark == 'w') && i < s.size() && IsDigit(s[i])) {
        p.type = mark == 'q' ? Part::kQuarter : mark == 'm' ? Part::kMonthMark : Part::kWeek;
        while (i < s.size() && IsDigit(s[i])) {
          if (p.digits < 12) p.value = p.value * 10 + (s[i] - '0');
          ++p.digits, ++i;
        }
      } else if (const int month = MonthOfWord(word)) {
        p.type = Part::kMonthName;
        p.value = month;
        if (i < s.size() && s[i] == '.') ++i;  // Jan. 2020
      } else {
        p.type = Part::kOtherWord;
      }
    } else {
      return parts;
    }
    ++parts.n;
    // One run of separators (blanks count once, and one more character).
    std::size_t run = 0;
    while (i < s.size() && IsSeparator(s[i]) && run < 3) ++i, ++run;
    if (run > 0) parts.separated = true;
    if (run > 0 && i >= s.size()) return parts;  // a text that ends in a separator
  }
  parts.ok = true;
  for (int k = 0; k < parts.n; ++k)
    if (parts.at[k].type == Part::kOtherWord) parts.ok = false;
  return parts;
}

// Year and period of a number that is a date as a column: a plain year,
// year and month packed (202001), year and quarter packed (19701, under
// "yq" only) or year point month (2020.01).
bool NumberDate(double x, const DateColumnForm& form, CalendarDate& date) {
  if (!std::isfinite(x) || x <= 0 || x > 1e7) return false;
  const double whole = std::floor(x);
  if (whole == x) {
    const long long n = static_cast<long long>(x);
    if (form.years && IsYear(n)) {
      date = {static_cast<std::int32_t>(n), 1, 0, static_cast<std::int32_t>(n)};
      return true;
    }
    if (form.packed && form.periods == 12 && IsYear(n / 100) && n % 100 >= 1 && n % 100 <= 12) {
      date = {static_cast<std::int32_t>(n / 100), static_cast<std::int32_t>(n % 100), 0, static_cast<std::int32_t>(n / 100)};
      return true;
    }
    if (form.packed && form.periods == 4 && IsYear(n / 10) && n % 10 >= 1 && n % 10 <= 4) {
      date = {static_cast<std::int32_t>(n / 10), static_cast<std::int32_t>(n % 10), 0, static_cast<std::int32_t>(n / 10)};
      return true;
    }
    return false;
  }
  if (!form.yearPointMonth) return false;
  const double hundredths = std::round(x * 100);
  if (std::fabs(x * 100 - hundredths) > 1e-6 * x) return false;
  const long long h = static_cast<long long>(hundredths);
  const long long year = h / 100, month = h % 100;
  if (!IsYear(year) || month < 1 || month > 12) return false;
  date = {static_cast<std::int32_t>(year), static_cast<std::int32_t>(month), 0, static_cast<std::int32_t>(year)};
  return true;
}

// A quarter or month label: a year of four digits with a quarter mark or
// a month (name or mark), in either order; under a DATEFORM also two plain
// numbers in its order.
bool LabelDate(const Parts& parts, const DateColumnForm& form, CalendarDate& date) {
  if (!parts.ok || parts.n != 2) return false;
  const Part& a = parts.at[0];
  const Part& b = parts.at[1];
  const auto isYear = [](const Part& p) { return p.type == Part::kNumber && p.digits == 4; };
  const Part* year = nullptr;
  const Part* period = nullptr;
  int periods = 0;
  if (a.type == Part::kNumber && b.type == Part::kNumber) {
    // Two plain numbers are a date only in the order a DATEFORM gives,
    // with a separator between them.
    if (!form.fromDateForm || !parts.separated || form.periods < 2) return false;
    year = form.periodFirst ? &b : &a;
    period = form.periodFirst ? &a : &b;
    if (!isYear(*year)) return false;
    periods = form.periods;
  } else {
    year = isYear(a) ? &a : isYear(b) ? &b : nullptr;
    if (!year) return false;
    period = year == &a ? &b : &a;
    if (period->type == Part::kQuarter) periods = 4;
    else if (period->type == Part::kMonthMark || period->type == Part::kMonthName) periods = 12;
    else return false;
  }
  if (form.periods != 0 && periods != form.periods) return false;
  if (period->value < 1 || period->value > periods || !IsYear(year->value)) return false;
  date = {static_cast<std::int32_t>(year->value), static_cast<std::int32_t>(period->value), 0,
          static_cast<std::int32_t>(year->value)};
  return true;
}

// What a DATEFORM text asks for: its period letter (q, m, p; 0 when
// none), whether it has a day, whether the period comes first, and whether
// nothing but a quarter mark stands between year and period ("yq", "ym",
// "yQq": packed numbers).
struct FormLetters {
  char period = 0;
  bool day = false, periodFirst = false, packed = false, yearOnly = false;
};

FormLetters LettersOf(const char* text) {
  FormLetters f;
  if (!text) return f;
  int y = -1, p = -1;
  const int n = static_cast<int>(std::strlen(text));
  for (int i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == 'y' || c == 'Y') y = i;
    else if (c == 'd' || c == 'D') f.day = true;
    else if (c == 'm' || c == 'M' || c == 'p' || c == 'P') f.period = Lower(c), p = i;
    else if (c == 'q') f.period = 'q', p = i;
    else if (c == 'Q' && !(i + 1 < n && text[i + 1] == 'q')) f.period = 'q', p = i;  // "y-Q": Q the quarter's mark
  }
  if (f.day) return f;
  f.yearOnly = y >= 0 && p < 0;
  f.periodFirst = p >= 0 && y >= 0 && p < y;
  if (p >= 0 && y >= 0) {
    const int from = std::min(p, y) + 1, to = std::max(p, y);
    bool only = true;
    for (int i = from; i < to; ++i) only = only && text[i] == 'Q';
    f.packed = only && to - from == 0;
  }
  return f;
}

int PeriodsOfLetter(char letter) { return letter == 'q' ? 4 : letter == 'm' ? 12 : 0; }

// Dates as keys that order them.
long long Key(const CalendarDate& d) { return static_cast<long long>(d.year) * 1000 + d.period; }

// The keys run as dates do: ascending, descending, or ascending again
// from a date met before (the next individual of a panel).
class RunCheck {
 public:
  void Add(long long key) {
    if (count_++ > 0) {
      if (key > previous_) ++up_;
      else if (key < previous_) {
        ++down_;
        if (!seen_.count(key)) fallsToNew_ = true;
      } else {
        ++same_;
      }
    }
    seen_.insert(key);
    previous_ = key;
  }
  bool Holds() const {
    if (count_ < 2 || up_ + down_ == 0) return false;
    if (down_ == 0 && same_ == 0) return true;       // ascending
    if (up_ == 0 && same_ == 0) return true;         // descending
    return down_ > 0 && !fallsToNew_ && same_ == 0;  // a panel
  }

 private:
  long count_ = 0, up_ = 0, down_ = 0, same_ = 0;
  long long previous_ = 0;
  bool fallsToNew_ = false;
  std::unordered_set<long long> seen_;
};

// The number a cell holds: a number cell's value, or a quoted number.
bool CellNumber(const DateCell& cell, double& x, bool& quoted) {
  quoted = false;
  if (cell.kind == kReadInteger || cell.kind == kReadReal) {
    x = cell.value;
    return true;
  }
  if (cell.text.size() >= 3 && cell.text.front() == '\'' && cell.text.back() == '\'') {
    const std::string text(cell.text);
    quoted = ParseQuotedNumber(text.c_str(), x);
    return quoted;
  }
  return false;
}

}  // namespace datecolumn

using namespace datecolumn;

bool ReadDateCell(const DateCell& cell, const DateColumnForm& form, CalendarDate& date) {
  if (IsEmptyKind(cell.kind)) return false;
  switch (form.kind) {
    case DateColumnKind::kNone:
      return false;
    case DateColumnKind::kCellDates:
      if (cell.kind < kReadYearDate || cell.kind > kReadYearMonthDayDate) return false;
      return ScanCellDate(cell.text.data(), cell.text.size(), form.order, date) != 0;
    case DateColumnKind::kLabels:
      break;
  }
  double x = 0;
  bool quoted = false;
  if (CellNumber(cell, x, quoted)) return NumberDate(x, form, date);
  if (cell.kind == kReadYearPeriodDate || cell.kind == kReadYearMonthDayDate) return false;
  return LabelDate(SplitDateText(cell.text), form, date);
}

bool LooksLikeDate(const DateCell& cell) {
  if (cell.kind == kReadYearPeriodDate || cell.kind == kReadYearMonthDayDate) return true;
  // A quoted number looks like a date only as a year.
  double x = 0;
  bool quoted = false;
  if (cell.kind == kReadYearDate) return CellNumber(cell, x, quoted) && x == std::floor(x) && IsYear(static_cast<long long>(x));
  if (cell.kind != kReadLabel) return false;
  const Parts parts = SplitDateText(cell.text);
  if (!parts.ok || parts.n < 2) return false;
  bool number = false;
  for (int k = 0; k < parts.n; ++k) number = number || parts.at[k].type == Part::kNumber;
  return number;
}

DateColumnForm DecideDateColumn(int count, const std::function<DateCell(int)>& cellAt, const char* dateForm,
                                bool guessNumbers) {
  const bool byDateForm = dateForm && *dateForm;
  DateOrder order;
  ParseDateOrderText(byDateForm ? dateForm : nullptr, order);
  const FormLetters letters = LettersOf(byDateForm ? dateForm : nullptr);

  // The first cell of the data decides which forms are tried: texts
  // before it that look like no date (headings, notes above a table) are
  // no part of the column's dates.
  int first = -1;
  DateCell head;
  for (int i = 0; i < count && first < 0; ++i) {
    const DateCell c = cellAt(i);
    if (IsEmptyKind(c.kind) || (c.kind == kReadLabel && !LooksLikeDate(c))) continue;
    first = i;
    head = c;
  }
  DateColumnForm form;
  form.order = order;
  if (byDateForm) form.formText = dateForm;
  if (first < 0) return form;

  // Counts the cells of the data the form reads, and the first it does
  // not read; numbers read as dates must run as dates.
  const auto tally = [&](DateColumnForm& f, bool checkRuns, bool allOrNothing) {
    RunCheck runs;
    long read = 0, unread = 0;
    for (int i = first; i < count; ++i) {
      const DateCell c = cellAt(i);
      if (IsEmptyKind(c.kind)) continue;
      CalendarDate d;
      if (ReadDateCell(c, f, d)) {
        ++read;
        if (checkRuns) runs.Add(Key(d));
        continue;
      }
      if (f.firstUnread < 0) f.firstUnread = i;
      ++unread;
      if (allOrNothing) return false;
    }
    f.unread = unread;
    if (checkRuns && !runs.Holds()) return false;
    return read > 0 && read >= unread;
  };

  // Numbers joined by separators: the cells' own date kinds.
  if (IsCellDateKind(head.kind) || letters.day) {
    form.kind = DateColumnKind::kCellDates;
    form.periods = letters.day ? 0 : PeriodsOfLetter(letters.period);
    if (form.periods == 0 && !letters.day && head.kind == kReadYearPeriodDate) {
      // The mark between year and period fixes the frequency: 1970Q1, 2020M1.
      for (char c : head.text)
        if (c == 'Q' || c == 'q') form.periods = 4;
        else if (c == 'M' || c == 'm') form.periods = 12;
    }
    return form;
  }

  form.kind = DateColumnKind::kLabels;
  if (byDateForm) {
    // The DATEFORM says what the column holds: read by it, whatever order
    // the dates run in.
    form.fromDateForm = true;
    form.periods = letters.yearOnly ? 1 : PeriodsOfLetter(letters.period);
    form.periodFirst = letters.periodFirst;
    form.years = letters.yearOnly;
    form.packed = letters.packed && form.periods > 1;
    form.yearPointMonth = letters.period == 'm' && !letters.periodFirst;
    if (tally(form, false, false)) return form;
    DateColumnForm none;
    none.order = order;
    none.formText = form.formText;
    none.unread = form.unread;
    none.firstUnread = form.firstUnread;
    return none;
  }

  // Quarter and month labels: the first one fixes the form.
  const Parts headParts = head.kind == kReadLabel ? SplitDateText(head.text) : Parts();
  CalendarDate d;
  DateColumnForm probe = form;
  DateColumnForm none;
  if (LabelDate(headParts, probe, d)) {
    const Part& period = headParts.at[0].type == Part::kNumber && headParts.at[0].digits == 4 ? headParts.at[1]
                                                                                              : headParts.at[0];
    form.periods = period.type == Part::kQuarter ? 4 : 12;
    form.periodFirst = &period == &headParts.at[0];
    form.formText = period.type == Part::kQuarter ? (form.periodFirst ? "Qq y" : "y-Qq") : (form.periodFirst ? "m y" : "y-m");
    if (tally(form, false, false)) return form;
    // Too few of the labels read: the first that does not is told.
    none.unread = form.unread;
    none.firstUnread = form.firstUnread;
    return none;
  }

  // Numbers that are dates as a column: every cell must read, and the
  // dates run as dates do (quoted years may come in any order, as
  // quoted ones always have).
  double x = 0;
  bool quoted = false;
  if (CellNumber(head, x, quoted) && (guessNumbers || head.kind == kReadYearDate)) {
    const struct {
      bool years, packed, yearPointMonth;
      int periods;
      const char* text;
    } kNumberForms[] = {{true, false, false, 1, "y"}, {false, true, false, 12, "ym"}, {false, false, true, 12, "y.m"}};
    for (const auto& n : kNumberForms) {
      if (!guessNumbers && !n.years) continue;  // quoted years only
      DateColumnForm f = form;
      f.years = n.years;
      f.packed = n.packed;
      f.yearPointMonth = n.yearPointMonth;
      f.periods = n.periods;
      f.formText = n.text;
      const bool anyOrder = n.years && quoted;
      if (tally(f, !anyOrder, true)) return f;
    }
  }

  // No form reads the column: a first cell that looks like a date is
  // told (a column of texts is not searched further: ids, codes).
  if (LooksLikeDate(head)) {
    none.unread = 1;
    none.firstUnread = first;
  }
  return none;
}
