// The edits of a data window's selected series: Y2K Update, Series
// Redate, Delete, Cut and Copy Names Only. Each is one undo step.
#include <cstring>
#include <string>

#include "core/calendar/day_numbers.h"
#include "gui/framework/clipboard_kinds.h"
#include "gui/data/data_document.h"
#include "gui/window_dialogs/date_dialog.h"

namespace {

// Start years at most this are two-digit years of the 1900s.
constexpr int kTwoDigitYearLimit = 200;
constexpr int kCentury = 1900;

// Whether Y2K Update moves the calendar: dated, with its day table when
// irregular, starting in a two-digit year.
bool EditsTakeY2K(const CalendarScheme& dates) {
  if (dates.scheme == kSchemeUndated || dates.scheme == kSchemeUndatedAlt) return false;
  if (dates.scheme == kSchemeIrregular && !dates.dayTable) return false;
  return dates.startYear <= kTwoDigitYearLimit;
}

}  // namespace

void EDataDocument::Y2KUpdate() {
  const std::vector<int> selected = SelectedEntries();
  if (selected.empty()) return;
  BeginStep("Y2K Update");
  for (int item : selected) {
    SeriesListEntry* e = Entry(item);
    if (!e || !EditsTakeY2K(e->dates)) continue;
    const SeriesListEntry before = *e;
    e->dates.startYear = static_cast<std::int16_t>(e->dates.startYear + kCentury);
    if (e->dates.IsDayBased()) e->dates.base = DateToDayNumber(e->dates.startYear, e->dates.startPeriod, e->dates.startDay);
    RecordHeaderChange(item, before);
  }
  EndStep();
}

void EDataDocument::RedateSeries() {
  const std::vector<int> selected = SelectedEntries();
  if (selected.empty()) return;
  CalendarScheme calendar = Entry(selected.front())->dates;
  if (!RunDateDialog(Host(), Entry(selected.front())->name, &calendar, 1)) return;
  BeginStep("Series Redate");
  for (int item : selected) {
    SeriesListEntry* e = Entry(item);
    const SeriesListEntry before = *e;
    e->dates = calendar;
    RecordHeaderChange(item, before);
  }
  EndStep();
}

void EDataDocument::Delete() {
  const std::vector<int> selected = SelectedEntries();
  if (selected.empty()) return;
  BeginStep("Deletion");
  for (int item : selected) {
    SeriesListEntry* e = Entry(item);
    const std::int32_t record[3] = {item, e->state, kEntryDeleted};
    AddRecord(kStateChange, record, sizeof record);
    e->state = kEntryDeleted;
  }
  EndStep();
  SetModified();
  SetTextFlag(1);
}

void EDataDocument::Cut() {
  Copy();
  Delete();
}

void EDataDocument::CopySpecial() {
  const std::vector<int> selected = SelectedEntries();
  if (selected.empty() || !Host().System()) return;
  std::string names;
  for (int item : selected) {
    names += EntryName(item);
    names += '\n';
  }
  ClipboardCopy copy(*Host().System());
  copy.PutClipboardTextBuffer(std::move(names));
  copy.Close();
}
