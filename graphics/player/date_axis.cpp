// The entry axis of time-series graphs (record 29): slots per entry,
// month names, day numbers, years or entry numbers, and ticks at period
// boundaries; and entry shading (record 44).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/calendar/floor_division.h"
#include "graphics/player/graph_player.h"
#include "graphics/settings/graph_settings.h"
#include "graphics/settings/month_labels.h"

// Ties the calendar to the range on the axis: offsets count from 0, and offset 0 is the entry
// numbered first. The dates mean something only when dated is set.
struct GraphPlayer::DateCalendar {
  CalendarScheme scheme;
  std::int32_t first = 1;
  bool dated = false;
  // The date of the entry's period: a panel's entries take the dates of
  // their individual's periods, an intraday entry that of its day.
  CalendarDate Date(std::int64_t offset) const { return scheme.SplitPanelEntry(static_cast<int>(first + offset), nullptr); }
  // The month of a date, 1 to 12, or 0 when the calendar has no months.
  int Month(const CalendarDate& d) const {
    if (scheme.scheme == kSchemePeriodsPerYear) {
      const int p = scheme.periods;
      // Only a multiple of 12 periods divides into months. With 24 periods a year, period 5 falls
      // in month 4 / 2 + 1 = 3; quarterly data gives 0.
      if (p < 12 || p % 12 != 0) return 0;
      return (d.period - 1) / (p / 12) + 1;
    }
    return d.period;
  }
};

namespace {

// Sizes in entries, where 0 means the calendar has no such unit. They are estimates for choosing
// labels and ticks; the actual boundaries come from the dates.
struct PeriodUnits {
  int perMonth = 0, perYear = 0, minor = 0;
};

PeriodUnits DatePeriodUnits(const CalendarScheme& c) {
  PeriodUnits u;
  const int p = std::max<std::int32_t>(c.periods, 1);
  switch (c.scheme) {
    case kSchemePeriodsPerYear:
      u.perMonth = p % 12 == 0 ? p / 12 : 0;
      u.perYear = p;
      // The minor unit is a month when the year has more than 12 periods in whole months,
      // otherwise a quarter or a half year: 24 gives 2, 12 gives 3, 52 gives 13 and 6 gives 3. Odd
      // counts get none.
      if (p % 12 == 0 && p >= 13) u.minor = p / 12;
      else if (p % 4 == 0 && p > 4) u.minor = p / 4;
      else if (p % 2 == 1 || p < 3) u.minor = 0;
      else u.minor = p / 2;
      break;
    case kSchemeDaysPerWeek:
      // Counts 4 weeks to the month and 52 to the year, so a five-day week gives 20, 260 and 5.
      u.perMonth = 4 * p, u.perYear = 52 * p, u.minor = p;
      break;
    case kSchemeEveryNDays:
      // Adding 1 after the division rounds up: daily data gives 28 and 365, and every seventh day
      // gives 4 and 53.
      u.perMonth = 27 / p + 1, u.perYear = 364 / p + 1, u.minor = p == 1 ? 7 : 0;
      break;
    case kSchemeEveryNYears:
      u.perYear = 1;
      break;
    default: break;
  }
  // Each period of an intraday calendar holds panelSize entries, so every unit grows by that
  // factor; a unit of 0 stays 0.
  if (c.panelKind == kPanelIntraday) {
    const int k = std::max<std::int32_t>(c.panelSize, 1);
    u.perMonth *= k, u.perYear *= k, u.minor *= k;
  }
  return u;
}

const char* const kFullMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLetterMonths[12] = {"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"};

std::string MonthName(int tier, int month) {
  // Wraps any month number into the table, so 13 gives January and 0 gives December; the second
  // remainder is needed because the first can be negative.
  const int m = ((month - 1) % 12 + 12) % 12;
  const MonthLabelKind kinds[3] = {MonthLabelKind::kFull, MonthLabelKind::kShort, MonthLabelKind::kLetter};
  // Supplied names are used only as a complete set of 12; otherwise the built-in names for that
  // tier serve.
  if (const auto* labels = MonthLabels(kinds[tier]); labels && labels->size() == 12) return (*labels)[m];
  const char* const* table = tier == 0 ? kFullMonths : tier == 1 ? kShortMonths : kLetterMonths;
  return table[m];
}

std::string Number(std::int64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
  return text;
}

}  // namespace

