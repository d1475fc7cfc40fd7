/*
 * Keeps the entries of a series-list window, the rows that show them and the records that undo and
 * redo their changes. entries_ and loaded_ run in parallel, and a row holds an entry's position,
 * counted from 1, so sorting and filtering rearrange rows without moving entries. A deleted entry
 * keeps its place and is only left out of the rows, which keeps recorded positions valid. An edit
 * records the entry's image before and after, and replay copies one of them back. RefreshRows then
 * rebuilds, sorts and repaints the rows.
 */
#include "gui/data/data_document.h"

#include <algorithm>
#include <cstring>

#include "core/text/na_value.h"
#include "core/text/string_helpers.h"
#include "gui/data/data_layout_dialog.h"
#include "gui/data/series_filter.h"
#include "gui/data/series_lines.h"

EDataDocument::EDataDocument(WindowHost& host, EDocument* owner)
    : EWindow(host), EDocument(host), EListDocument(host, kListFlags, owner), EUndoDocument(host) {
  entries_.reserve(kEntryCapacityStep);
  SetDragFormat(kDragFormat);
  // The tab stops come from the column table that the catalog export also uses, so list and
  // catalog share their widths.
  for (const CatalogColumn& c : kCatalogColumns) AddTabStop(c.width, c.kind, c.sample);
}

EDataDocument::~EDataDocument() = default;

// ---- entries

SeriesListEntry* EDataDocument::Entry(int item) {
  // Item 1 is entries_[0]; item 0, which RowEntry gives for a row outside the list, yields null.
  // The pointer must not be kept across InsertEntry or ClearEntries, since the vector may move or
  // empty.
  return item >= 1 && item <= EntryCount() ? &entries_[static_cast<std::size_t>(item - 1)] : nullptr;
}

const char* EDataDocument::EntryName(int item) {
  const SeriesListEntry* e = Entry(item);
  return e ? e->name : "";
}

const char* EDataDocument::EntryComment(int item, int k) {
  const SeriesListEntry* e = Entry(item);
  if (!e || k < 0 || k >= e->commentCount) return "";
  return k == 0 ? e->comment1 : e->comment2;
}

int EDataDocument::EntryObservations(int item) {
  const SeriesListEntry* e = Entry(item);
  return e ? e->observations : 0;
}

const CalendarScheme* EDataDocument::EntryCalendar(int item) {
  const SeriesListEntry* e = Entry(item);
  return e ? &e->dates : nullptr;
}

int EDataDocument::EntrySourceRecord(int item) {
  const SeriesListEntry* e = Entry(item);
  return e ? e->sourceRecord : 0;
}

// Ignores case and also finds deleted entries, which is how AddSeriesEntry can bring one back. The
// first match wins; -1 means none.
int EDataDocument::FindSeriesByName(const char* name) {
  for (int j = 1; j <= EntryCount(); ++j)
    if (CompareNoCase(entries_[static_cast<std::size_t>(j - 1)].name, name) == 0) return j;
  return -1;
}

// Entries count from 1, so 120 observations give the range 1 to 120. A series without observations
// is marked not valid, and an unknown item leaves info untouched.
void EDataDocument::GetSeriesInfo(int item, CopySeriesInfo& info) {
  const SeriesListEntry* e = Entry(item);
  if (!e) return;
  std::snprintf(info.name, sizeof info.name, "%.16s", e->name);
  info.calendar = e->dates;
  info.firstWrite = info.firstDefined = 1;
  info.lastWrite = info.lastDefined = e->observations;
  info.valid = e->observations > 0 ? 1 : 0;
  info.data = e;
}

// The document owns these buffers, and ClearEntries does not free them, because entries and undo
// images hold plain pointers to them. A count of 0 still gets one element.
double* EDataDocument::NewValueBuffer(int count) {
  valueBuffers_.push_back(std::make_unique<double[]>(static_cast<std::size_t>(std::max(count, 1))));
  return valueBuffers_.back().get();
}

// Knows only the values held in newValues: asked for 10 when 6 are held, it fills the last 4 with
// NA. A window with a source of its own overrides this, as FREDSeriesWindow does.
void EDataDocument::ReadSeriesValues(int item, double* values, int count) {
  const SeriesListEntry* e = Entry(item);
  const int held = e && e->newValues ? std::min(count, e->observations) : 0;
  for (int i = 0; i < count; ++i) values[i] = i < held ? e->newValues[i] : NAValue;
}

void EDataDocument::LoadSeries(int item) {
  SeriesListEntry* e = Entry(item);
  if (!e) return;
  std::vector<double>& buffer = loaded_[static_cast<std::size_t>(item - 1)];
  buffer.assign(static_cast<std::size_t>(std::max(e->observations, 0)), NAValue);
  ReadSeriesValues(item, buffer.data(), e->observations);
  // Points into the buffer in loaded_. Later insertions may move the vectors but not their
  // storage, so the pointer lasts until the series is loaded again or released.
  e->loadedValues = buffer.data();
}

