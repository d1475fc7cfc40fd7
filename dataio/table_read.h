#pragma once
// Readers of sources that are grids of cells: spreadsheets, delimited text,
// databases, Matlab and Stata files. Besides reading series they read item
// by item over a cell range (INPUT and READ).
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "dataio/base_read.h"
#include "dataio/date_column.h"
#include "dataio/read_cell_table.h"

class EDataTarget;

// The series name a label of the label row gives: without the quotes a
// delimited file's header often puts around it.
std::string SeriesNameOfLabel(const char* text);

// Item reading results.
inline constexpr int kItemRead = 0;
inline constexpr int kItemEndOfLine = -1;
inline constexpr int kItemEndOfData = -2;

// What a layout scan finds in the date column or row.
struct DateStatistics {
  bool noDateYet = true;
  CalendarDate first;  // the earliest date
  int firstCell = 0;   // its row or column
  bool firstHasDay = false, firstHasPeriod = false;
  long long smallest = 0, largest = 0, previous = 0;  // day numbers
  int largestPeriod = 0, largestDay = 0;
  int dayRun = 0, longestDayRun = 0;  // consecutive days
  int cells = 0;     // cells from the first date on, gaps included
  int lastDate = 0;  // position of the last date among them
  int gaps = 0;
  int descending = 0;  // steps that went back
  int ascendingRun = 0, longestAscendingRun = 0;
  int missing = 0;  // entries the dates leave empty
  int dates = 0;
  int repeats = 0;  // dates equal to the one before them

  // Every step went back, with no gap: the dates run backwards.
  bool AllDescending() const { return dates > 1 && descending == dates - 1 && gaps == 0; }
};

// Orders dates of one kind: day numbers for dates with days, else year
// and period.
long long DateOrderKey(const CalendarDate& date);

// The entry of a date read from a cell (year, period or month, and day
// when it has one) in a calendar.
int EntryOfCellDate(const CalendarScheme& c, const CalendarDate& date);

class ETableRead : public EBaseRead {
 public:
  // Loads the cells, finds the layout and dates, and reads each column (or
  // row) of the range into the target through the conversion step.
  void ReadSeries(EDataTarget& target) override;
  // Loads the cells and hands the target the names and the extent of the
  // table.
  int ReadTable(EDataTarget& target) override;
  double* TakeSeriesStorage(int first, int last) override;
  // Finds a date column (or row) in the range and sets the file dates
  // from it.
  void ScanLayout() override;
  // The file's dates a layout scan of the range finds, and whether they
  // run backwards, found without keeping them: the reader's layout stays
  // as the last ScanLayout left it and nothing is printed or warned (an
  // import dialog shows them before the person takes them).
  struct FoundDates {
    CalendarScheme dates;
    bool reversed = false;
  };
  FoundDates FindFileDates();

  // Opens the file or sheet, checks the format, finds the dimensions.
  virtual int Open() = 0;
  // The next cell in the source's order with its 0-based row and column:
  // numbers in `value`, labels and text in the shared text buffer;
  // kReadEndOfData at the end.
  virtual int NextCell(int& kind, int& row, int& column) = 0;
  // Next field of the current record into the shared text buffer; 0 at the
  // end of the record.
  virtual int ReadField() = 0;
  virtual void NextRecord() = 0;
  virtual void Rewind() = 0;
  virtual void Close() = 0;
  // Kind of the text in the shared text buffer, which a quoted text
  // leaves normalised to apostrophes.
  virtual void CellKind(int& kind);
  // The number at the start of the shared text buffer; NA when there is none.
  virtual double CellValue();
  // The date in the shared text buffer by the reader's date order; 0 when
  // it is not a date.
  virtual int CellDate(CalendarDate& date);
  // Reads every cell of the source through NextCell into the cell table.
  virtual void LoadCells();
  // Rows the reader expects to load, as a hint for sizing the cell table
  // at once; 0 when it cannot tell. Never more than the source can hold.
  virtual int ExpectedRows() { return 0; }
  // The cell at a position: its kind (kReadEmptyAlt for an empty position,
  // text reclassified so that text that looks like a number or date counts
  // as one), its value in `value` and its text in the shared text buffer.
  int GetCell(int row, int column);
  const ReadCellTable& Cells() const { return cells_; }
  const DateStatistics& LastDateStatistics() const { return stats_; }
  // Whether the first column of the range (the first row when organized
  // by rows) holds dates and in which form, by DecideDateColumn under the
  // reader's DATEFORM text: what a layout scan reads the dates by.
  DateColumnForm FirstColumnDateForm() { return ColumnDateForm(leftColumn); }
  // The same for a column of the range (organized by columns).
  DateColumnForm ColumnDateForm(int column);
  // The column of the dates: the first of the range, or the second when
  // the first holds the individuals' ids of a panel in long form.
  int DateColumn() const { return leftColumn + (idColumn_ ? 1 : 0); }
  // The date a cell holds under the form a layout scan chose; false when
  // it holds none.
  bool DateInCell(int row, int column, CalendarDate& date);

