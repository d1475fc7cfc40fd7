// The table drives: a table reader's cells read into a data target as
// series (one per column or row of the range), or handed over as one
// table.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/app/eapplication.h"
#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "core/text/name16.h"
#include "dataio/cell_text.h"
#include "dataio/data_target.h"
#include "dataio/memory_text.h"
#include "dataio/shared_text.h"
#include "dataio/table_headings.h"
#include "dataio/table_read.h"

namespace {

bool IsDateKind(int kind) {
  const int base = kind & 0xFF;
  return base >= kReadYearDate && base <= kReadYearMonthDayDate;
}

bool IsNumber(int kind) {
  const int base = kind & 0xFF;
  return base == kReadInteger || base == kReadReal;
}

// The observation's date for messages.
std::string ObservationText(const CalendarScheme& c, int entry) {
  if (c.IsUndated()) return std::to_string(entry);
  return c.EntryToText(entry, true);
}

// Headings longer than a name, which name their series by their first
// 16 characters: told once for the whole read.
class CutHeadings {
 public:
  // position: the 0-based column (row) of a series whose heading is cut.
  void Note(int position, const std::string& heading) {
    if (count_++ > 0) return;
    position_ = position;
    name_ = HeadingName(heading);
  }
  void Report(const char* what) const {
    if (count_ == 1) ReportWarning(3250, what, static_cast<long>(position_ + 1), name_);
    if (count_ > 1) ReportWarning(3251, count_, what, what, static_cast<long>(position_ + 1), name_);
  }

 private:
  long count_ = 0;
  int position_ = 0;
  std::string name_;
};

// Headings whose series were given names of their own, as two headings
// would have given one name: told in one warning, each with its column
// (row) and the name it was given.
class RenamedHeadings {
 public:
  explicit RenamedHeadings(int message) : message_(message) {}
  void Note(int position, const std::string& heading, const std::string& name) {
    if (++count_ > kListed) return;
    list_.push_back({position, heading, name});
  }
  void Report(const char* what) const {
    if (count_ == 0) return;
    std::string text;
    for (const Renamed& r : list_) {
      if (!text.empty()) text += ", ";
      text += (r.heading.empty() ? std::string("\"\"") : OneLine(r.heading)) + " (" + what + " " + std::to_string(r.position + 1) + ") as " + HeadingName(r.name);
    }
    if (count_ > kListed) text += ", and " + std::to_string(count_ - kListed) + " more";
    ReportWarning(message_, what, text);
  }

 private:
  // A heading over lines is told on one line.
  static std::string OneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return text;
  }
  int message_;
  static constexpr long kListed = 20;
  struct Renamed {
    int position;
    std::string heading, name;
  };
  long count_ = 0;
  std::vector<Renamed> list_;
};

// A label without the quotes around it.
std::string_view LabelHeading(std::string_view s) {
  if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front()) return s.substr(1, s.size() - 2);
  return s;
}

// The name made for a heading that gives none: from its text, or for a
// name the target keeps for itself (EXP, T) that name with a _ after it,
// or for an empty heading X and the number (from 1) of its column or row.
std::string MadeName(const std::string& heading, bool validName, int position) {
  if (heading.empty()) return "X" + std::to_string(position + 1);
  if (!validName) return NameForHeading(heading);
  std::string name = HeadingName(heading);
  name.resize(std::min<std::size_t>(name.size(), kNameLength - 1));
  return name + "_";
}

}  // namespace

int EntryOfCellDate(const CalendarScheme& c, const CalendarDate& date) {
  if (date.day != 0) return c.EntryOfYMD(date.year, date.period, date.day);
  return c.EntryOfYearPeriod(date.year, c.scheme == kSchemePeriodsPerYear && c.periods == 1 ? 1 : date.period);
}

std::string SeriesNameOfLabel(const char* text) {
  // A double quote inside a quoted heading is written twice (9"" pipe):
  // the heading is the file's text with it once.
  const bool quoted = text[0] == '\'' || text[0] == '"';
  std::string heading(LabelHeading(text));
  if (!quoted) return heading;
  for (std::size_t at = heading.find("\"\""); at != std::string::npos; at = heading.find("\"\"", at + 1))
    heading.erase(at, 1);
  return heading;
}

