/*
 * Builds the text columns of a series entry and joins them with tabs, in the order of
 * SeriesColumn.
 */
#include "gui/data/series_lines.h"

#include <cstring>

std::string SeriesDatesText(const SeriesListEntry& entry) {
  // Without this check the last date would be asked for entry 0 or below.
  if (entry.observations <= 0) return "No Data";
  const std::string first = entry.dates.EntryToText(1, true);
  const std::string last = entry.dates.EntryToText(entry.observations, true);
  return first + std::string(first.size() <= 7 ? 2 : 1, ' ') + last;
}

std::string SeriesFrequencyCode(const SeriesListEntry& entry) { return entry.dates.FrequencyText(true); }

const char* SeriesFirstComment(const SeriesListEntry& entry) { return entry.commentCount >= 1 ? entry.comment1 : ""; }

std::string SeriesLineText(const SeriesListEntry& entry) {
  // The length is bounded by the array, so a name without a NUL is not read past its end.
  std::string text(entry.name, strnlen(entry.name, kEntryNameSize));
  text += '\t';
  text += std::to_string(entry.observations);
  text += '\t';
  text += SeriesFrequencyCode(entry);
  text += '\t';
  text += SeriesDatesText(entry);
  text += '\t';
  text += SeriesFirstComment(entry);
  return text;
}
