#pragma once
// The root of every reader: the settings the import dialog and the data
// instructions set before reading, the operations every format answers, and
// the conversion step that places each observation into the target's
// calendar. Readers are made only by MakeDataReader.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "dataio/read_records.h"

class EDataTarget;
class UNIT;

// One sheet or matrix of a source.
struct SheetEntry {
  std::string name;
  std::string second;  // a second text the source gives (type, description)
  int rows = 0;
  int columns = 0;
};

// A reader's owned helper object, deleted with the reader.
class ReaderAuxiliary {
 public:
  virtual ~ReaderAuxiliary() = default;
};

// Organizations of the source.
inline constexpr int kOrganizeColumns = 0;
inline constexpr int kOrganizeRows = 1;
inline constexpr int kOrganizeSeriesOnLines = 2;
inline constexpr int kOrganizeObservationOnLines = 3;

// Conversion modes.
inline constexpr int kConvertPanelNoDates = -2;
inline constexpr int kConvertNoDates = -1;
inline constexpr int kConvertWithDates = 0;
inline constexpr int kCompactAverage = 1;
inline constexpr int kCompactGeometric = 2;
inline constexpr int kCompactSum = 3;
inline constexpr int kCompactMaximum = 4;
inline constexpr int kCompactMinimum = 5;
inline constexpr int kCompactFirst = 6;
inline constexpr int kCompactLast = 7;
inline constexpr int kConvertSelect = 8;
inline constexpr int kConvertExpand = 9;

// Range ends meaning the last row or column.
inline constexpr int kLastRowOrColumn = -999;

// How the file's frequency compares with the target's: 0 equal, 1 the file
// is more frequent (compact), 9 less frequent (expand); when either is
// undated -2 for two panel data sets, else -1.
int CompareDateFrequencies(const CalendarScheme& file, const CalendarScheme& target);

class EBaseRead {
 public:
  EBaseRead();
  virtual ~EBaseRead();
  EBaseRead(const EBaseRead&) = delete;
  EBaseRead& operator=(const EBaseRead&) = delete;

  virtual const char* FormatKeyword() const { return ""; }
  virtual const char* FormatDescription() const { return FormatKeyword(); }
  virtual void SetSpecification(const char* /*text*/) {}
  virtual void ReadSeries(EDataTarget& target) = 0;
  // 0 done, 1 cannot open, 2 declined.
  virtual int ReadTable(EDataTarget& /*target*/) { return 1; }
  // While series are made for a read: a block from the permanent pool that
  // already holds the cells of the series being made (seriesIndex) at
  // entries first to last, for the series to own whole; null when there
  // is none.
  virtual double* TakeSeriesStorage(int /*first*/, int /*last*/) { return nullptr; }
  virtual void ScanLayout() {}
  virtual void SetUnit(UNIT* u) { unit = u; }
  virtual void ClearSheetName();
  virtual int HasSheets() const { return sheets.empty() ? 0 : 1; }
  virtual int SelectSheet(int /*index*/) { return 1; }
  virtual void GetSheetSize(int& /*rows*/, int& /*columns*/) {}
  virtual int GetOrganization() const { return organization; }
  virtual int SetOrganization(int /*choice*/) { return 0; }
  virtual int HasOwnOrganizations() const { return 0; }
  virtual int GetOrganizationLabel(int /*index*/, std::string& /*text*/) const { return 0; }
  virtual int IsOrganizationAllowed(int /*index*/) const { return 0; }
  virtual int CanOrganizeByColumns() const { return 1; }
  virtual int CanOrganizeByRows() const { return 1; }
  virtual int CanReadSeriesOnLines() const { return 0; }
  virtual int CanReadObservationOnLines() const { return 0; }
  virtual int CanLimitCellRange() const { return 1; }
  virtual int CanReadByPosition() const { return 0; }

  // A name selects the sheet by name; null selects the first.
  void SetSheetName(const char* name);
  // The selected sheet's index in the sheet list: the first without a
  // name, else the first whose name equals it without regard to case; -1
  // when none.
  int FindSheet() const;
  int SheetCount() const { return static_cast<int>(sheets.size()); }
  const char* SheetName(int i) const { return sheets[static_cast<std::size_t>(i)].name.c_str(); }
  const char* SheetSecondText(int i) const { return sheets[static_cast<std::size_t>(i)].second.c_str(); }
  // The date-order text is one buffer per thread.
  void SetDateOrderText(const char* text);
  // Sets the date-order ranks from the date-order text; no text clears them.
  void ParseDateOrder();
  // The target entry of the file's last observation: the observation count,
  // plus the entries the file dates leave empty when the target is dated
  // and not panel data, converted to the target calendar.
  int LastTargetEntry() const;