  // ---- item reading over the cell range, row by row
  // Rewinds, opens and loads all cells; 0 when the source cannot be opened.
  virtual int RestartItems();
  // Loads the cell table and moves to the top-left cell of the range.
  virtual int LoadItems();
  // kItemRead, kItemEndOfLine past the row's last cell (past the right
  // column while rows are padded; without moving), or kItemEndOfData past
  // the bottom row.
  virtual int ReadInteger(int& out);
  virtual int ReadReal(double& out);
  virtual int ReadComplex(double out[2]);
  // At most 16 characters, trailing blanks dropped; numbers in their
  // printed form, a text that reads as a date as written, a missing value
  // as NA, other kinds empty.
  virtual int ReadLabel(std::string& out);
  // The same with at most 255 characters. A text is read without the
  // apostrophes a quoted one was read between.
  virtual int ReadString(std::string& out);
  virtual void NextLine();
  // An item (a scalar, an array, a row of a matrix) has been read: when
  // the rest of its row holds no cell, the next item starts on the next
  // row, where WRITE put it, instead of reading the row's empty end.
  virtual void EndItem();
  // Padded, every row reaches the right column (a row's missing last
  // cells read empty), as the rows of a matrix do; else a row ends at its
  // last cell, as the rows WRITE gives a vector or a scalar do.
  void PadItemRows(bool padded) { padItemRows_ = padded; }

 protected:
  // Makes the reader ready for a new read: layout unknown, no dates, an
  // empty cell table.
  void ResetRead();

  ReadCellTable cells_;
  // While ReadSeries loads the cells: its target, which a loader may ask
  // which columns can be wanted (MayWantColumn) so as to leave out the
  // label cells of the others below the label row; the loader then sets
  // droppedLabels_. A date column needs them all (its bad cells are
  // reported by their text): the cells are then loaded again in full.
  EDataTarget* loadingFor_ = nullptr;
  // While ReadSeries runs: its target, which the date decision asks
  // whether the first column is wanted as a series.
  EDataTarget* readingFor_ = nullptr;
  bool droppedLabels_ = false;
  // The fields of the text's first record, the heading row of a column
  // read, an empty one after its last separator counted (the cell table
  // has no cell for it): columns from there on have no heading field at
  // all, where a column whose field is empty has one. -1 when the loader
  // does not tell.
  int firstRecordFields_ = -1;
  // Texts longer than the cell table keeps, noted by the loader (`count`
  // of them, the first at a 0-based row and column) and told once by the
  // reads that show texts (ReportCutTexts).
  void NoteCutTexts(long count, int row, int column);
  void ReportCutTexts();
  // Cells spelled nan that a loader read as NA (`count` of them, the
  // first at a 0-based row and column, `text` as written), told once a
  // read (ReportNaNTexts).
  void NoteNaNTexts(long count, int row, int column, std::string_view text);
  void ReportNaNTexts();
  // Date cells whose number is no date (a spreadsheet serial before the
  // first day, the 29 February 1900 that never was, or past 31 December
  // 9999) read as NA: the loader notes each (`cell` names it, as "B7",
  // and `text` is its number), the read tells them once (3353), and a row
  // such a cell dates is left out rather than the read stopped.
  void NoteDatelessDate(int row, int column, const std::string& cell, const std::string& text);
  void ReportDatelessDates();
  // The date column's dates run backwards; cleared once the rows are
  // reversed.
  bool descendingDates = false;
  // The reader classified every cell text by CellKind as it loaded it, so
  // a label need not be classified again.
  bool cellsClassified = false;