void EDataDocument::ReleaseLoadedValues() {
  for (std::size_t i = 0; i < loaded_.size(); ++i) {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // The entry's pointer must be cleared along with it.
    std::vector<double>().swap(loaded_[i]);
    entries_[i].loadedValues = nullptr;
  }
}

// Gives NA outside the range and also before LoadSeries, when the buffer is still empty.
double EDataDocument::GetSeriesValue(int item, int entry) {
  if (item < 1 || item > EntryCount()) return NAValue;
  const std::vector<double>& buffer = loaded_[static_cast<std::size_t>(item - 1)];
  return entry >= 1 && entry <= static_cast<int>(buffer.size()) ? buffer[static_cast<std::size_t>(entry - 1)]
                                                                 : NAValue;
}

int EDataDocument::InsertEntry(const SeriesListEntry& entry, int state, int sourceRecord, double* newValues) {
  // Doubling: a file of 10^4 series would copy the list twenty times over
  // in steps of a fixed size.
  if (entries_.size() == entries_.capacity()) entries_.reserve(entries_.size() * 2);
  SeriesListEntry added = entry;
  // A loaded buffer belongs to one position, so the new entry must not carry over the pointer of
  // the entry it was copied from.
  added.loadedValues = nullptr;
  added.sourceRecord = sourceRecord;
  added.newValues = newValues;
  added.position = EntryCount() + 1;
  added.state = state;
  entries_.push_back(added);
  // Grows loaded_ in step with entries_, since both are indexed by position - 1.
  loaded_.emplace_back();
  return added.position;
}

void EDataDocument::ClearEntries() {
  entries_.clear();
  loaded_.clear();
}

// Writes an image over an entry but keeps the position and loaded buffer that belong to the place.
// The deleted state is not combined with other bits: such an image takes stateBits alone.
void EDataDocument::SetEntryImage(int position, int stateBits, const SeriesListEntry& image) {
  SeriesListEntry* e = Entry(position);
  if (!e) return;
  double* loaded = e->loadedValues;
  *e = image;
  e->loadedValues = loaded;
  e->position = position;
  e->state = image.state == kEntryDeleted ? stateBits : (image.state | stateBits);
  SetTextFlag(1);
}

// Replaces the entry of the same name, or appends a new one, with its own copy of the values; a
// null values pointer gives all NA.
int EDataDocument::AddSeriesEntry(const SeriesListEntry& series, const double* values) {
  int position = FindSeriesByName(series.name);
  SeriesListEntry before;
  // For a new series the image before is a deleted entry, so undoing the addition takes its line
  // out of the list while its position remains.
  before.state = kEntryDeleted;
  if (position > 0) before = *Entry(position);
  SeriesListEntry after = before;
  std::memcpy(after.name, series.name, sizeof after.name);
  after.name[kEntryNameSize - 1] = 0;
  after.commentCount = series.commentCount;
  std::memcpy(after.comment1, series.comment1, sizeof after.comment1);
  std::memcpy(after.comment2, series.comment2, sizeof after.comment2);
  after.dates = series.dates;
  after.observations = std::max(series.observations, 0);
  // A fresh buffer on each call leaves the old values intact for the image before, which still
  // points to them.
  double* buffer = NewValueBuffer(after.observations);
  for (int i = 0; i < after.observations; ++i) buffer[i] = values ? values[i] : NAValue;
  after.newValues = buffer;
  if (position < 0) {
    position = InsertEntry(after, kEntryNew, 0, buffer);
  } else {
    // A deleted entry of that name comes back as a changed one.
    after.state = before.state > 0 ? (before.state | kEntryHeaderChanged | kEntryValuesChanged)
                                   : (kEntryHeaderChanged | kEntryValuesChanged);
    SetEntryImage(position, 0, after);
  }
  // Read back from the list because position, source record and state are settled on storing, and
  // redo has to restore those too.
  const SeriesListEntry stored = *Entry(position);
  RecordEntryChange(kEntryImage, position, before, stored);
  RecordEntryChange(kEntryImageQuiet, position, before, stored);
  SetTextFlag(1);
  return position;
}

// ---- undo

namespace {

// A record of kind 1 or 3: the position, then the images before and after.
constexpr int kEntryRecordSize = static_cast<int>(sizeof(std::int32_t) + 2 * sizeof(SeriesListEntry));
// Three 32-bit numbers: the position, the state before and the state after.
constexpr int kStateRecordSize = static_cast<int>(3 * sizeof(std::int32_t));

}  // namespace

void EDataDocument::RecordEntryChange(int kind, int position, const SeriesListEntry& before,
                                      const SeriesListEntry& after) {
  char record[kEntryRecordSize];
  const std::int32_t p = position;
  std::memcpy(record, &p, sizeof p);
  std::memcpy(record + sizeof p, &before, sizeof before);
  std::memcpy(record + sizeof p + sizeof before, &after, sizeof after);
  AddRecord(kind, record, kEntryRecordSize);
}

// Call it once the header has been changed, with a copy taken beforehand and a valid item. The
// state bit is set before recording, so redo restores it as well.
void EDataDocument::RecordHeaderChange(int item, const SeriesListEntry& before) {
  SeriesListEntry* e = Entry(item);
  e->state |= kEntryHeaderChanged;
  SetTextFlag(1);
  RefreshEntryLine(item);
  RecordEntryChange(kEntryImage, item, before, *e);
}

