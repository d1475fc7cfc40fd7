/*
 * Receives the series read from a data file and stores them in workspace series. For each column,
 * AcceptSeries picks the series and leaves it in current_, CreateSeries gives it storage,
 * StoreValue or StoreRun puts values in, and FinishSeries sets what was not reached to NA. Finish
 * then warns of names that were never found and, for an open-ended read, sets the default length.
 * The lists names and requested run in parallel, and fills_ records how far each fresh block of
 * storage has been filled.
 */
#include "instructions/dataio/user_series_target.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/name16.h"
#include "dataio/base_read.h"
#include "dataio/shared_text.h"
#include "dataio/table_headings.h"
#include "language/interpreter/smpl_state.h"
#include "language/values/series_value.h"
#include "language/values/series_walk.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"

// Keeps the pointer, not the number, so the missing code must outlive this object. Null means
// there is none.
UserSeriesTarget::UserSeriesTarget(const double* missingCode) : missing(missingCode) {
  ownDates.SetDefault();
  ownDates.panelSize = 1;
}

// Covers a read that stops early: storage not yet filled becomes NA instead of keeping arbitrary
// contents. The series must therefore still exist at this point.
UserSeriesTarget::~UserSeriesTarget() {
  for (Fill& fill : fills_) CompleteFill(fill);
}

void UserSeriesTarget::CompleteFill(Fill& fill) {
  // With next at 8 and last at 10, entries 8 to 10 become NA. Moving next past last makes a second
  // call do nothing, so FinishSeries and the destructor can both come here.
  if (fill.next <= fill.last) std::fill(fill.storage + fill.next, fill.storage + fill.last + 1, NAValue);
  fill.next = fill.last + 1;
}

void UserSeriesTarget::FinishSeries(ImportCell& cell, const CalendarScheme&, const SeriesHeader*) {
  // An index of -1 marks a series that needs no filling, so its cells are left alone.
  if (cell.seriesIndex >= 0 && cell.seriesIndex < static_cast<std::int32_t>(fills_.size()))
    CompleteFill(fills_[static_cast<std::size_t>(cell.seriesIndex)]);
}

// Both ends count, so 5 to 12 is 8 observations; -1 says the length is not known yet.
int UserSeriesTarget::ObservationCount() { return endOpen ? -1 : range.last - range.first + 1; }

void UserSeriesTarget::RequestedNameList() {
  // Sorts positions instead of the names themselves, so the same order can be applied to both
  // lists. AcceptSeries takes requested[i] for names[i], and sorting one list alone would send
  // data to the wrong series.
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::strncmp(names[a].text.c_str(), names[b].text.c_str(), kNameLength) < 0;
  });
  std::vector<RequestedName> sortedNames;
  std::vector<RequestedSeries> sortedSeries;
  for (std::size_t i : order) {
    sortedNames.push_back(names[i]);
    if (i < requested.size()) sortedSeries.push_back(requested[i]);
  }
  names = std::move(sortedNames);
  requested = std::move(sortedSeries);
}

void UserSeriesTarget::GetTargetDates(CalendarScheme& scheme) { scheme = WorkspaceCalendar(); }

int UserSeriesTarget::IsEntrySkipped(int entry) {
  // The mask covers just the range, so it is not consulted for entries outside it, and these do
  // not count as skipped.
  if (!range.mask || entry < range.first || entry > range.last) return 0;
  return range.Flag(entry) ? 0 : 1;
}

double UserSeriesTarget::FilterValue(double x) { return missing && x == *missing ? NAValue : x; }

void UserSeriesTarget::StoreValue(int entry, ImportCell& cell) {
  // A table read creates all its series before the first value: each cell
  // carries its own storage.
  if (!cell.storage || entry < storedFirst_ || entry > storedLast_) return;
  // Gaps are filled as they are passed, which avoids setting the whole block to NA first. With
  // next at 1, a value for entry 4 sets 1 to 3 to NA and moves next to 5. A later value for entry
  // 2 is stored without moving next back.
  if (cell.seriesIndex >= 0) {
    Fill& fill = fills_[static_cast<std::size_t>(cell.seriesIndex)];
    if (entry > fill.next) std::fill(fill.storage + fill.next, fill.storage + entry, NAValue);
    if (entry >= fill.next) fill.next = entry + 1;
  }
  cell.storage[entry] = cell.value;
}