void ETableRead::NoteBadCell(long row, const char* series, int observation) {
  if (errorCount++ > 0) return;
  // A quoted field over lines is told on one line.
  std::string text = SharedText();
  std::replace(text.begin(), text.end(), '\n', ' ');
  firstBadCell_ = {text, series, ObservationText(fileDates, observation), row, false};
}

void ETableRead::ReportBadCells() {
  const BadCell& b = firstBadCell_;
  if (b.told) return;
  if (errorCount == 1) ReportWarning(1809, b.text, b.row, b.series, b.date);
  if (errorCount > 1)
    ReportWarning(3170, b.text, b.row, b.series, b.date, static_cast<long>(errorCount - 1),
                  errorCount == 2 ? "cell" : "cells");
  firstBadCell_.told = true;
}

void ETableRead::RaiseNotADate(int row, int column) {
  // What was read before the bad date is told before the error.
  ReportBadCells();
  // The cell's own text: a number keeps none in the shared text.
  const CellView cell = cells_.Get(row, column);
  std::string text = IsNumber(cell.kind) ? PrintedNumber(cell) : std::string(SharedText());
  if (cell.kind == 0 || text.empty()) text = "Empty Cell";
  const int position = organization == kOrganizeRows ? column : row;
  RaiseError(1813, text, static_cast<long>(position + 1));
}

void ETableRead::ReportFieldsPastHeadings(const std::vector<int>& seriesAt, std::size_t headings, int firstRow,
                                          int lastRow) {
  const int firstPast = seriesAt[headings];
  long rowsPast = 0, firstFields = 0;
  int firstRowPast = -1;
  for (int r = firstRow; r <= lastRow; ++r) {
    int last = -1;
    for (int c = seriesAt.back(); c >= firstPast && last < 0; --c) {
      const int kind = cells_.Get(r, c).kind & 0xFF;
      if (kind != 0 && (kind < kReadEmpty || kind > kReadEmptyOther)) last = c;
    }
    if (last < 0) continue;
    if (rowsPast++ == 0) {
      firstRowPast = r;
      firstFields = last + 1;
    }
  }
  if (rowsPast == 0) return;
  const std::string others = rowsPast == 1   ? std::string()
                             : rowsPast == 2 ? std::string(" (as does 1 other row)")
                                             : " (as do " + std::to_string(rowsPast - 1) + " other rows)";
  ReportWarning(3461, static_cast<long>(firstRowPast + 1), firstFields, static_cast<long>(firstRecordFields_),
                others);
}

void ETableRead::AlignHeader() {
  const int right = rightColumn == kLastRowOrColumn ? cells_.Columns() - 1 : rightColumn;
  const int bottom = bottomRow == kLastRowOrColumn ? cells_.Rows() - 1 : bottomRow;
  const int topLeft = GetCell(topRow, leftColumn) & 0xFF;
  const bool labelNotDate = topLeft == kReadLabel && strcasecmp(SharedText(), "DATE") != 0;
  const bool otherCell = topLeft != kReadLabel && topLeft != kReadEmpty && topLeft != kReadEmptyAlt &&
                         topLeft != kReadEmptyOther;
  if (!labelNotDate && !otherCell) return;
  int column = -1;
  for (int c = leftColumn; c <= right && column < 0; ++c)
    if ((GetCell(topRow, c) & 0xFF) != kReadLabel) column = c;
  if (column < 0) return;
  // The first row below the top with a cell in that column; none leaves
  // the header as it is.
  int found = -1;
  for (int r = topRow + 1; r <= bottom && found < 0; ++r)
    if (cells_.Get(r, column).kind != 0) found = r;
  if (found < 0) return;
  for (int c = column; c > leftColumn; --c) cells_.Swap(topRow, c, topRow, c - 1);
  cells_.Erase(topRow, leftColumn);
  // The headings now reach one column further, over the last series.
  if (firstRecordFields_ >= 0) ++firstRecordFields_;
}