  // ---- frequency conversion
  // Chooses the conversion mode from the file and target dates and the
  // user's method; prints the mode line when messages are on.
  void SetupDateConversion();
  // Places the cell's raw value (the observation at currentDate and
  // subPeriod of the file calendar) into the target period at or after
  // entry; returns the entry at which the next observation continues.
  int ConvertStep(EDataTarget& target, int entry, ImportCell& cell);
  // Finishes the cell's open period and stores it at entry.
  void FlushPeriod(EDataTarget& target, int entry, ImportCell& cell);
  // End of a series: stores the period still open at entry under a partial
  // mode (kPartialWhenWeighted, kPartialWhenWanted; other values never).
  void FlushOpenPeriod(EDataTarget& target, int entry, ImportCell& cell, int partialMode);
  // Sets currentDate and subPeriod to a file entry.
  void SetObservation(int fileEntry);
  // The dates of the observations in the order they are read, one after
  // another from the first (i = 0); false past the last, or where an
  // observation has no date. Observation i is entry i + 1 of the file
  // calendar, unless a reader knows their own dates.
  virtual bool ObservationDate(int i, CalendarDate& date);

  // ---- settings, in the order the import dialog and instructions know them
  double value = 0;     // current value (also integers)
  int errorCount = 0;   // bad cells met so far in the read
  CalendarScheme fileDates;
  CalendarDate currentDate;
  int subPeriod = 1;    // panel individual or intraday period of the observation
  UNIT* unit = nullptr; // not owned
  bool selectByName = false;
  std::string sheetName;
  std::vector<SheetEntry> sheets;
  std::unique_ptr<ReaderAuxiliary> auxiliary;
  int organization = kOrganizeColumns;
  int optionFlags = 0;  // 0x40 aligns headers
  int conversionMode = kConvertWithDates;
  int compactMethod = kCompactAverage;  // 1-7, or 8 with selectEntry
  int selectEntry = 1;
  bool dateOrderSet = false;
  int yearRank = 0, periodRank = 0, dayRank = 0;  // 1-3 in a date text, 0 absent
  bool layoutKnown = false;
  bool datesWanted = false;
  int missingAnswer = 0;
  CalendarScheme targetDates;
  int observations = 0;
  int rows = 0, columns = 0;
  int emptyEntries = 0;  // entries the file's dates leave empty
  int topRow = 0, leftColumn = 0, bottomRow = kLastRowOrColumn, rightColumn = kLastRowOrColumn;
  int seriesIndex = 0;
  int seriesCount = 0;
  int seriesNumber = 0;
  bool hasDateColumn = false;
  int labelMode = 0;  // 1 and 2: the first row (or column) holds names
  bool messages = false;
  // DATA's warnings, each given once by a reader: observations dated
  // before the calendar's first entry (3141), a compaction that the
  // program did not ask for by COMPACT= or SELECT= (3142), and an
  // expansion (3351).
  bool warnBeforeCalendar = false;
  bool warnCompaction = false;
  bool warnExpansion = false;
  // And a first column (or row) whose texts look like dates but do not
  // read as dates in the date order (3291): without it the rows would be
  // placed from the start of the range without a word.
  bool warnUnreadDates = false;

 private:
  // The share that ConvertStep weighs an observation by for target entry c;
  // bySpans as SpansUsable answered.
  double Overlap(int c, bool expand, bool bySpans);
  bool SpansUsable();
  // The warnings above, at the setup of a series' conversion.
  void WarnAboutPlacement();

  bool beforeCalendarWarned_ = false, compactionWarned_ = false, expansionWarned_ = false;

  // Day spans for plain dated calendars, so that runs of observations
  // inside one target period neither recompute that period's span nor go
  // through dates twice. Valid while the calendars equal the copies kept.
  struct TargetSpan {
    int entry = 0;
    double start = 0, end = 0;
  };
  CalendarScheme spanFile_, spanTarget_;
  bool spansChecked_ = false, spansUsable_ = false;
  TargetSpan spans_[2];
  int nextSpan_ = 0;
  CalendarDate spanDate_;  // the observation whose span is below
  double observationStart_ = 0, observationEnd_ = 0;
};