void UserSeriesTarget::StoreRun(int entry, ImportCell& cell, const double* values, int n) {
  // Clips the run to the storage. Five values from entry 3 with storage starting at 5 leave
  // entries 5 to 7, so copying starts at the third value.
  const std::int32_t first = std::max(entry, storedFirst_);
  const std::int32_t last = std::min(entry + n - 1, storedLast_);
  if (!cell.storage || first > last) return;
  if (cell.seriesIndex >= 0) {
    Fill& fill = fills_[static_cast<std::size_t>(cell.seriesIndex)];
    if (first > fill.next) std::fill(fill.storage + fill.next, fill.storage + first, NAValue);
    // Moves on past the whole run at once; a run that ends before next leaves it alone, so stored
    // values are not wiped later.
    if (last >= fill.next) fill.next = last + 1;
  }
  // Values read in place are where they belong already.
  if (values + (first - entry) != cell.storage + first)
    std::copy(values + (first - entry), values + (last - entry) + 1, cell.storage + first);
}

int UserSeriesTarget::ConfirmImport() {
  // Without labels, a reader that can go by position is told not to look for any.
  if (!labels && reader && reader->CanReadByPosition()) reader->labelMode = 0;
  return 1;
}

int UserSeriesTarget::ConfirmDates() {
  // Dates given with the instruction replace those the reader found in the file.
  if (ownDatesFlag && reader) reader->fileDates = ownDates;
  return 1;
}

int UserSeriesTarget::ParseDateForm() {
  if (reader) reader->ParseDateOrder();
  return 1;
}

int UserSeriesTarget::GetRequestedName(int index) {
  // Returning 0 past the end lets a caller step through the names without knowing their number.
  if (index < 0 || index >= static_cast<int>(names.size())) return 0;
  SetSharedText(names[static_cast<std::size_t>(index)].text);
  return 1;
}

namespace {

// heading: the whole heading of a series offered under a name of its own
// (null: the name is the heading).
bool NameAnswers(const UserSeriesTarget::RequestedName& wanted, const char* name, const char* heading = nullptr) {
  // A whole heading must agree in full, apart from case, while an ordinary name follows the rules
  // of NamesEqual.
  return wanted.whole ? strcasecmp(wanted.text.c_str(), heading ? heading : name) == 0
                      : NamesEqual(wanted.text.c_str(), name) != 0;
}

// The workspace series for a column when every column is read. A name
// bound to something else (I, T, CONSTANT) is error 101, naming the
// heading as the file writes it.
SERIES* SeriesForColumn(const char* upper, const char* heading) {
  SymbolEntry entry;
  // A name not yet in use passes this test, as does one that is already a series.
  if (LookupSymbol(upper, &entry, symbolscope::kGlobal) &&
      !IsVariableOfType(entry.code, entry.typeId, typeid_::kSeriesReal))
    RaiseError(101, heading, DescribeSymbolType(entry.code, entry.typeId));
  return SeriesVariableByName(upper);
}

}  // namespace

bool UserSeriesTarget::NameIsReserved(const char* name) {
  SymbolEntry entry;
  return LookupSymbol(name, &entry, symbolscope::kGlobal) && entry.builtIn &&
         !IsVariableOfType(entry.code, entry.typeId, typeid_::kSeriesReal);
}

int UserSeriesTarget::MayWantColumn(const char* label) {
  // Reading by position, or every series the file has: any column may be.
  if (!labels || requestedCount < 0) return 1;
  // Names already found still count here; AcceptSeries is what stops one request from taking two
  // columns.
  for (const RequestedName& wanted : names)
    if (NameAnswers(wanted, label)) return 1;
  return 0;
}