std::string ETableRead::HeadingAt(int position) {
  const int row = organization == kOrganizeRows ? position : topRow;
  const int column = organization == kOrganizeRows ? leftColumn : position;
  const int kind = GetCell(row, column);
  if ((kind & 0xFF) == kReadLabel) return SeriesNameOfLabel(SharedText());
  // A number heads its column as it is written (a year: 2001).
  if (IsNumber(kind)) return PrintedNumber(cells_.Get(row, column));
  return std::string();
}

bool ETableRead::DateObservation(int position, int observation, int targetEntry, EDataTarget& target) {
  if (!hasDateColumn) {
    SetObservation(target.HasOwnDates() ? observation : targetEntry);
    return true;
  }
  const int row = organization == kOrganizeRows ? topRow : position;
  const int column = organization == kOrganizeRows ? position : DateColumn();
  CalendarDate date;
  if (!DateInCell(row, column, date)) {
    // A date cell that holds no date was told when loaded: its row is left out.
    if (datelessDates_.count({row, column})) return false;
    RaiseNotADate(row, column);
  }
  if (conversionMode == kConvertNoDates) return true;
  const long long key = DateOrderKey(date);
  const bool panel = fileDates.panelKind == kPanelIndividuals;
  const int entry = EntryOfCellDate(fileDates, date);
  // Rows are read in date order, so a date met before is the last one read.
  if (!panel && !firstObservation_ && key == previousDay_) {
    ReportWarning(1859, ObservationText(fileDates, entry), static_cast<long>(position + 1));
    return false;
  }
  // Ids name each row's individual; without them a date earlier than
  // the one before starts the next.
  const int before = individual_;
  if (panel && idColumn_) individual_ = IndividualOfRow(row);
  else if (panel && !firstObservation_ && key < previousDay_) ++individual_;
  // A panel workspace without dates takes each individual's rows in
  // order: an individual whose dates skip (or start late) has its later
  // rows at earlier entries, which is told once.
  if (panel && conversionMode == kConvertPanelNoDates && !panelSkipTold_) {
    const bool next = individual_ != before || firstObservation_;
    const int expected = next ? 1 : previousEntry_ + 1;
    if (entry != expected) {
      panelSkipTold_ = true;
      std::string who = std::to_string(individual_);
      if (idColumn_)
        who = IsNumber(GetCell(row, leftColumn)) ? PrintedNumber(cells_.Get(row, leftColumn)) : std::string(SharedText());
      CalendarScheme dates = fileDates;  // the dates within an individual
      dates.panelKind = kPanelNone;
      ReportWarning(3423, who, ObservationText(dates, expected), ObservationText(dates, entry));
    }
  }
  previousEntry_ = entry;
  firstObservation_ = false;
  previousDay_ = key;
  SetObservation(fileDates.ComposeEntry(entry, panel ? individual_ : 1));
  return true;
}

namespace {

// Whether two of the series store into one storage.
bool SharesStorage(const std::vector<ImportCell>& cells, const std::vector<std::size_t>& series) {
  std::vector<const double*> storage;
  storage.reserve(series.size());
  for (std::size_t i : series)
    if (cells[i].storage) storage.push_back(cells[i].storage);
  std::sort(storage.begin(), storage.end());
  return std::adjacent_find(storage.begin(), storage.end()) != storage.end();
}

}  // namespace

