#pragma once
// The workspace as the destination of a read: which series of the source
// are wanted, the workspace series they become, the entries they fill and,
// for a range left open, the default sample the data sets.
#include <cstdint>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "dataio/data_target.h"
#include "instructions/fields/series_lists.h"
#include "numerics/kernels/sample_range.h"

class SERIES;

class UserSeriesTarget : public EDataTarget {
 public:
  // A name asked for: the attached text (compared whole, without regard to
  // case) or the series' own name (compared as a 16-character name).
  struct RequestedName {
    std::string text;
    int whole = 0;
    bool found = false;
  };

  explicit UserSeriesTarget(const double* missingCode);
  // Series left unfinished by a read that stopped get NA where nothing
  // was written.
  ~UserSeriesTarget() override;

  int ObservationCount() override;
  int RequestedSeriesCount() override { return requestedCount; }
  void RequestedNameList() override;
  void GetTargetDates(CalendarScheme& scheme) override;
  int IsEntrySkipped(int entry) override;
  double FilterValue(double x) override;
  bool FiltersValues() override { return missing != nullptr; }
  int WantsEntry(int entry) override { return entry <= range.last ? 1 : 0; }
  int PartialPeriodMode() override { return kPartialWhenWanted; }
  int FirstEntry() override { return range.first; }
  void StoreValue(int entry, ImportCell& cell) override;
  // Without a sample mask every entry to the range's end is stored as read.
  int PlainRunEnd(int entry) override { return range.mask ? entry - 1 : range.last; }
  void StoreRun(int entry, ImportCell& cell, const double* values, int n) override;
  // Each series' run touches its own storage and fill only.
  bool StoresRunsConcurrently() override { return true; }
  int ConfirmImport() override;
  int ConfirmDates() override;
  // DATEFORM: the reader reads its date-order text.
  int ParseDateForm() override;
  int GetRequestedName(int index) override;
  int AcceptSeries(ImportCell& cell, const char* name) override;
  // The place (from 1) of a table's next series among its series, so that
  // a heading that gives no name can be told by it.
  int SetColumnName(const char* /*name*/, int column) override {
    column_ = column;
    return 0;
  }
  int MayWantColumn(const char* label) override;
  bool NameIsReserved(const char* name) override;
  int CreateSeries(ImportCell& cell) override;
  void FinishSeries(ImportCell& cell, const CalendarScheme& dates, const SeriesHeader* header) override;
  void Finish() override;
  int HasOwnDates() override { return ownDatesFlag; }

  // Set by the instruction before reading.
  const double* missing = nullptr;
  SampleRange range;
  std::int32_t minimumEnd = -32766;
  int endOpen = 0;
  std::vector<RequestedSeries> requested;
  int requestedCount = -1;  // -1: every series of the source
  std::vector<RequestedName> names;
  bool labels = true;
  char pattern[17] = "*";
  CalendarScheme ownDates;
  int ownDatesFlag = 0;

 private:
  // True when the series of request i was asked for before under the same
  // name (DATA / X X): it is read once, and is not missing from the file.
  bool RequestedBefore(std::size_t i) const;
  int column_ = 0;  // 0: not a table's column
  // The series being read; its storage, indexed by entry, is in its cell.
  SERIES* current_ = nullptr;
  std::int32_t storedFirst_ = 0, storedLast_ = -1;
  // New series are filled as written, entry by entry (their pages touched
  // only then): NA goes where the read passes an entry by.
  struct Fill {
    double* storage;
    std::int32_t next, last;  // the first entry not yet set, the last stored
  };
  std::vector<Fill> fills_;
  void CompleteFill(Fill& fill);
};