void EDataDocument::WriteBackImage(const void* data, int length, bool after, bool repaint) {
  if (length != kEntryRecordSize) return;
  const char* bytes = static_cast<const char*>(data);
  std::int32_t position = 0;
  SeriesListEntry image;
  std::memcpy(&position, bytes, sizeof position);
  // Skips the first image when the one after the change is wanted; the offsets must match those in
  // RecordEntryChange.
  std::memcpy(&image, bytes + sizeof position + (after ? sizeof image : 0), sizeof image);
  SeriesListEntry* e = Entry(position);
  if (!e) return;
  // The pointer in the image dates from the time of recording and its buffer may have been
  // released since, so the current one is kept.
  double* loaded = e->loadedValues;
  *e = image;
  e->loadedValues = loaded;
  e->position = position;
  SetTextFlag(1);
  if (repaint) RefreshEntryLine(position);
}

void EDataDocument::ReplayRecord(int kind, const void* data, int length, bool after) {
  if (kind == kEntryImage || kind == kEntryImageQuiet) {
    WriteBackImage(data, length, after, kind == kEntryImage);
  } else if (kind == kStateChange && length == kStateRecordSize) {
    std::int32_t r[3];
    std::memcpy(r, data, sizeof r);
    // Undo takes r[1], the state before, and redo r[2], the state after.
    if (SeriesListEntry* e = Entry(r[0])) e->state = r[after ? 2 : 1];
  }
}

int EDataDocument::UndoRecord(int kind, const void* data, int length) {
  ReplayRecord(kind, data, length, false);
  return 1;
}

int EDataDocument::RedoRecord(int kind, const void* data, int length) {
  ReplayRecord(kind, data, length, true);
  return 1;
}

// ---- rows

int EDataDocument::RowEntry(int row) {
  return row >= 0 && row < Items().Count() ? static_cast<int>(Items().GetValue(row)) : 0;
}

void EDataDocument::SetRows(const std::vector<int>& entries) {
  const int n = static_cast<int>(entries.size());
  Items().Resize(n, 0);
  for (int i = 0; i < n; ++i) Items().SetItem(i, entries[static_cast<std::size_t>(i)]);
}

// Only chooses the filter; the rows change at the next RebuildRowList.
void EDataDocument::ApplyLayout() { filter_ = layout_.AnyFilterOn() ? FilterSeriesEntry : nullptr; }

int EDataDocument::RebuildRowList() {
  // The comment words are compiled once per rebuild, ahead of the loop that tests each entry.
  if (filter_) CompileCommentFilter(layout_.commentText, layout_.compiledWords, kLayoutProgramSize);
  std::vector<int> rows;
  rows.reserve(entries_.size());
  for (const SeriesListEntry& e : entries_) {
    if (e.state == kEntryDeleted) continue;
    if (filter_ && !filter_(layout_, e)) continue;
    rows.push_back(e.position);
  }
  SetRows(rows);
  return static_cast<int>(rows.size());
}

// Rebuilding puts the rows back in entry order, so sorting has to follow it and come before the
// repaint.
void EDataDocument::RefreshRows() {
  RebuildRowList();
  SortItems();
  RefreshLines();
}

void EDataDocument::RefreshEntryLine(int item) {
  const int first = VViewScroll::Position();
  // Goes one row past a full page to take in a partly visible line: from row 10 with a page of 20,
  // rows 10 to 30 are looked at.
  const int last = std::min(Items().Count() - 1, first + VViewScroll::PageSize());
  for (int row = first; row <= last; ++row)
    if (RowEntry(row) == item) RedrawRow(row);
}

// Gives entry positions in the order of the rows on screen, which after a sort is not the order of
// the entries.
std::vector<int> EDataDocument::SelectedEntries() {
  std::vector<int> selected;
  for (int row = 0; row < Items().Count(); ++row)
    if (Items().IsSelected(row)) selected.push_back(RowEntry(row));
  return selected;
}

void EDataDocument::OnAppNotify(int code, int argument) {
  // Changes only mark the window as modified; the rows are rebuilt here, before the base class
  // handles the notice.
  if (code == kRefreshNotice && IsModified()) {
    RefreshRows();
    modified_ = 0;
  }
  EListDocument::OnAppNotify(code, argument);
}

// ---- the lines

void EDataDocument::GetTitleText(std::string& text) { text = kSeriesListHeading; }

int EDataDocument::GetItemText(int row, std::string& text, int* selected) {
  const SeriesListEntry* e = Entry(RowEntry(row));
  if (!e) return 0;
  text = SeriesLineText(*e);
  *selected = Items().IsSelected(row);
  return 1;
}

// A cancelled dialog returns 0 and changes nothing. Otherwise the new filter shows at the next
// refresh notice, since SetModified only marks the list.
int EDataDocument::ChangeLayout() {
  if (!RunDataLayoutDialog(Host(), &layout_)) return 0;
  ApplyLayout();
  SetModified();
  return 1;
}
