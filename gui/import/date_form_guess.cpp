#include "gui/import/date_form_guess.h"

#include <algorithm>
#include <array>

namespace {

// Only a year reaches this; only a day (of the others) reaches kDaySize.
constexpr long long kYearSize = 32;
constexpr long long kDaySize = 13;
constexpr long long kQuarters = 4, kMonths = 12;

// The one field (other than `except`) whose largest value reaches size:
// its index, -1 when none, -2 when more than one.
int OnlyFieldReaching(const DateFieldStatistics& s, long long size, int except) {
  int found = -1;
  for (int k = 0; k < s.fieldCount; ++k) {
    if (k == except || s.fields[k].largest < size) continue;
    if (found != -1) return -2;
    found = k;
  }
  return found;
}

char PeriodLetter(const DateFieldStatistics::Field& f) {
  if (f.Range() == kQuarters) return 'q';
  if (f.Range() == kMonths) return 'm';
  return 'p';
}

// Field a changes less often than field b: fewer changes, else the smaller
// range; at full equality the second field is slower than the first and
// the third faster than both.
bool Slower(const DateFieldStatistics& s, int a, int b) {
  const DateFieldStatistics::Field &fa = s.fields[a], &fb = s.fields[b];
  if (fa.changes != fb.changes) return fa.changes < fb.changes;
  if (fa.Range() != fb.Range()) return fa.Range() < fb.Range();
  constexpr int kTieOrder[3] = {1, 0, 2};
  return kTieOrder[a] < kTieOrder[b];
}

std::string Join(const DateFieldStatistics& s, const char* letters) {
  std::string form;
  for (int k = 0; k < s.fieldCount; ++k) {
    if (k) form += s.separator;
    form += letters[k];
  }
  return form;
}

}  // namespace

std::string GuessDateForm(const DateFieldStatistics& s) {
  if (s.dates == 0 || s.fieldCount < 1 || s.fieldCount > 3) return {};
  const int sizedYear = OnlyFieldReaching(s, kYearSize, -1);
  if (sizedYear == -2) return {};
  const int sizedDay = OnlyFieldReaching(s, kDaySize, sizedYear);
  if (sizedDay == -2) return {};
  if (s.fieldCount == 1) return "y";
  char letters[3] = {};
  if (s.fieldCount == 2) {
    int year = sizedYear;
    if (year < 0) year = s.fields[0].changes >= s.fields[1].changes ? 1 : 0;
    letters[year] = 'y';
    letters[1 - year] = PeriodLetter(s.fields[1 - year]);
    return Join(s, letters);
  }
  std::array<int, 3> bySpeed = {0, 1, 2};  // slowest first
  std::sort(bySpeed.begin(), bySpeed.end(), [&](int a, int b) { return Slower(s, a, b); });
  int year = sizedYear;
  if (year < 0) year = bySpeed[0] != sizedDay ? bySpeed[0] : bySpeed[1];
  int day = sizedDay;
  // A year written first is followed by its month and then its day, as a
  // read without a form takes such a date (2024-03-01), unless the middle
  // field is a day by its size.
  if (day < 0 && sizedYear == 0) day = 2;
  // Of two fields neither of which must be the day, one that is 1 in
  // every date is the day: each date is then a period's start (ISO months
  // and quarters, 2023-04-01), as DATA reads such dates without a form.
  if (day < 0 && year == bySpeed[0]) {
    const auto alwaysOne = [&](int k) { return k != year && s.fields[k].smallest == 1 && s.fields[k].largest == 1; };
    const int other1 = year == 0 ? 1 : 0, other2 = 3 - year - other1;
    if (alwaysOne(other1) != alwaysOne(other2)) day = alwaysOne(other1) ? other1 : other2;
  }
  if (day < 0) {
    if (sizedYear >= 0 && year != bySpeed[0]) {
      // A year changing fastest: the field at the other end of the text;
      // the middle field of the text changing fastest: the slower other.
      if (year == bySpeed[1] || year == 1) day = bySpeed[0];
      else day = year == 0 ? 2 : 0;
    } else {
      day = bySpeed[2];
    }
  }
  const int month = 3 - year - day;
  letters[year] = 'y';
  letters[day] = 'd';
  letters[month] = 'm';
  return Join(s, letters);
}
