/*
 * Lists the language's series as entries that carry the series number, and looks a series up again
 * by that number when its values or its editor are wanted. A change notice only marks the list
 * stale; the refresh notice, or initialization, rebuilds it once the list is laid out and the host
 * is not busy. The constructor registers the window in a file-level pointer, which Current() hands
 * out and the destructor clears.
 */
#include "gui/series_list/zolt_series_list.h"

#include <algorithm>
#include <cstdio>

#include "core/text/na_value.h"
#include "gui/framework/command_ids.h"
#include "gui/series_edit/workspace_series.h"
#include "gui/series_edit/zolt_ts_edit_document.h"
#include "gui/series_list/series_window.h"
#include "gui/framework/toolbar.h"
#include "gui/twod/document_menus.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"

namespace {

ZOLTSeriesList* openSeriesList = nullptr;

constexpr const char* kSeriesListKind = "WorkingSeriesList";

// The data windows' buttons for what this window does, then its own views.
ToolbarButton seriesListToolbar[] = {
    {151, 0, EDataDocument::kButtonSelectAll},   {171, 0, EDataDocument::kButtonLayout},
    {102, 0, EDataDocument::kButtonFind},        {0, 0, 0},
    {213, 0, EDataDocument::kButtonImport},      {214, 0, EDataDocument::kButtonExport},
    {0, 0, 0},                                   {201, 0, EDataDocument::kButtonGraph},
    {202, 0, EDataDocument::kButtonHistogram},   {203, 0, EDataDocument::kButtonBoxPlot},
    {204, 0, EDataDocument::kButtonStatistics},  {205, 0, EDataDocument::kButtonAutocorrelations},
    {207, 0, ZOLTSeriesList::kButtonCovariance}, {206, 0, ZOLTSeriesList::kButtonDataView},
    {0, 0, -1},
};

}  // namespace

ZOLTSeriesList::ZOLTSeriesList(WindowHost& host) : EWindow(host), EDocument(host), EDataDocument(host, nullptr) {
  SetTitleFromPath("List of Series");
  openSeriesList = this;
}

ZOLTSeriesList::~ZOLTSeriesList() {
  // Cleared only while it still points here, so an older window going away does not unregister a
  // newer one.
  if (openSeriesList == this) openSeriesList = nullptr;
}

ZOLTSeriesList* ZOLTSeriesList::Current() { return openSeriesList; }

// ---- the list

int ZOLTSeriesList::RebuildList() {
  // The old entries go before the walk starts, so a return of 0 does not leave stale lines behind.
  ClearEntries();
  SERIES* s = StartSeriesIteration(0);
  if (!s) return 0;
  for (; s; s = NextSeries()) {
    if (s->IsConstantSeries() || s->hidden) continue;
    SeriesListEntry entry;
    std::snprintf(entry.name, sizeof entry.name, "%.16s", s->DisplayName());
    EntrySpan range{};
    s->DefinedRange(range);
    const bool empty = range.first == kEntryEmpty;
    // Both ends count: a defined range of 5 to 12 gives 12 - 5 + 1 = 8 observations. An empty
    // series shows 0 and takes its dates from entry 1.
    entry.observations = empty ? 0 : range.last - range.first + 1;
    WorkspaceCalendarFrom(empty ? 1 : range.first, entry.dates);
    InsertEntry(entry, 0, s->number, nullptr);
  }
  SetSourceCount(EntryCount());
  return 1;
}

std::int32_t ZOLTSeriesList::EntrySeriesNumber(int item) { return EntrySourceRecord(item); }

void ZOLTSeriesList::ReadSeriesValues(int item, double* values, int count) {
  // Filled first, so every early return below leaves NA values instead of the buffer's old
  // contents. The max keeps a negative count from forming a reversed range.
  std::fill(values, values + std::max(count, 0), NAValue);
  const std::int32_t number = EntrySeriesNumber(item);
  SERIES* s = number >= 1 && LanguageIdle() ? SeriesByNumber(number) : nullptr;
  if (!s || count <= 0) return;
  EntrySpan range{};
  if (s->DefinedRange(range) == kEntryEmpty) return;
  for (int i = 0; i < count; ++i) values[i] = s->StoredValue(range.first + i);
}

void ZOLTSeriesList::OpenLine(int line) {
  const std::int32_t number = EntrySeriesNumber(RowEntry(line));
  if (number < 1 || !LanguageIdle()) return;
  auto* editor = new ZOLTTSEditDocument(Host(), this);
  if (!editor->Load(number)) {
    editor->CloseWithoutPrompt();
    return;
  }
  editor->LoadSeries();
  // Find opens the series where it found the value.
  editor->ActivateAt(FoundObservation());
}

std::vector<std::int32_t> ZOLTSeriesList::SelectedSeriesNumbers() {
  std::vector<std::int32_t> numbers;
  for (const int item : SelectedEntries()) numbers.push_back(EntrySeriesNumber(item));
  return numbers;
}

// ---- refreshing

void ZOLTSeriesList::RebuildIfDue() {
  // Returning early keeps the flags set, so a rebuild that comes too soon is tried again at the
  // next refresh.
  if (!(rebuildPending_ || IsModified()) || !IsReady() || !LanguageIdle()) return;
  RebuildList();
  // Rebuilding the rows clears the selection.
  RebuildRowList();
  // Sorting needs the new rows, and the lines are refreshed only once their order is final.
  SortItems();
  RefreshLines();
  // Either flag alone triggers a rebuild, so both are cleared; otherwise each refresh would
  // rebuild again and lose the selection.
  rebuildPending_ = 0;
  modified_ = 0;
}

void ZOLTSeriesList::OnAppNotify(int code, int argument) {
  if (code == kSeriesChangedNotice) rebuildPending_ = 1;
  if (code == kRefreshNotice) RebuildIfDue();
  EDataDocument::OnAppNotify(code, argument);
}

void ZOLTSeriesList::Initialize() {
  // rebuildPending_ starts at 1, so the call after the base class fills a new window without any
  // notice.
  EDataDocument::Initialize();
  RebuildIfDue();
}

// ---- commands

int ZOLTSeriesList::DoToolbarCommand(int button) {
  switch (button) {
    case kButtonCovariance: ShowCovarianceMatrix(); return 1;
    case kButtonDataView: ShowDataView(); return 1;
    default: return EDataDocument::DoToolbarCommand(button);
  }
}

int ZOLTSeriesList::DoDocumentCommand(int id) {
  switch (id) {
    case command::kViewCovarianceMatrix: ShowCovarianceMatrix(); return 1;
    case command::kViewDataTable: ShowDataView(); return 1;
    default: return EDataDocument::DoDocumentCommand(id);
  }
}

void ZOLTSeriesList::UpdateDocumentMenus() {
  // The base class sets its menu states first, since the calls below override some of them.
  EDataDocument::UpdateDocumentMenus();
  WindowHost& host = Host();
  for (int id : {command::kSaveAs, command::kSave, command::kCopy, command::kCut, command::kDelete})
    EnableDocumentCommand(host, id, false);
  const bool selected = Items().SelectedCount() > 0;
  // The loop relies on the command ids between these two being consecutive.
  for (int id = command::kViewAutocorrelations; id <= command::kViewDataTable; ++id)
    EnableDocumentCommand(host, id, selected);
  RelabelDocumentCommand(host, command::kChangeLayout, "Change Layout...");
  EnableDocumentCommand(host, command::kChangeLayout, true);
}

int ZOLTSeriesList::GetWindowKind(ToolbarButton** buttons, const char** name) {
  *buttons = seriesListToolbar;
  *name = kSeriesListKind;
  return 1;
}
