// The series editor of a data window's entry, and the window's commands
// that open one: a line (double click, Enter or Find) and the new-series
// button.
#include "gui/data/data_edit_document.h"

#include <algorithm>
#include <cstdio>

#include "dataio/copy_source.h"
#include "gui/data/data_document.h"
#include "gui/data/rename_dialog.h"

DataEditDocument::DataEditDocument(EDataDocument& owner)
    : EWindow(owner.Host()), EDocument(owner.Host()), TSEditDocument(owner.Host()) {
  SetOwner(&owner);
}

EDataDocument* DataEditDocument::DataOwner() const { return dynamic_cast<EDataDocument*>(Owner()); }

int DataEditDocument::LoadFromOwner(int item) {
  if (item == kNewSeries) return NameNewSeries(nullptr);
  EDataDocument* owner = DataOwner();
  const SeriesListEntry* entry = owner ? owner->Entry(item) : nullptr;
  if (!entry || entry->state == kEntryDeleted) return 0;
  CopySeriesInfo info;
  owner->GetSeriesInfo(item, info);
  SetSeries(info.name, info.calendar, info.lastDefined);
  return 1;
}

void DataEditDocument::LoadValues() {
  if (EDataDocument* owner = DataOwner()) owner->ReadSeriesValues(item_, Values(), owner->EntryObservations(item_));
}

int DataEditDocument::SetItemAndLoad(int item) {
  item_ = item;
  if (!LoadFromOwner(item)) {
    DestroyDocument();
    return 0;
  }
  LoadSeries();
  return 1;
}

int DataEditDocument::Save() {
  EDataDocument* owner = DataOwner();
  if (!owner) return 0;
  SeriesListEntry entry;
  if (item_ == kNewSeries) {
    if (!AskSeriesNameAndComments(*owner, &entry)) return 0;
  } else if (const SeriesListEntry* current = owner->Entry(item_)) {
    entry = *current;
  }
  const EditedSeries series = SeriesForViews();
  entry.dates = series.calendar;
  entry.observations = series.count;
  owner->BeginStep("Series Edit");
  const int position = owner->AddSeriesEntry(entry, series.values);
  owner->EndStep();
  owner->SetModified();
  // A second Save of a new series replaces what the first one added.
  if (item_ == kNewSeries) {
    item_ = position;
    SetSeriesName(entry.name);
  }
  modified_ = 0;
  return 1;
}

// ---- the data window's commands that open an editor

void EDataDocument::OpenSeriesEditor(int item, int observation) {
  auto* editor = new DataEditDocument(*this);
  if (editor->SetItemAndLoad(item)) editor->ActivateAt(observation);
}

void EDataDocument::OpenLine(int line) {
  const int item = RowEntry(line);
  if (item > 0) OpenSeriesEditor(item, foundObservation_);
}
