#include "instructions/dataio/series_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/text/char_source.h"
#include "core/text/na_value.h"
#include "dataio/read_records.h"
#include "language/statements/interpreter_state.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

SeriesCopy::SeriesCopy() {
  range.Init();
  calendar.SetDefault();
}

int SeriesCopy::SeriesCount() {
  cursor_ = 0;
  return static_cast<int>(series.size());
}

void SeriesCopy::GetSeriesInfo(CopySeriesInfo& info, SeriesHeader* header) {
  if (cursor_ >= series.size()) {
    info.valid = 0;
    return;
  }
  SERIES* s = series[cursor_++];
  info.calendar = calendar;
  EntrySpan defined{kEntryEmpty, kEntryEmpty};
  s->DefinedRange(defined);
  info.firstDefined = defined.first;
  info.lastDefined = defined.last;
  info.firstWrite = range.first != kEntryNotGiven ? range.first : defined.first;
  info.lastWrite = range.last != kEntryNotGiven ? range.last : defined.last;
  info.valid = info.lastWrite != kEntryEmpty ? 1 : 0;
  // Panel data by sub-periods is written from the start of a block.
  if (calendar.panelKind == kPanelIntraday && info.valid && calendar.panelSize > 0)
    info.firstWrite -= (info.firstWrite - 1) % calendar.panelSize;
  info.data = s;
  std::memset(info.name, 0, sizeof info.name);
  s->GetName(info.name);
  if (header) std::snprintf(header->name, sizeof header->name, "%s", info.name);
}

void SeriesCopy::GetValue(int entry, CopySeriesInfo& info) {
  info.value = NAValue;
  if (info.firstDefined == kEntryEmpty || entry < info.firstDefined || entry > info.lastDefined) return;
  auto* s = static_cast<SERIES*>(const_cast<void*>(info.data));
  if (const void* address = s->EntryAddress(entry)) std::memcpy(&info.value, address, sizeof info.value);
}

void SeriesCopy::GetValues(int first, int count, CopySeriesInfo& info, double* values) {
  const auto* s = static_cast<const SERIES*>(info.data);
  // A series whose entries have addresses of their own (the constant,
  // pseudo-series, panel lag checks) goes entry by entry.
  if (!s || s->entryCallback || s->builtIn || panelLagCheck || s->elementType != typeid_::kReal) {
    ECopySource::GetValues(first, count, info, values);
    return;
  }
  // The entries both defined and stored hold values; the rest NA.
  const bool held = info.firstDefined != kEntryEmpty && s->HasStorage();
  const std::int64_t from = held ? std::max<std::int64_t>({first, info.firstDefined, s->storedFirst}) : first;
  const std::int64_t to = held ? std::min<std::int64_t>({std::int64_t{first} + count - 1, info.lastDefined, s->storedLast})
                               : first - 1;
  if (from > to) {
    std::fill(values, values + count, NAValue);
    return;
  }
  // Only the ends the storage does not cover are filled: a long series
  // goes out in blocks that are copied whole.
  std::fill(values, values + (from - first), NAValue);
  std::memcpy(values + (from - first), s->RealData() + from, sizeof(double) * static_cast<std::size_t>(to - from + 1));
  std::fill(values + (to - first + 1), values + count, NAValue);
}

int SeriesCopy::GetOptions(CopyOptions& options) {
  options.organization = organization;
  options.withDates = dated;
  return 1;
}

int SeriesCopy::EntryIncluded(int entry) {
  if (!range.mask) return 1;
  if (entry < range.first || entry > range.last) return 0;
  return range.Flag(entry) ? 1 : 0;
}

int SeriesCopy::ReadTextLine(std::string& text) {
  TextSource* source = Interpreter().currentSource;
  text.clear();
  if (!source) return 1;
  // The rest of the current line (the instruction's, or the last title's),
  // then the next line, of which 255 characters are kept.
  source->SkipLine(0);
  char line[256];
  source->ReadRestOfLine(line, 255);
  text = line;
  return 1;
}
