/*
 * Moves observations between the language's series table and the inherited series editor. Load
 * sets the name, calendar and count but copies no values; LoadValues fills the editor's block
 * afterwards from the range kept in loaded_. Save runs StoreIntoSeries, which turns the editor's
 * first entry into a workspace entry and writes the observations from there on. seriesNumber_
 * links these steps: below 1 no table series is bound yet, so saving asks for a name first.
 */
#include "gui/series_edit/zolt_ts_edit_document.h"

#include <cstdio>

#include "core/calendar/calendar_conversion.h"
#include "core/messages/errors.h"
#include "gui/framework/alert_errors.h"
#include "gui/framework/command_ids.h"
#include "gui/series_edit/edit_name_dialog.h"
#include "gui/series_edit/workspace_series.h"
#include "gui/twod/document_menus.h"
#include "gui/window_dialogs/properties_dialog.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "language/values/workspace_calendar.h"

int& NewSeriesCounter() {
  static int counter = 0;
  return counter;
}

ZOLTTSEditDocument::ZOLTTSEditDocument(WindowHost& host, EDocument* owner)
    : EWindow(host), EDocument(host), TSEditDocument(host) {
  if (owner) SetOwner(owner);
}

int ZOLTTSEditDocument::Load(int seriesNumber) {
  const CalendarScheme& current = WorkspaceCalendar();
  CalendarScheme calendar;
  if (seriesNumber == kNewSeries) {
    seriesNumber_ = kNewSeries;
    loaded_ = {kEntryEmpty, kEntryEmpty};
    MakeCalendarStartingAt(1, current, calendar);
    char name[32];
    // The counter advances for each new editor, whether or not its series is ever saved.
    std::snprintf(name, sizeof name, GetDefaultNameFormat(), NewSeriesCounter()++);
    SetSeries(name, calendar, 0);
    return 1;
  }
  // A window asks: a failure is shown and loads nothing.
  int loaded = 0;
  RunShowingErrors([&] {
    SERIES* series = seriesNumber >= 1 ? SeriesByNumber(seriesNumber) : nullptr;
    if (series) {
      char name[kNameLength + 1];
      double* data = nullptr;
      std::int32_t count = 0;
      EntrySpan range{};
      series->GetDefinedData(name, data, count, range);
      // A series without values starts where a new one would.
      WorkspaceCalendarFrom(count > 0 ? range.first : 1, calendar);
      seriesNumber_ = seriesNumber;
      loaded_ = range;
      SetSeries(name, calendar, count);
      loaded = 1;
    }
  });
  return loaded;
}

void ZOLTTSEditDocument::LoadValues() {
  if (seriesNumber_ < 1 || loaded_.first == kEntryEmpty) return;
  SERIES* series = SeriesByNumber(seriesNumber_);
  if (!series) return;
  // The editor's entries are laid out after this: the count is the range's.
  double* values = Values();
  // Workspace entries become offsets from 0: a range of 5..9 fills values[0] to values[4].
  for (int t = loaded_.first; t <= loaded_.last; ++t) values[t - loaded_.first] = series->StoredValue(t);
}

int ZOLTTSEditDocument::FirstWorkspaceEntry() {
  const CalendarScheme& current = WorkspaceCalendar();
  // Undated workspaces number the editor's entries from its first-entry field.
  if (current.IsUndated()) return Calendar().base + FirstEntry();
  // The editor counts from 0 and its calendar from 1, hence the + 1.
  return ConvertEntry(FirstEntry() + 1, Calendar(), current, false);
}

int ZOLTTSEditDocument::StoreIntoSeries() {
  // The series table belongs to the interpreter while it runs.
  if (Host().IsBusy()) RaiseError(1951, SeriesName().c_str());
  // Must come before the first entry and the count are read, because ending an edit can insert an
  // observation.
  CommitEditText();
  const int b = FirstWorkspaceEntry();
  if (b < 1) RaiseError(1952, SeriesName().c_str(), static_cast<long>(b));
  SERIES* series = nullptr;
  if (seriesNumber_ < 1) {
    NameAndComments record;
    if (!RunNameDialog(Host(), &record)) return 0;
    series = WorkspaceSeriesNamed(record.name);
    // Kept at once, so a later save goes to this series without asking for a name again.
    seriesNumber_ = ::SeriesNumber(series);
    SetSeriesName(record.name);
  } else {
    series = SeriesByNumber(seriesNumber_);
    if (!series) RaiseError(1953, SeriesName().c_str());
  }
  const int n = ObservationCount();
  auto* data = reinterpret_cast<double*>(series->PrepareForWrite({b, b + n - 1}));
  // The returned pointer is indexed by workspace entry, not from 0: with b 5 and n 3, data[5] to
  // data[7] are written.
  for (int i = 0; i < n; ++i) data[b + i] = Value(FirstEntry() + i);
  // Reached only after the values are written; a cancelled dialog or a raised error leaves the
  // mark set.
  modified_ = 0;
  return 1;
}

int ZOLTTSEditDocument::Save() {
  // An error is shown; the editor stays as it was, unsaved.
  int saved = 0;
  RunShowingErrors([&] { saved = StoreIntoSeries(); });
  return saved;
}

void ZOLTTSEditDocument::ShowProperties() {
  std::string source;
  GetSourceTitle(source);
  RunPropertiesDialog(Host(), source.c_str(), "Data editor", nullptr);
}

void ZOLTTSEditDocument::UpdateDocumentMenus() {
  TSEditDocument::UpdateDocumentMenus();
  EnableDocumentCommand(Host(), command::kProperties, true);
}
