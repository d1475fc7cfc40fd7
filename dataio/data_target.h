#pragma once
// Where the series of a read go: the workspace, the edited data file, a
// data window. The reader drives; the target says which series and entries
// it wants, stores converted values and finishes each series.
#include <cstdint>

#include "core/calendar/calendar_scheme.h"
#include "dataio/read_records.h"

class EBaseRead;

// Answers of EDataTarget::PartialPeriodMode: when a compaction period still
// open at the end of the data is stored.
inline constexpr int kPartialWhenWeighted = 0;
inline constexpr int kPartialWhenWanted = 1;

class EDataTarget {
 public:
  virtual ~EDataTarget() = default;

  // Number of entries wanted; -1 open.
  virtual int ObservationCount() { return -1; }
  // Number of series the request names; -1 all. A series reader stops after
  // that many.
  virtual int RequestedSeriesCount() { return -1; }
  virtual void RequestedNameList() {}
  // The reader's file calendar (the dates as the file gives them), its
  // target calendar, and whether the file carries dates: copies, asked
  // while a reader reads into the target.
  virtual void GetFileDates(CalendarScheme& scheme);
  virtual void GetTargetDates(CalendarScheme& scheme);
  virtual int FileHasDates();
  // Takes a whole row of a table read; 0 when not handled.
  virtual int StoreRow(int /*observation*/, int /*lastSeries*/, ImportCell* /*cells*/) { return 0; }
  virtual int IsEntrySkipped(int /*entry*/) { return 0; }
  // Maps a value read (a MISSING= code becomes NA).
  virtual double FilterValue(double x) { return x; }
  // False when FilterValue changes no value, so readers may leave it uncalled.
  virtual bool FiltersValues() { return true; }
  virtual int WantsEntry(int /*entry*/) { return 1; }
  virtual int PartialPeriodMode() { return kPartialWhenWeighted; }
  virtual int FirstEntry() { return 1; }
  virtual void StoreValue(int /*entry*/, ImportCell& /*cell*/) {}
  // The last entry of a run from `entry` on that a reader may store at once
  // through StoreRun: each entry wanted, none skipped, and no row taken by
  // StoreRow. entry - 1 when values go one at a time.
  virtual int PlainRunEnd(int entry) { return entry - 1; }
  // n values of one series into the entries from `entry` on, as n calls of
  // StoreValue would store them.
  virtual void StoreRun(int /*entry*/, ImportCell& /*cell*/, const double* /*values*/, int /*n*/) {}
  // True when StoreRun and FilterValue may run for different series at
  // once, on several threads.
  virtual bool StoresRunsConcurrently() { return false; }
  virtual void BeginSeries(ImportCell& /*cell*/) {}
  // Layout check over the reader; 0 cancels.
  virtual int ConfirmImport() = 0;
  // Takes the file dates as the target dates after asking; 0 cancels.
  virtual int ConfirmDates() = 0;
  virtual int ParseDateForm() { return 1; }
  virtual int OffersDateChoice() { return 0; }
  virtual int DatesFixed() { return 0; }
  // Requested name i into the shared text buffer; 0 past the last.
  virtual int GetRequestedName(int /*index*/) { return 1; }
  // 0 only when no column headed by this label can become a series of the
  // read (so a loader may leave out that column's label cells); without
  // side effects.
  virtual int MayWantColumn(const char* /*label*/) { return 1; }
  // True when a heading's name (upper case) belongs to something of the
  // target's own that no series can be (a function, a reserved variable
  // such as T): such a heading is read under a name made from it.
  virtual bool NameIsReserved(const char* /*name*/) { return false; }
  // Whether the series is wanted; the target links the cell to its series.
  virtual int AcceptSeries(ImportCell& /*cell*/, const char* /*name*/) { return 0; }
  virtual int CreateSeries(ImportCell& /*cell*/) { return 1; }
  virtual void FinishSeries(ImportCell& /*cell*/, const CalendarScheme& /*dates*/, const SeriesHeader* /*header*/) {}
  // Name of a table column from the label row (null: none); columns count from 1.
  virtual int SetColumnName(const char* /*name*/, int /*column*/) { return 0; }
  virtual int BeginTable() { return 1; }
  virtual void Finish() {}
  virtual int HasOwnDates() { return 0; }

  // The reader of the read in progress, set by the reader at its start.
  EBaseRead* reader = nullptr;
};