// Entry f fills the slot from f to f + 1. Two different arguments give the middle of the span
// between them, equal ones that very place: with 12 entries, offset 0.1 and scale 0.72, (3, 3)
// gives 0.28 and (0, 3) gives 0.19.
double GraphPlayer::EntryX(double a, double b) const {
  const double n = static_cast<double>(entryCount_);
  return a == b ? entryOffset_ + a * entryScale_ / n : entryOffset_ + (a + b) * entryScale_ / (2 * n);
}

// Works in a fixed order: it reads the record, sets the entry geometry, stacks the label rows from
// the bottom, and only then knows boxBottom_, from which the ticks hang.
void GraphPlayer::DrawDateAxis() {
  ReadFont(0);
  const int labelled = ReadShort();
  const std::int32_t first = ReadInt32();
  const std::int32_t last = ReadInt32();
  DateCalendar cal;
  cal.first = first;
  cal.scheme.base = ReadInt32();
  cal.scheme.panelKind = ReadShort();
  cal.scheme.panelSize = ReadInt32();
  cal.scheme.scheme = ReadShort();
  cal.scheme.periods = ReadInt32();
  cal.scheme.panelDigits = ReadShort();
  cal.scheme.startYear = ReadShort();
  cal.scheme.startPeriod = ReadShort();
  cal.scheme.startDay = ReadShort();
  // Streams from files are untrusted: the calendar is held to what a
  // calendar can be.
  cal.scheme.panelSize = std::clamp<std::int32_t>(cal.scheme.panelSize, 1, 10000);
  // A period count of at least 1 keeps it usable as a divisor, and a week has no more than 7 days.
  cal.scheme.periods = std::clamp<std::int32_t>(cal.scheme.periods, 1, cal.scheme.scheme == kSchemeDaysPerWeek ? 7 : 10000);
  if (cal.scheme.panelKind < kPanelNone || cal.scheme.panelKind > kPanelIntraday) cal.scheme.panelKind = kPanelNone;
  cal.dated = cal.scheme.scheme >= kSchemePeriodsPerYear && cal.scheme.scheme <= kSchemeEveryNYears;
  boxTop_ = 1;
  boxBottom_ = 0;
  // The difference is taken in 64 bits because two 32-bit ends can lie further apart than 32 bits
  // hold. A reversed range counts as one entry, so dividing by n stays defined.
  const std::int64_t n = std::max<std::int64_t>(static_cast<std::int64_t>(last) - first + 1, 1);
  entryCount_ = static_cast<std::int32_t>(std::min<std::int64_t>(n, INT32_MAX));
  // The entries fill the middle 90 percent of the box, with 5 percent free at each side.
  entryOffset_ = boxLeft_ + 0.05 * (boxRight_ - boxLeft_);
  entryScale_ = 0.9 * (boxRight_ - boxLeft_);
  const double slot = entryScale_ / static_cast<double>(n);
  const PeriodUnits units = DatePeriodUnits(cal.scheme);
  periodWidth_ = slot * (cal.scheme.panelKind == kPanelIntraday ? cal.scheme.panelSize : 1);
  monthWidth_ = units.perMonth * slot;
  yearWidth_ = units.perYear * slot;
  // An axis without labels still leaves its entry geometry behind, because DrawEntryShading places
  // its areas and lines by it.
  if (!labelled || Ended()) return;
  // Drawing walks every entry: a stream cannot make it walk more than
  // the slots a device can show.
  if (n > 1000000) return;

  // Entries of several individuals are labelled by individual: dates would
  // run on past the last period as if the individuals followed each other.
  int firstIndividual = 1, lastIndividual = 1;
  const int firstPeriod = cal.scheme.PeriodEntryOf(first, &firstIndividual);
  cal.scheme.PeriodEntryOf(last, &lastIndividual);
  if (cal.scheme.panelKind == kPanelIndividuals && firstIndividual != lastIndividual) {
    DrawIndividualAxis(cal.scheme, first, last);
    return;
  }

  // Undated axes number their entries from the calendar's base: entry
  // `first` is numbered `base` (GRAPH's NUMBER, 1 by default); within one
  // individual of a panel, by the individual's periods.
  const bool undated = cal.scheme.scheme == kSchemeUndated || cal.scheme.scheme == kSchemeUndatedAlt;
  const std::int64_t firstEntry = cal.scheme.panelKind == kPanelIndividuals ? firstPeriod : first;
  const std::int64_t firstNumber = firstEntry + (undated ? std::int64_t{cal.scheme.base} - 1 : 0);
  double yearWidth, labelHeight, gap, h;
  if (cal.dated) {
    MeasureText("_1980", yearWidth, labelHeight);
  } else {
    double lowWidth;
    // Both ends are measured because the first number can be the wider one, as in a range from
    // -1000 to 5. The underscores add the space between neighbouring labels.
    MeasureText("__" + Number(firstNumber), lowWidth, labelHeight);
    MeasureText("__" + Number(firstNumber + n - 1), yearWidth, labelHeight);
    yearWidth = std::max(yearWidth, lowWidth);
  }
  MeasureText("__", gap, h);
  const double left = boxLeft_, right = boxRight_;
  // A label is drawn only when it lies wholly between the sides of the box; one that would stick
  // out is dropped, not moved.
  auto fits = [&](double centre, double half) { return centre - half >= left && centre + half <= right; };

  // Rows are stacked upwards from the bottom: years, then months, then days.
  int rows = 0;
  // The dates are worked out once, since the year, month and day rows each go through them.
  std::vector<CalendarDate> dates;
  if (cal.dated) {
    dates.reserve(static_cast<std::size_t>(n));
    for (std::int64_t f = 0; f < n; ++f) dates.push_back(cal.Date(f));
  }
  auto entryCentre = [&](std::int64_t f) { return EntryX(static_cast<double>(2 * f + 1) / 2, static_cast<double>(2 * f + 1) / 2); };
  int labelStep = 1;
  std::int64_t firstLabelled = 0;
  int scaleStep = 0;
  if (!cal.dated) {
    // Entry numbers: a round step whose labels do not touch.
    static const int kSteps[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000,
                                 20000, 25000, 50000, 100000, 200000, 500000, 1000000};
    // Takes the first step whose slots are as wide as a label: with slots of 0.01 and a width of
    // 0.08 that is 10. When none is wide enough, the largest step remains.
    for (int s : kSteps) {
      labelStep = s;
      if (s * slot >= yearWidth) break;
    }
    scaleStep = labelStep;
    for (std::int64_t f = 0; f < n; ++f) {
      // The test is on the entry's number, not its offset, so a range starting at 3 with step 5 is
      // labelled 5, 10, 15.
      if ((firstNumber + f) % labelStep != 0) continue;
      const double x = entryCentre(f);
      if (fits(x, yearWidth / 2)) Text(Number(firstNumber + f), 1, 3, 2, x, rows * labelHeight);
    }
    // The offset of the first labelled entry anchors the tick specs below, so that ticks fall on
    // the labelled entries.
    for (std::int64_t f = 0; f < n; ++f)
      if ((firstNumber + f) % labelStep == 0) {
        firstLabelled = f;
        break;
      }
    ++rows;
  } else {
    // Years.
    const double years = yearWidth * static_cast<double>(n) / (units.perYear * entryScale_);
    int k = years > 0 && years < 1e4 ? static_cast<int>(years) : 0;
    int v = k + 1;
    // The steps run 1, 2, 3, 5 and then in tens: k of 3 or 4 gives 5, k from 5 to 9 gives 10, and
    // 12 gives 20.
    if (k == 3) v = 5;
    if (v > 5) v = (k / 10 + 1) * 10;
    if (cal.scheme.scheme == kSchemeEveryNYears) v *= cal.scheme.periods;
    labelStep = v;
    bool anyYear = false;
    for (std::int64_t f = 0; f < n;) {
      const int year = dates[f].year;
      std::int64_t g = f;
      while (g < n && dates[g].year == year) ++g;
      const double centre = EntryX(static_cast<double>(f), static_cast<double>(g));
      // Short steps count from the first year shown, so step 3 from 1991 marks 1991 and 1994;
      // steps of 5 and more fall on multiples, such as 1995 and 2000.
      const bool onStep = v < 5 ? (std::int64_t{year} - dates[0].year) % v == 0 : year % v == 0;
      if (onStep && fits(centre, yearWidth / 2)) {
        Text(Number(year), 1, 3, 2, centre, rows * labelHeight);
        anyYear = true;
      }
      f = g;
    }
    if (anyYear || true) ++rows;
    // Months.
    int tier = -1;
    double tierWidth = 0;
    // Tries full, short and one-letter names in turn and keeps the first form whose widest name
    // plus gap fits an average month. If none fits, tier stays -1 and the axis has no month row.
    if (monthWidth_ > 0) {
      for (int t = 0; t < 3 && tier < 0; ++t) {
        double widest = 0;
        for (int m = 1; m <= 12; ++m) {
          double w;
          MeasureText(MonthName(t, m), w, h);
          widest = std::max(widest, w);
        }
        if (widest + gap <= monthWidth_) tier = t, tierWidth = widest + gap;
      }
    }
    if (tier >= 0) {
      for (std::int64_t f = 0; f < n;) {
        // The run also ends where the year changes, so the same month of two adjoining years is
        // not merged into one label.
        const int month = cal.Month(dates[f]);
        std::int64_t g = f;
        while (g < n && cal.Month(dates[g]) == month && dates[g].year == dates[f].year) ++g;
        const double centre = EntryX(static_cast<double>(f), static_cast<double>(g));
        if (month >= 1 && fits(centre, tierWidth / 2)) Text(MonthName(tier, month), 1, 3, 2, centre, rows * labelHeight);
        f = g;
      }
      ++rows;
      // Day numbers on weekly and daily calendars.
      if (tier == 0 && (cal.scheme.scheme == kSchemeDaysPerWeek || cal.scheme.scheme == kSchemeEveryNDays)) {
        double dayWidth;
        MeasureText("_11", dayWidth, h);
        int step = 0;
        // Numbers every entry if there is room, otherwise one per minor unit, such as every fifth
        // entry of a five-day week; with neither, the row is left out.
        if (periodWidth_ >= dayWidth) step = 1;
        else if (units.minor > 0 && units.minor * periodWidth_ >= dayWidth) step = units.minor;
        if (step > 0) {
          for (std::int64_t f = 0; f < n; f += step)
            Text(Number(dates[f].day), 1, 3, 2, entryCentre(f), rows * labelHeight);
          ++rows;
        }
      }
    }
  }
  // The ticks hang from the axis into a band of their own above the labels.
  boxBottom_ = rows * labelHeight + digitWidth_;

  // Tick specs.
  const double d = digitWidth_;
  // A spec holds a kind, a step and an offset: kind 0 marks new years, kind 1 new months, and kind
  // 2 entries counted from the offset.
  DateTickSpec major, minor;
  if (!cal.dated) {
    major = {2, labelStep, static_cast<std::int32_t>(firstLabelled)};
    int t = 0;
    // Minor ticks divide the label step by 4, 5 or 2, whichever first comes out whole and wide
    // enough: step 20 gives 5, step 50 gives 10, and step 2 gives 1.
    const int candidates[4] = {scaleStep > 2 ? scaleStep : 0, labelStep % 4 == 0 ? labelStep / 4 : 0,
                               labelStep % 5 == 0 ? labelStep / 5 : 0, labelStep % 2 == 0 ? labelStep / 2 : 0};
    for (int c : candidates)
      if (c > 0 && c < labelStep && c * slot > d / 3) {
        t = c;
        break;
      }
    // The remainder keeps the minor ticks in phase with the major ones: with the first label at
    // offset 7 and t of 5 they fall on 2, 7 and 12.
    if (t > 0) minor = {2, t, static_cast<std::int32_t>(firstLabelled % t)};
  } else {
    const bool annual = units.perYear == 1;
    // When years are the only unit or their labels are thinned, major ticks mark years: each one
    // if there is room, otherwise a quarter, a fifth or a half of the label step.
    if (annual || labelStep > 1) {
      int step = 0;
      if (d < 3 * yearWidth_) step = 1;
      else
        for (int div : {4, 5, 2})
          if (labelStep % div == 0 && d < 3 * (labelStep / div) * yearWidth_) {
            step = labelStep / div;
            break;
          }
      if (step > 0) {
        const std::int64_t start = dates.empty() ? 0 : dates[0].year;
        // Rounds the first year up to a multiple of the step, so 1993 with step 5 gives 1995 as
        // the reference year.
        major = {0, step, static_cast<std::int32_t>(std::clamp<std::int64_t>((start + step - 1) / step * step, INT32_MIN, INT32_MAX))};
      }
    } else if (cal.scheme.scheme == kSchemeDaysPerWeek || cal.scheme.scheme == kSchemeEveryNDays) {
      if (d < 3 * monthWidth_) major = {1, 1, 0};
      else if (d < 9 * monthWidth_) major = {1, 3, 0};
    } else {
      // On a calendar without months, Month gives 0 for every entry, so a new month occurs only
      // with a new year and these ticks mark the years.
      major = {1, 1, 0};
    }
    if (d < 3 * periodWidth_) minor = {2, 1, 0};
    else if (units.minor > 0 && d < 3 * units.minor * periodWidth_) minor = {2, units.minor, 0};
  }
  DrawDateTicks(cal, major, minor, boxBottom_);
}