int ETableRead::StorePlainRun(EDataTarget& target, int position, long long most, int entry,
                              const std::vector<int>& seriesAt, const std::vector<char>& accepted,
                              std::vector<ImportCell>& cells) {
  const int end = target.PlainRunEnd(entry);
  if (end < entry) return 0;
  int n = static_cast<int>(std::min<long long>(most, static_cast<long long>(end) - entry + 1));
  std::vector<ReadCellTable::ColumnRun> runs;
  for (std::size_t i = 0; i < seriesAt.size(); ++i) {
    if (!accepted[i]) continue;
    runs.push_back(cells_.RunFrom(position, seriesAt[i]));
    n = std::min(n, runs.back().rows);
  }
  // The run stops at the end of a block, and before the first row with a
  // cell that is neither a number, missing nor empty (the row path notes
  // it) or with a bad date in the date column (its error is raised on
  // the row path, after the rows before it are stored). Rows are looked at
  // only as far as the run goes.
  const auto plain = [](std::uint8_t stored) {
    const int base = stored & 0x7F;
    return base == 0 || IsNumber(base) || base == kReadMissing || (base >= kReadEmpty && base <= kReadEmptyOther);
  };
  int rows = n;
  for (const ReadCellTable::ColumnRun& run : runs) {
    const int stored = std::min(rows, run.stored);
    for (int r = 0; r < stored; ++r)
      if (!plain(run.kinds[r])) {
        rows = r;
        break;
      }
  }
  CalendarDate date;
  if (hasDateColumn)
    for (int r = 0; r < rows; ++r)
      if (!DateInCell(position + r, DateColumn(), date)) {
        rows = r;
        break;
      }
  if (rows == 0) return 0;
  std::vector<std::size_t> series;
  for (std::size_t i = 0; i < seriesAt.size(); ++i)
    if (accepted[i]) series.push_back(i);
  // The series of the run in parts, one a thread, when the target takes
  // them so and the run is large enough to gain by it.
  constexpr std::size_t kCellsAThread = std::size_t{1} << 18;
  const std::size_t cellCount = static_cast<std::size_t>(rows) * series.size();
  std::size_t parts = 1;
  // Two columns read into one series store into one storage, the later
  // column's values last: in one part, in their order.
  if (target.StoresRunsConcurrently() && !SharesStorage(cells, series))
    parts = std::max<std::size_t>(1, std::min({cellCount / kCellsAThread, std::size_t{LoaderThreads()}, series.size()}));
  const bool filters = target.FiltersValues();
  runValues_.resize(static_cast<std::size_t>(rows) * parts);
  OnThreads(parts, [&](std::size_t part) {
    double* buffer = runValues_.data() + part * static_cast<std::size_t>(rows);
    for (std::size_t k = series.size() * part / parts; k < series.size() * (part + 1) / parts; ++k) {
      const ReadCellTable::ColumnRun& run = runs[k];
      ImportCell& cell = cells[series[k]];
      const int stored = std::min(rows, run.stored);
      // A series that owns its column's block holds the numbers in place:
      // only the cells that are no number (or the missing code) change.
      const bool inPlace = cell.storage && run.values == cell.storage + entry;
      double* values = inPlace ? cell.storage + entry : buffer;
      for (int r = 0; r < stored; ++r) {
        const double x = run.values[r];
        if (!IsNumber(run.kinds[r] & 0x7F)) values[r] = NAValue;
        else if (filters) values[r] = target.FilterValue(x);
        else if (!inPlace) values[r] = x;
      }
      std::fill(values + stored, values + rows, NAValue);
      target.StoreRun(entry, cell, values, rows);
    }
  });
  return rows;
}

double* ETableRead::TakeSeriesStorage(int first, int last) {
  if (!storedColumns_ || first != 1 || seriesIndex < 0 || seriesIndex >= static_cast<int>(storedColumns_->size()))
    return nullptr;
  return cells_.TakeStoredColumn((*storedColumns_)[static_cast<std::size_t>(seriesIndex)], last);
}

