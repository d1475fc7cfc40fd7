/*
 * Carries series between windows by drag. One half replays dropped entries as a series reader,
 * giving a name, then a header, then values one at a time from the entry's loaded buffer. The
 * other half lets a data window act as source, walking its selection, and as target, where the
 * notices between begin and end form one undo step.
 */
#include "gui/data/data_drop.h"

#include <cstdio>

#include "core/text/na_value.h"
#include "dataio/read_records.h"
#include "dataio/shared_text.h"
#include "gui/data/data_document.h"

// ---- the reader of dropped series

int DataDrop::NextSeries(SeriesHeader& header) {
  if (next_ >= static_cast<int>(entries_.size())) return 0;
  current_ = entries_[static_cast<std::size_t>(next_++)];
  taken_ = 0;
  SetSharedText(current_->name);
  std::snprintf(header.name, sizeof header.name, "%s", current_->name);
  return 1;
}

int DataDrop::ReadHeader(SeriesHeader& header) {
  if (!current_) return 0;
  fileDates = current_->dates;
  observations = current_->observations;
  if (current_->commentCount >= 1) header.AddComment(current_->comment1);
  if (current_->commentCount >= 2) header.AddComment(current_->comment2);
  return 1;
}

int DataDrop::NextValue() {
  if (!current_ || taken_ >= current_->observations) return 0;
  // An entry with no loaded buffer still yields its full observation count, each value missing.
  value = current_->loadedValues ? current_->loadedValues[taken_] : NAValue;
  ++taken_;
  return 1;
}

int DataDrop::ValueKind() { return IsNA(value) ? kReadMissing : kReadReal; }

// ---- the data window as a drag source and a drop target

int EDataDocument::BeginDragItems(int* format, std::string&) {
  *format = kDragFormat;
  return Items().RewindCursor() > 0 ? 1 : 0;
}

int EDataDocument::NextDragItem(int* format, std::string&, const void** item) {
  const EList::Value next = Items().NextSelected();
  if (next < 0) return 0;
  const int entry = static_cast<int>(next);
  // The target receives only a pointer to the entry, so the values must be loaded first;
  // EndDragItems releases them.
  LoadSeries(entry);
  *format = kDragFormat;
  *item = Entry(entry);
  return 1;
}

void EDataDocument::DropData(const ZonePoint* newPoint, const ZonePoint* oldPoint) {
  // Unmarking the old row first keeps the highlight when both points fall on the same row.
  if (oldPoint) SetDropHighlight(RowFromY(oldPoint->y), 0);
  if (newPoint) SetDropHighlight(RowFromY(newPoint->y), 1);
}

int EDataDocument::BeginNotice(int code) {
  if (code != kDragFormat) return 0;
  BeginStep("Additions");
  return 1;
}

int EDataDocument::HandleNotice(int code, int, int, const void* item) {
  if (code != kDragFormat || !item) return 0;
  const auto* entry = static_cast<const SeriesListEntry*>(item);
  AddSeriesEntry(*entry, entry->loadedValues);
  return 1;
}

int EDataDocument::EndNotice() {
  EndStep();
  SetModified();
  return 1;
}