// One label per individual (or per round step of individuals when their
// numbers would touch), centred under its entries, and a tick where each
// labelled individual begins.
void GraphPlayer::DrawIndividualAxis(const CalendarScheme& calendar, std::int32_t first, std::int32_t last) {
  const std::int64_t size = calendar.panelSize;
  const std::int64_t n = std::int64_t{last} - first + 1;
  // Entries count from 1, hence the shift: with size 10, entry 10 belongs to individual 1 and
  // entry 11 to individual 2.
  const std::int64_t firstIndividual = FloorDiv(first - 1LL, size) + 1, lastIndividual = FloorDiv(last - 1LL, size) + 1;
  double labelWidth, labelHeight;
  MeasureText("__" + Number(lastIndividual), labelWidth, labelHeight);
  // The width a full individual takes on the axis, against which the step below is chosen.
  const double block = entryScale_ * static_cast<double>(size) / static_cast<double>(n);
  std::int64_t step = 1;
  for (const std::int64_t s : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000}) {
    step = s;
    if (static_cast<double>(s) * block >= labelWidth) break;
  }
  auto labelled = [&](std::int64_t i) { return step == 1 || i % step == 0; };
  for (std::int64_t i = firstIndividual; i <= lastIndividual; ++i) {
    if (!labelled(i)) continue;
    // The span is clipped to the entries shown, with from included and to excluded. For size 10
    // and entries 4 to 25, individual 1 gets 0 to 7 and individual 2 gets 7 to 17.
    const std::int64_t from = std::max<std::int64_t>((i - 1) * size + 1, first) - first;
    const std::int64_t to = std::min<std::int64_t>(i * size, last) - first + 1;
    const double centre = EntryX(static_cast<double>(from), static_cast<double>(to));
    if (centre - labelWidth / 2 >= boxLeft_ && centre + labelWidth / 2 <= boxRight_)
      Text(Number(i), 1, 3, 2, centre, 0);
  }
  boxBottom_ = labelHeight + digitWidth_;
  SetLineStyle(0, 0, 0);
  // These ticks stand on the boundary between two slots, unlike those of DrawDateTicks, which
  // stand at the middle of an entry.
  auto tick = [&](std::int64_t offset) {
    const double x = EntryX(static_cast<double>(offset), static_cast<double>(offset));
    MoveTo(x, boxBottom_);
    LineTo(x, boxBottom_ - digitWidth_);
    StrokePath();
  };
  // An individual whose first entry lies before the range gets no tick, since its beginning is not
  // on the axis.
  for (std::int64_t i = firstIndividual; i <= lastIndividual; ++i)
    if (labelled(i) && (i - 1) * size + 1 >= first) tick((i - 1) * size + 1 - first);
  // With every individual marked, the last one's end closes its span.
  if (step == 1 && last % size == 0) tick(n);
}