void ETableRead::ReadSeries(EDataTarget& target) {
  storedColumns_ = nullptr;
  Requests().ProgressBegin("Processing Data Table");
  Requests().ProgressText("Reading Data into Memory");
  ResetRead();
  if (!Open()) {
    Requests().ProgressEnd();
    RaiseError(1819, FormatKeyword());
  }
  errorCount = 0;
  firstBadCell_ = {};
  target.reader = this;
  // The target lives no longer than this read, however it ends.
  struct Forget {
    EDataTarget*& target;
    ~Forget() { target = nullptr; }
  } forget{readingFor_};
  readingFor_ = &target;
  droppedLabels_ = false;
  loadingFor_ = &target;
  LoadCells();
  loadingFor_ = nullptr;
  ReportNaNTexts();
  ReportDatelessDates();
  rows = cells_.Rows();
  columns = cells_.Columns();

  if (!target.ConfirmImport() || !target.ParseDateForm()) {
    Close();
    Requests().ProgressEnd();
    return;
  }
  target.GetTargetDates(targetDates);
  if (!layoutKnown) {
    ScanLayout();
    if (!target.ConfirmDates()) {
      Close();
      Requests().ProgressEnd();
      return;
    }
    target.GetTargetDates(targetDates);
  }
  SetupDateConversion();
  // Dates over an undated workspace place nothing: observations go to
  // entries in order, which a person who saw the dates would not expect.
  // A dated workspace with a file whose dates are unknown (a query that
  // gave no rows) is not that case, nor is a layout the person confirmed
  // in the import dialog, undated by choice.
  if (!layoutKnown && hasDateColumn && conversionMode == kConvertNoDates && targetDates.IsUndated()) ReportWarning(1878);
  // A dated workspace given rows without dates takes them in row order:
  // said, unless the person confirmed the layout, the read gives its own
  // dates, or 3291 already told why the dates were not read.
  if (!layoutKnown && !hasDateColumn && !targetDates.IsUndated() && !target.HasOwnDates() && !unreadDatesTold_ &&
      organization != kOrganizeSeriesOnLines) {
    const bool acrossRows = organization == kOrganizeRows;
    ReportWarning(3421, acrossRows ? "row" : "column", acrossRows ? "column" : "row",
                  targetDates.EntryToText(std::max(1, target.FirstEntry()), true), acrossRows ? "row" : "column");
  }
  if (droppedLabels_ && hasDateColumn) {
    // The layout is the same without the left-out cells (a label and an
    // empty position are both no date), but the date column's reports
    // need their texts.
    cells_.Clear();
    LoadCells();
    droppedLabels_ = false;
  }

  const bool labels = labelMode != -1 && labelMode != 0;
  if (labels && hasDateColumn && organization == kOrganizeColumns && (optionFlags & 0x40)) AlignHeader();

  const int bottom = bottomRow == kLastRowOrColumn ? cells_.Rows() - 1 : bottomRow;
  const int right = rightColumn == kLastRowOrColumn ? cells_.Columns() - 1 : rightColumn;
  const int dateShift = hasDateColumn ? DateColumn() - leftColumn + 1 : 0;
  const int labelShift = labels ? 1 : 0;

  // Series positions (columns or rows) and the first and last observation
  // positions (rows or columns).
  std::vector<int> seriesAt;
  int firstObservation = 0, lastObservation = -1;
  if (organization == kOrganizeRows) {
    for (int r = topRow + dateShift; r <= bottom; ++r) seriesAt.push_back(r);
    firstObservation = leftColumn + labelShift;
    lastObservation = right;
  } else if (organization == kOrganizeSeriesOnLines) {
    seriesAt.push_back(leftColumn);
  } else {
    for (int c = leftColumn + dateShift; c <= right; ++c) seriesAt.push_back(c);
    firstObservation = topRow + labelShift;
    lastObservation = bottom;
  }

  std::vector<ImportCell> cells(seriesAt.size());
  std::vector<char> accepted(seriesAt.size(), 0);
  // The names the series' headings give, and the names that keep apart
  // the series of headings whose names would be one.
  const bool headed = labels && organization != kOrganizeSeriesOnLines;
  std::vector<Name16> headingNames;
  // Names made for headings that give none ("cpi index", "1st"): every
  // column is read, under a name made from its heading.
  std::vector<std::string> made;
  if (headed) {
    headingNames.resize(seriesAt.size());
    for (std::size_t i = 0; i < seriesAt.size(); ++i) {
      const std::string heading = HeadingAt(seriesAt[i]);
      HeadingName16(heading, headingNames[i]);
      const bool valid = !heading.empty() && HeadingGivesName(headingNames[i]);
      if (valid && !target.NameIsReserved(HeadingName(heading).c_str())) continue;
      made.resize(seriesAt.size());
      made[i] = MadeName(heading, valid, seriesAt[i]);
      NameFromString(headingNames[i], made[i].c_str());
    }
  }
  // Columns past the heading row's last field hold the extra fields of
  // rows longer than it: told once, and not read. A heading field that is
  // there but empty still stands for its column.
  std::size_t headedCount = seriesAt.size();
  if (headed && organization == kOrganizeColumns && topRow == 0 && firstRecordFields_ > 0) {
    while (headedCount > 0 && seriesAt[headedCount - 1] >= firstRecordFields_) --headedCount;
    if (headedCount > 0 && headedCount < seriesAt.size())
      ReportFieldsPastHeadings(seriesAt, headedCount, firstObservation, bottom);
    else headedCount = seriesAt.size();
  }
  const std::vector<std::string> renamed = DistinctNames(headingNames);
  std::vector<Name16>().swap(headingNames);
  CutHeadings cut;
  RenamedHeadings renamings(3350), namesMade(3460);
  // Observation k read from row k + 1 into entry k + 1 on: a series made
  // may own its column's block of the table, its cells then stored in
  // place.
  const bool inPlace = organization == kOrganizeColumns && !hasDateColumn && conversionMode == kConvertNoDates &&
                       order_.empty() && !descendingDates && firstObservation == 1;
  storedColumns_ = inPlace ? &seriesAt : nullptr;
  for (std::size_t i = 0; i < seriesAt.size(); ++i) {
    seriesIndex = static_cast<int>(i);
    ImportCell& cell = cells[i];
    std::string heading;  // a label that names the series
    if (i >= headedCount) {
      cells_.DropColumn(seriesAt[i]);
      continue;
    }
    if (headed) {
      heading = HeadingAt(seriesAt[i]);
      const bool named = !heading.empty();
      // A column without a heading is named by the target (a window asks
      // for the name) or else by the name made for it.
      const bool supplied =
          target.SetColumnName(named ? (!renamed.empty() && !renamed[i].empty() ? renamed[i] : heading).c_str() : nullptr,
                               static_cast<int>(i) + 1) != 0;
      if (!named && supplied && !made.empty()) made[i].clear();
      const bool madeName = !made.empty() && !made[i].empty();
      // A series kept apart is offered under its own name; the heading
      // still answers a request for it by its whole text.
      const bool apart = (named || madeName) && !renamed.empty() && !renamed[i].empty();
      if (apart || madeName) cell.heading = heading.c_str();
      const std::string& name = apart ? renamed[i] : heading;
      SetSharedText(apart || !madeName ? name : made[i]);
    } else {
      target.GetRequestedName(static_cast<int>(i));
    }
    // A name longer than the cell holds is cut.
    std::snprintf(cell.name, sizeof cell.name, "%.*s", static_cast<int>(sizeof cell.name - 1), SharedText());
    cell.state = kCellNotWanted;
    // What became of a long or repeated heading's name is told where the
    // series takes the name offered, not where a request names it.
    const bool madeName = !made.empty() && !made[i].empty();
    const bool longHeading = heading.size() > static_cast<std::size_t>(kNameLength) && !madeName;
    const bool apartName = !renamed.empty() && !renamed[i].empty();
    const std::string offered = longHeading || apartName || madeName ? SharedText() : std::string();
    const int taken = target.AcceptSeries(cell, SharedText());
    cell.heading = nullptr;  // the text lives no longer than this pass
    if (!taken) {
      // A column refused is read no more: its memory goes before the
      // series are made.
      if (organization == kOrganizeColumns) cells_.DropColumn(seriesAt[i]);
      continue;
    }
    cell.state = kCellWanted;
    accepted[i] = 1;
    if ((longHeading || apartName || madeName) && NamesEqual(cell.name, offered.c_str())) {
      if (longHeading) cut.Note(seriesAt[i], heading);
      if (apartName) renamings.Note(seriesAt[i], heading, renamed[i]);
      // Names made are told where they were not asked for by name.
      else if (madeName && target.RequestedSeriesCount() < 0) namesMade.Note(seriesAt[i], heading, made[i]);
    }
    if (messages) PrintOutput("Processing %s\n", cell.name);
    target.BeginSeries(cell);
    target.CreateSeries(cell);
    cell.weight = 0;
    cell.value = NAValue;
  }

  storedColumns_ = nullptr;
  cut.Report(organization == kOrganizeRows ? "row" : "column");
  renamings.Report(organization == kOrganizeRows ? "row" : "column");
  namesMade.Report(organization == kOrganizeRows ? "row" : "column");

  if (descendingDates && organization != kOrganizeSeriesOnLines) {
    // The rows (columns) of the observations run backwards: reverse them.
    const int columnsToSwap = std::max(cells_.Columns(), 1);
    for (int a = firstObservation, b = lastObservation; a < b; ++a, --b) {
      if (organization == kOrganizeRows) {
        for (int r = topRow; r <= bottom; ++r) cells_.Swap(r, a, r, b);
      } else {
        for (int c = 0; c < columnsToSwap; ++c) cells_.Swap(a, c, b, c);
      }
    }
    // The noted date cells that hold no date move with their cells.
    std::set<std::pair<int, int>> moved;
    for (auto [r, c] : datelessDates_) {
      int& along = organization == kOrganizeRows ? c : r;
      if (along >= firstObservation && along <= lastObservation) along = firstObservation + lastObservation - along;
      moved.emplace(r, c);
    }
    datelessDates_ = std::move(moved);
    descendingDates = false;
  }

  Requests().ProgressText("Processing Data");
  firstObservation_ = true;
  individual_ = 1;
  previousEntry_ = 0;
  panelSkipTold_ = false;
  previousDay_ = 0;
  int entry = target.FirstEntry();
  const int wantedCount = static_cast<int>(std::count(accepted.begin(), accepted.end(), 1));
  int lastWanted = -1;
  for (std::size_t i = 0; i < accepted.size(); ++i)
    if (accepted[i]) lastWanted = static_cast<int>(i);

  // Observation positions: each row (column) of the range, or for series
  // on lines each cell along the rows, then down.
  const long long observationCount =
      organization == kOrganizeSeriesOnLines
          ? static_cast<long long>(right - leftColumn + 1) * (bottom - topRow + 1)
          : static_cast<long long>(lastObservation - firstObservation + 1);
  EApplication* app = EApplication::Instance();
  // Rows go to the series a run at a time where nothing converts them and
  // they are read in the file's order.
  const bool fileOrder = order_.empty();
  const bool plainRuns =
      organization == kOrganizeColumns && conversionMode == kConvertNoDates && wantedCount > 0 && fileOrder;
  // Rows of observations passed are read no more.
  const auto passRows = [&](long long k) {
    if (app) app->Yield(0);
    if (organization == kOrganizeColumns && fileOrder) cells_.ReleaseRowsBefore(firstObservation + static_cast<int>(k));
  };
  for (long long k = 0; k < observationCount && target.WantsEntry(entry); ++k) {
    if ((k & 4095) == 0) passRows(k);
    if (plainRuns) {
      const int n = StorePlainRun(target, firstObservation + static_cast<int>(k), observationCount - k, entry, seriesAt,
                                  accepted, cells);
      if (n > 0) {
        k += n - 1;
        entry += n;
        passRows(k + 1);
        continue;
      }
    }
    int row, column, position;
    if (organization == kOrganizeSeriesOnLines) {
      const int width = right - leftColumn + 1;
      row = topRow + static_cast<int>(k / width);
      column = leftColumn + static_cast<int>(k % width);
      position = row;
    } else {
      position = ObservationPosition(firstObservation + static_cast<int>(k));
      row = position;
      column = 0;
    }
    const int observation = static_cast<int>(k) + 1;
    if (organization == kOrganizeSeriesOnLines) {
      SetObservation(target.HasOwnDates() ? observation : entry);
    } else if (!DateObservation(position, observation, entry, target)) {
      continue;
    }
    if (wantedCount == 0) continue;
    for (std::size_t i = 0; i < seriesAt.size(); ++i) {
      if (!accepted[i]) continue;
      int r = row, c = column;
      if (organization == kOrganizeColumns) {
        c = seriesAt[i];
      } else if (organization == kOrganizeRows) {
        r = seriesAt[i];
        c = position;
      }
      const int kind = GetCell(r, c);
      const int base = kind & 0xFF;
      double x = NAValue;
      if (IsNumber(base)) {
        x = target.FilterValue(value);
      } else if ((base == kReadLabel || IsDateKind(base)) && ParseQuotedNumber(SharedText(), x)) {
        x = target.FilterValue(x);
      } else if (base != kReadMissing && !(base >= kReadEmpty && base <= kReadEmptyOther)) {
        NoteBadCell(static_cast<long>((organization == kOrganizeRows ? c : r) + 1), cells[i].name, observation);
      }
      cells[i].raw = x;
    }
    if (target.StoreRow(observation, lastWanted, cells.data())) continue;
    int next = entry;
    for (std::size_t i = 0; i < seriesAt.size(); ++i)
      if (accepted[i]) next = ConvertStep(target, entry, cells[i]);
    entry = next;
  }

  ReportBadCells();
  const int partial = target.PartialPeriodMode();
  for (std::size_t i = 0; i < seriesAt.size(); ++i) {
    if (!accepted[i]) continue;
    if (cells[i].weight != 0) FlushOpenPeriod(target, entry, cells[i], partial);
    target.FinishSeries(cells[i], fileDates, nullptr);
  }
  Close();
  target.Finish();
  Requests().ProgressEnd();
}

