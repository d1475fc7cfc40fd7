/*
 * Turns series into text and sends it to the unit in whole lines. BeginSeries writes the heading
 * and fixes the layout, which WriteValue then follows by its running count. Each value line opens
 * with its own newline, so a line stays in pending_ until the next one starts or EndSeries ends
 * it.
 */
#include "dataio/formats/portable_copy.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/calendar/day_numbers.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/formats/text_lines.h"
#include "core/text/output_sink.h"
#include "dataio/read_records.h"

// Whole lines go to the unit.
void CopyPortable::Put(const std::string& text) {
  pending_ += text;
  std::size_t start = 0;
  for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', start)) {
    SendTextLine(unit, pending_.substr(start, end + 1 - start));
    start = end + 1;
  }
  pending_.erase(0, start);
}

void CopyPortable::BeginSeries(const CopySeriesInfo& info, const SeriesHeader& header) {
  calendar_ = info.calendar;
  first_ = info.firstWrite;
  count_ = 0;
  std::string head = "\n\n\n " + std::string(info.name) + "\n";
  head += " " + calendar_.FrequencyText(false) + " Data From " + calendar_.EntryToText(info.firstWrite, true) +
          " To " + calendar_.EntryToText(info.lastWrite, true) + "\n";
  for (int i = 0; i < header.commentCount && i < 2; ++i) head += " " + std::string(header.comments[i]) + "\n";
  head += "\n" + std::string(79, '=');
  Put(head);

  // Quarters or month groups of four share a line; weekdays a line of
  // five; anything else runs five to a line from the first value.
  offset_ = 0;
  if (calendar_.scheme == kSchemePeriodsPerYear && calendar_.panelKind == kPanelNone) {
    perLine_ = 4;
    width_ = 15;
    decimals_ = 8;
    indent_ = 16;
    // A monthly series from July gives (7 - 1) % 4 = 2, so its first line is labelled May and two
    // positions stay blank.
    offset_ = (calendar_.EntryToDate(first_).period - 1) % 4;
    if (offset_ < 0) offset_ += 4;
  } else {
    perLine_ = 5;
    width_ = 12;
    decimals_ = 5;
    indent_ = 13;
    if (calendar_.scheme == kSchemeDaysPerWeek && calendar_.periods > 1 && calendar_.panelKind == kPanelNone) {
      const CalendarDate d = calendar_.EntryToDate(first_);
      const std::int32_t day = DateToDayNumber(d.year, d.period, d.day);
      // The remainder by 7 places the day in its week; the one by 5 keeps it on a line of five, so
      // 5 and 6 become 0 and 1.
      offset_ = d.year >= 100 ? (day + 6) % 7 % 5 : day % 7 % 5;
      if (offset_ < 0) offset_ += 5;
    }
  }
}

void CopyPortable::WriteValue(const double* value) {
  std::string text;
  // With offset_ 2 and four to a line, the first line takes two values and the next starts at
  // count_ 2, as (2 + 2) % 4 is 0. The second test starts a first line that is not full.
  if ((offset_ + count_) % perLine_ == 0 || (count_ == 0 && offset_ != 0)) {
    const int lineStart = count_ == 0 ? first_ - offset_ : first_ + count_;
    char label[16];
    std::snprintf(label, sizeof label, "%10.10s", calendar_.EntryToText(lineStart, true).c_str());
    text = "\n" + std::string(label);
    if (count_ == 0) text += std::string(static_cast<std::size_t>(offset_ * indent_), ' ');
  }
  // Room for the largest double in fixed notation, which has 309 digits before the point.
  char field[400];
  if (IsNA(*value) || !std::isfinite(*value))
    std::snprintf(field, sizeof field, " %*s", width_, "NA");
  else
    std::snprintf(field, sizeof field, " %*.*f", width_, decimals_, *value);
  text += field;
  Put(text);
  ++count_;
}

void CopyPortable::EndSeries(const CopySeriesInfo&) { Put("\n"); }
