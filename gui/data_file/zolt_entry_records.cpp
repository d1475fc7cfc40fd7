/*
 * Carries series headers between list entries and an engine's current entry, and appends whole
 * series to a file. Callers choose the current entry before storing or loading a header.
 */
#include "gui/data_file/zolt_entry_records.h"

#include <cstring>

void StoreEntryHeader(ZOLTCore& engine, const SeriesListEntry& entry) {
  engine.SetName(entry.name);
  // A line past the count is stored empty, so that no older text lingers
  // in the record behind a smaller count.
  engine.SetComment(0, entry.commentCount >= 1 ? entry.comment1 : nullptr);
  engine.SetComment(1, entry.commentCount >= 2 ? entry.comment2 : nullptr);
  engine.SetComments(entry.commentCount, nullptr);
  engine.SetDates(entry.dates);
}

void AppendEntryToFile(ZOLTCore& engine, const SeriesListEntry& entry, const double* values) {
  engine.NewEntry(0);
  StoreEntryHeader(engine, entry);
  engine.WriteValues(entry.observations, values);
  // Written last, when the header and the observation count that comes with the values are both in
  // place.
  engine.WriteEntry();
}

void LoadEntryHeader(const ZOLTCore& engine, SeriesListEntry& entry) {
  char name[kZOLTNameBytes + 1];
  engine.GetName(name);
  std::size_t length = std::strlen(name);
  while (length > 0 && name[length - 1] == ' ') --length;
  // Clearing the whole field first ends the trimmed name with a zero: "GDP" padded with blanks is
  // stored as "GDP".
  std::memset(entry.name, 0, sizeof entry.name);
  std::memcpy(entry.name, name, length);
  char comments[2][kEntryCommentSize];
  // The two rows lie back to back, so one pointer serves for both lines.
  entry.commentCount = engine.GetComments(&comments[0][0]);
  std::memcpy(entry.comment1, comments[0], kEntryCommentSize);
  std::memcpy(entry.comment2, comments[1], kEntryCommentSize);
  engine.GetDates(entry.dates);
  entry.observations = engine.ObservationCount();
}