 private:
  // The next item of the range; kind 0 at the end with the end code in `code`.
  CellView NextItem(int& code);
  void AddDate(const CalendarDate& date, int position);
  // The date in the date column (or row) at a position; false when the
  // cell holds none.
  bool DateAt(int position, CalendarDate& date);
  // The date statistics of the positions first to last, visited in the
  // order of ObservationPosition.
  void ScanDates(int first, int last);
  // Warning 3291 when a scan of the positions first to last found no date
  // but its first cell that is not empty (nor the heading) looks like one.
  void WarnAboutUnreadDates(int first, int last);
  // After a scan whose dates fall back without running all backwards or
  // being panel data: orders the observations from `first` to `last` by
  // their dates; false when the order stays the file's.
  bool OrderByDates(int first, int last);
  // The row (or column) read as the observation at a position: in date
  // order when the rows came out of it.
  int ObservationPosition(int position) const;
  void ChooseFileDates();
  void AlignHeader();
  // The heading of the series at a position (a column, or a row when
  // organized by rows): a label's text, a number as written, or empty.
  std::string HeadingAt(int position);
  // Warning 3461 when rows from firstRow to lastRow hold fields in the
  // columns of seriesAt past its first `headings`, which the heading row
  // does not have.
  void ReportFieldsPastHeadings(const std::vector<int>& seriesAt, std::size_t headings, int firstRow, int lastRow);
  // Dates the observation at a row (or column) of the date column; the
  // individual of panel data advances when a date goes back. False for a
  // row whose date the row before it had (warning 1859): it is left out.
  bool DateObservation(int position, int observation, int targetEntry, EDataTarget& target);
  void RaiseNotADate(int row, int column);
  // Cells that are not numbers where numbers belong read as NA and are
  // told once a read: the first of them, and how many more (1809 for one,
  // 3170 for several).
  void NoteBadCell(long row, const char* series, int observation);
  void ReportBadCells();
  // Column reads without frequency conversion store runs of rows at once,
  // series by series, while every cell is a number, missing or empty (and
  // every date of a date column good): the same entries and values as row
  // by row. The rows stored from `position` on, at most `most`; 0 leaves
  // that row to the row-by-row path.
  int StorePlainRun(EDataTarget& target, int position, long long most, int entry, const std::vector<int>& seriesAt,
                    const std::vector<char>& accepted, std::vector<ImportCell>& cells);

  // An observation's date from the date column, as an entry of the file
  // calendar gives it.
  bool ObservationDate(int i, CalendarDate& date) override;
  // The calendar of day-dated observations: the one their average spacing
  // calls for, or, where two dates would fall in one entry of it, the
  // next finer one in which none do (rows with gaps are not read as data
  // of a coarser frequency); 5 days a week only while no date falls on a
  // weekend.
  void ChooseDayCalendar(CalendarScheme& f, int observations);

  DateStatistics stats_;
  // A panel in long form: the first column holds each row's individual
  // (ids in runs, "at", "at", "be" ...), the second its date; each
  // individual is numbered from 1 as it first appears.
  bool idColumn_ = false;
  std::unordered_map<std::string, int> individuals_;
  // True when the column's cells from `first` to `last` are ids in runs:
  // labels or whole numbers, each id in one run, some run of more than
  // one row, and more than one id.
  bool HoldsIds(int column, int first, int last);
  // The individual (from 1) of the row's id.
  int IndividualOfRow(int row);
  // The form the date column is read in: until a layout scan decides,
  // numbers joined by separators in the reader's date order.
  DateColumnForm dateForm_ = CellDatesForm();
  // The day-dated dates of the last scan in its order: day numbers, and
  // months counted from year 0.
  std::vector<std::int32_t> scanDays_;
  // The positions of the observations the last scan looked at.
  int scanFirst_ = 0, scanLast_ = -1;
  // The file's dates are noted once a read, however often the layout is
  // scanned again (an import dialog detects them on request).
  bool datesNoted_ = false;
  // Warning 3291 was given this read: the rows' placement is told.
  bool unreadDatesTold_ = false;
  CalendarDate largestDate_;
  long long previousDay_ = 0;  // day number of the previous observation's date (panel data)
  bool firstObservation_ = true;
  int previousEntry_ = 0;  // the file entry of the previous observation (panel data)
  bool panelSkipTold_ = false;
  int individual_ = 1;
  // Observation positions in date order from orderFirst_ on; empty when
  // the file's order is the dates'.
  std::vector<int> order_;
  int orderFirst_ = 0;
  int ReadText(std::string& out, std::size_t limit);
  int LastRow() const { return bottomRow == kLastRowOrColumn ? cells_.Rows() - 1 : bottomRow; }
  int LastColumn() const { return rightColumn == kLastRowOrColumn ? cells_.Columns() - 1 : rightColumn; }

  struct BadCell {
    std::string text, series, date;
    long row = 0;
    bool told = false;
  } firstBadCell_;

  long cutTexts_ = 0;
  int cutRow_ = 0, cutColumn_ = 0;
  long nanTexts_ = 0;
  int nanRow_ = 0, nanColumn_ = 0;
  std::string nanText_;
  std::set<std::pair<int, int>> datelessDates_;  // row and column
  std::string datelessCell_, datelessText_;
  bool datelessTold_ = false;

  int itemRow_ = 0;
  int itemColumn_ = 0;
  bool padItemRows_ = false;
  // The last column with a cell in row itemEndRow_.
  int itemEndRow_ = -1, itemRowEnd_ = -1;
  std::vector<double> runValues_;  // a plain run's values of one series, one such buffer a thread
  // While the series of a read whose observation k is table row k + 1
  // and entry k + 1 are made: the column of each series.
  const std::vector<int>* storedColumns_ = nullptr;
};