int UserSeriesTarget::AcceptSeries(ImportCell& cell, const char* name) {
  SERIES* series = nullptr;
  // A series asked for by a heading's whole text goes by its own name.
  char own[kNameLength + 1] = {};
  // Takes the first request that matches and is still open. If a name was asked for twice, the
  // second column bearing it goes to the second request; a further one finds none left.
  for (std::size_t i = 0; i < names.size() && !series; ++i) {
    RequestedName& wanted = names[i];
    if (wanted.found || !NameAnswers(wanted, name, cell.heading)) continue;
    wanted.found = true;
    series = requested[i].series;
    if (wanted.whole) series->GetName(own);
  }
  // A negative count means every series in the file is wanted, subject to the pattern. A heading
  // that cannot serve as a name gets a warning and its column is passed over, so the rest of the
  // read goes on.
  if (!series && requestedCount < 0) {
    char text[kSharedTextBytes];
    std::snprintf(text, sizeof text, "%s", name);
    if (NameMatches(text, pattern)) {
      if (CheckIdentifierText(text)) series = SeriesForColumn(text, name);
      else if (*name == '\0' && column_ > 0) ReportWarning(3492, static_cast<long>(column_));
      else ReportWarning(113, *name == '\0' ? "An empty name" : name);
    }
  }
  if (!series) {
    cell.state = kCellNotWanted;
    return 0;
  }
  cell.state = kCellWanted;
  std::snprintf(cell.name, sizeof cell.name, "%s", own[0] ? own : name);
  cell.value = 0.0;
  current_ = series;
  // Until CreateSeries supplies storage, StoreValue and StoreRun ignore the cell.
  cell.storage = nullptr;
  return 1;
}

int UserSeriesTarget::CreateSeries(ImportCell& cell) {
  if (range.first == kEntryNotGiven) range.first = 1;
  if (endOpen) {
    // An open end is taken afresh from the reader for each series. The shortest non-empty one is
    // kept: series ending at 120 and 100 give 100, which Finish uses as the default length.
    range.last = reader ? reader->LastTargetEntry() : 0;
    // A source series with no data sets no length.
    if (range.last >= range.first && (minimumEnd == kEntryNotGiven || range.last < minimumEnd))
      minimumEnd = range.last;
  }
  cell.storage = nullptr;
  // Stays -1 unless the storage turns out to be unfilled, so that no existing values are
  // overwritten with NA.
  cell.seriesIndex = -1;
  storedFirst_ = range.first;
  storedLast_ = range.last;
  if (current_ && range.last >= range.first) {
    bool unset = false;
    // A block of the reader's that holds the series' cells already, taken
    // whole: the cells are then stored where they were read.
    double* held = !range.mask && reader && current_->CanAdoptStorage(range.first)
                       ? reader->TakeSeriesStorage(range.first, range.last)
                       : nullptr;
    if (held) {
      cell.storage = reinterpret_cast<double*>(
          current_->AdoptStorage(reinterpret_cast<char*>(held), {range.first, range.last}));
      // Cells of an adopted block that are never stored must end up NA too, so it is tracked like
      // new storage.
      unset = true;
    } else {
      cell.storage = reinterpret_cast<double*>(current_->PrepareForFill({range.first, range.last}, unset));
    }
    if (unset) {
      // The cell carries an index because a pointer into fills_ would go stale when the vector
      // grows.
      cell.seriesIndex = static_cast<std::int32_t>(fills_.size());
      // Covers all that the series stores, which can be more than the range being read; entries
      // outside the range then become NA.
      fills_.push_back(Fill{cell.storage, current_->storedFirst, current_->storedLast});
    }
  }
  return 1;
}

bool UserSeriesTarget::RequestedBefore(std::size_t i) const {
  if (i >= requested.size()) return false;
  // Text, kind of match and series must all agree. The same name requested for two different
  // series is no repeat, and each gets its own warning.
  for (std::size_t j = 0; j < i; ++j)
    if (names[j].text == names[i].text && names[j].whole == names[i].whole && requested[j].series == requested[i].series)
      return true;
  return false;
}

void UserSeriesTarget::Finish() {
  for (std::size_t i = 0; i < names.size(); ++i) {
    const RequestedName& name = names[i];
    // A repeated request is passed over so that the same missing name is reported once.
    if (name.found || RequestedBefore(i)) continue;
    // The commonest slip: names across the first row, read by rows.
    if (IsColumnHeading(reader, name.text)) ReportWarning(1877, name.text);
    else ReportWarning(1830, name.text);
  }
  if (endOpen && minimumEnd != kEntryNotGiven) {
    // The length is put in place before the SMPL is reset to its default. If no series had data,
    // both stay as they were.
    Smpl().defaultLength = minimumEnd;
    ResetSmplToDefault();
  }
}