int ETableRead::ReadTable(EDataTarget& target) {
  Requests().ProgressBegin("Processing Data");
  ResetRead();
  if (!Open()) {
    Requests().ProgressEnd();
    return 1;
  }
  Requests().ProgressText("Importing to Table");
  target.reader = this;
  LoadCells();
  ReportCutTexts();
  ReportNaNTexts();
  ReportDatelessDates();
  rows = cells_.Rows();
  columns = cells_.Columns();
  const auto declined = [&] {
    Close();
    Requests().ProgressEnd();
    return 2;
  };
  if (!target.ConfirmImport()) return declined();
  if (!layoutKnown) {
    target.GetTargetDates(targetDates);
    ScanLayout();
    if (!target.ConfirmDates()) return declined();
  }
  if (!target.BeginTable()) return declined();
  if (HasOwnOrganizations() && !CanOrganizeByRows() && organization == kOrganizeRows) organization = kOrganizeColumns;
  const int bottom = bottomRow == kLastRowOrColumn ? cells_.Rows() - 1 : bottomRow;
  const int right = rightColumn == kLastRowOrColumn ? cells_.Columns() - 1 : rightColumn;
  const int dateShift = hasDateColumn ? 1 : 0;
  const auto nameOf = [&](int r, int c) -> const char* {
    const int kind = GetCell(r, c) & 0xFF;
    const bool text = kind == kReadLabel || IsDateKind(kind) || SharedText()[0] == '\'';
    return text ? SharedText() : nullptr;
  };
  if (organization == kOrganizeSeriesOnLines) {
    target.SetColumnName(nullptr, 1);
    long long count = static_cast<long long>(right - leftColumn + 1) * (bottom - topRow + 1);
    // Less the cells that are not numbers at the end of the range.
    for (int r = bottom; r >= topRow && count > 0; --r) {
      bool stop = false;
      for (int c = right; c >= leftColumn && !stop; --c) {
        if (IsNumber(GetCell(r, c)) || (GetCell(r, c) & 0xFF) == kReadMissing)
          stop = true;
        else
          --count;
      }
      if (stop) break;
    }
    observations = static_cast<int>(count);
  } else if (organization == kOrganizeRows) {
    for (int r = topRow + dateShift, i = 1; r <= bottom; ++r, ++i)
      if (target.SetColumnName(nameOf(r, leftColumn), i) == 2) break;
    observations = right - leftColumn + 1 - 1;
  } else {
    for (int c = leftColumn + dateShift, i = 1; c <= right; ++c, ++i)
      if (target.SetColumnName(nameOf(topRow, c), i) == 2) break;
    observations = bottom - topRow + 1 - 1;
  }
  Close();
  Requests().ProgressEnd();
  return 0;
}
