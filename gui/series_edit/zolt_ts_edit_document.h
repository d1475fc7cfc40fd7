#pragma once
// The data editor of the main program: the series editor bound to the
// language's series table. It loads a series by its number, or starts a
// numbered new one, and Save stores the edited observations back into the
// table, asking for a name the first time a new series is saved. Saves
// write only while no instructions run, never outside the series: an
// editor whose observations start before the workspace's entry 1 is
// refused.
#include "gui/series_edit/ts_edit_document.h"
#include "language/values/series_value.h"

class ZOLTTSEditDocument : public TSEditDocument {
 public:
  // The number of a series not saved yet.
  static constexpr int kNewSeries = -1;

  // owner: the series window the editor was opened from, or none.
  ZOLTTSEditDocument(WindowHost& host, EDocument* owner);

  // kNewSeries: the workspace calendar moved to start at entry 1, the
  // name "NewSeries%02d" from the run's counter, no observations. A series
  // number: its name, its defined values and a calendar whose first entry
  // is the series' first defined entry. 0 when there is no such series.
  // The caller then lays the window out with LoadSeries.
  int Load(int seriesNumber);

  // The loaded series' values from its first defined entry.
  void LoadValues() override;
  // 1 when stored; 0 when the rename dialog was cancelled or the store was
  // refused (its numbered error shown).
  int Save() override;
  // "Data editor" with the title of the window the series came from.
  void ShowProperties() override;
  void UpdateDocumentMenus() override;
  const char* GetDefaultNameFormat() override { return "NewSeries%02d"; }

  int SeriesNumber() const { return seriesNumber_; }
  // The series' defined range when it was loaded; kEntryEmpty for both
  // ends for a new series.
  EntrySpan LoadedRange() const { return loaded_; }
  // The workspace entry that the editor's first observation goes to.
  int FirstWorkspaceEntry();

 private:
  // Save's work; raises the numbered errors.
  int StoreIntoSeries();

  int seriesNumber_ = kNewSeries;
  EntrySpan loaded_{kEntryEmpty, kEntryEmpty};
};

// Numbers the new series of the run's data editors; 0 at start.
int& NewSeriesCounter();