void GraphPlayer::DrawDateTicks(const DateCalendar& cal, const DateTickSpec& major, const DateTickSpec& minor,
                                double y) {
  // Panels by individual get no ticks here; DrawIndividualAxis draws its own when several are
  // shown.
  if (cal.scheme.panelKind == kPanelIndividuals) return;
  SetLineStyle(0, 0, 0);
  CalendarDate previous;
  auto marks = [&](const DateTickSpec& spec, std::int64_t f, const CalendarDate& date, bool newYear,
                   bool newMonth) {
    switch (spec.kind) {
      case 0: return newYear && spec.step > 0 && (std::int64_t{date.year} - spec.offset) % spec.step == 0;
      // Months are counted from January, so step 3 marks months 1, 4, 7 and 10.
      case 1: return newMonth && spec.step > 0 && (cal.Month(date) - 1) % spec.step == 0;
      case 2: return spec.step > 0 && (f - spec.offset) % spec.step == 0;
      default: return false;
    }
  };
  for (std::int64_t f = 0; f < entryCount_; ++f) {
    CalendarDate date;
    if (cal.dated) date = cal.Date(f);
    // The first entry counts as the start of both a year and a month, since it has no predecessor
    // to compare with.
    const bool newYear = cal.dated && (f == 0 || date.year != previous.year);
    const bool newMonth = cal.dated && (f == 0 || cal.Month(date) != cal.Month(previous) || newYear);
    previous = date;
    double length = 0;
    // The major spec is tried first, so an entry that meets both gets one tick of full length.
    if (marks(major, f, date, newYear, newMonth)) length = digitWidth_;
    else if (marks(minor, f, date, newYear, newMonth)) length = digitWidth_ / 2;
    if (length == 0) continue;
    const double x = EntryX(static_cast<double>(2 * f + 1) / 2, static_cast<double>(2 * f + 1) / 2);
    MoveTo(x, y);
    LineTo(x, y - length);
    StrokePath();
  }
}

// Reads two lists, each ended by a negative number: ranges of entries to shade, then single
// entries to mark with a line. Both are placed by the entry geometry that DrawDateAxis sets.
void GraphPlayer::DrawEntryShading() {
  const double n = static_cast<double>(entryCount_);
  for (;;) {
    const std::int32_t start = ReadInt32();
    if (start < 0 || Ended()) break;
    const std::int32_t end = ReadInt32();
    FillStyleOrPlain(TheGraphSettings()[GraphSettings::kShading]);
    // Start and end are slot boundaries, so a range from 2 to 5 covers the slots 2, 3 and 4.
    Rectangle(entryOffset_ + start * entryScale_ / n, boxTop_, entryOffset_ + end * entryScale_ / n, boxBottom_, 0);
  }
  for (;;) {
    const std::int32_t k = ReadInt32();
    if (k < 0 || Ended()) break;
    LineStyleOrPlain(TheGraphSettings()[GraphSettings::kGrid]);
    // Adding half a slot puts the line through the middle of entry k, where DrawDateTicks also
    // places its ticks.
    const double c = entryOffset_ + (2.0 * k + 1) * entryScale_ / (2 * n);
    Segment(c, boxTop_, c, boxBottom_);
  }
}
