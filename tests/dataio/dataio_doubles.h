/*
 * These doubles feed scripted data into the reading and copying interfaces and keep what comes out
 * in public members for a test to compare. A series reader is stepped by NextSeries, ReadHeader
 * and then NextValue before each value, while a table reader hands out one cell per call. Targets
 * file values under the seriesIndex that AcceptSeries put in the cell, so a series must be
 * accepted before anything is stored. VectorSource likewise depends on call order, through a
 * cursor that SeriesCount resets.
 */
#pragma once
// Test doubles of the reader, writer, target and source interfaces: a
// scripted series reader, a scripted table reader, a recording target, a
// vector copy source and a recording table writer; plus calendar helpers
// and a fixture with the message file of the sources.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar/day_numbers.h"
#include "dataio/data_target.h"
#include "dataio/series_read.h"
#include "dataio/shared_text.h"
#include "dataio/table_copy.h"
#include "dataio/table_read.h"
#include "tests/core/messages/message_fixture.h"
#include "tests/support/oracle.h"

namespace dataio_test {

inline CalendarScheme PeriodsPerYear(int periods, int year, int period) {
  CalendarScheme c;
  c.scheme = kSchemePeriodsPerYear;
  c.periods = periods;
  c.startYear = static_cast<std::int16_t>(year);
  c.startPeriod = static_cast<std::int16_t>(period);
  return c;
}

// startPeriod carries the month here, and base is the day number of the same date, so the two must
// be changed together.
inline CalendarScheme EveryNDays(int n, int year, int month, int day) {
  CalendarScheme c;
  c.scheme = kSchemeEveryNDays;
  c.periods = n;
  c.startYear = static_cast<std::int16_t>(year);
  c.startPeriod = static_cast<std::int16_t>(month);
  c.startDay = static_cast<std::int16_t>(day);
  c.base = DateToDayNumber(year, month, day);
  return c;
}

inline CalendarScheme DaysPerWeek(int days, int year, int month, int day) {
  CalendarScheme c = EveryNDays(1, year, month, day);
  // EveryNDays supplies the start date and its day number; the scheme and the period count it set
  // are then replaced, so these lines must follow it.
  c.scheme = kSchemeDaysPerWeek;
  c.periods = days;
  return c;
}

struct ScriptedSeries {
  std::string name;
  CalendarScheme dates;
  std::vector<double> values;
};

// Delivers the scripted series one after another and counts what the
// drive asks of it.
class ScriptedSeriesReader : public ESeriesRead {
 public:
  explicit ScriptedSeriesReader(std::vector<ScriptedSeries> series) : series_(std::move(series)) {}
  int Open() override { return 1; }
  // current_ starts at -1, so the first call selects series 0. Once this returns 0 there is no
  // current series, and the methods that use one must not be called. position_ goes back to -1 so
  // that the first NextValue lands on value 0. The header name is cut to its array, while the
  // shared text is given the whole name.
  int NextSeries(SeriesHeader& header) override {
    if (++current_ >= static_cast<int>(series_.size())) return 0;
    SetSharedText(series_[current_].name);
    std::snprintf(header.name, sizeof header.name, "%s", series_[current_].name.c_str());
    position_ = -1;
    return 1;
  }
  int ReadHeader(SeriesHeader&) override {
    fileDates = series_[current_].dates;
    observations = static_cast<int>(series_[current_].values.size());
    return 1;
  }
  void SkipSeries() override { skipped.push_back(series_[current_].name); }
  // The request is counted before the end is tested, so reading a series of 3 values to its end
  // counts 4. Series with the same name share one count. ValueKind and Value may be called only
  // after this has returned 1.
  int NextValue() override {
    ++valuesRequested[series_[current_].name];
    return ++position_ < static_cast<int>(series_[current_].values.size());
  }
  int ValueKind() override { return IsNA(Current()) ? kReadMissing : kReadReal; }
  double Value() override { return Current(); }

  std::vector<std::string> skipped;
  std::map<std::string, int> valuesRequested;

 private:
  double Current() const { return series_[current_].values[static_cast<std::size_t>(position_)]; }
  std::vector<ScriptedSeries> series_;
  int current_ = -1;
  int position_ = -1;
};

// A grid of cells delivered row by row.
struct ScriptedCell {
  int row, column, kind;
  double value;
  std::string text;
};

class ScriptedTableReader : public ETableRead {
 public:
  explicit ScriptedTableReader(std::vector<ScriptedCell> cells) : cells_in_(std::move(cells)) {}
  int Open() override { return 1; }
  int NextCell(int& kind, int& row, int& column) override {
    // At the end the kind and the return value are both kReadEndOfData, and row and column keep
    // what they held.
    if (next_ >= cells_in_.size()) return kind = kReadEndOfData;
    const ScriptedCell& c = cells_in_[next_++];
    row = c.row;
    column = c.column;
    value = c.value;
    SetSharedText(c.text);
    return kind = c.kind;
  }
  int ReadField() override { return 0; }
  void NextRecord() override {}
  void Rewind() override { next_ = 0; }
  void Close() override {}

 private:
  std::vector<ScriptedCell> cells_in_;
  std::size_t next_ = 0;
};

// Records every stored value by series and entry.
class RecordingTarget : public EDataTarget {
 public:
  explicit RecordingTarget(CalendarScheme dates, int last = -1) : dates_(dates), last_(last) {}
  void GetTargetDates(CalendarScheme& scheme) override { scheme = dates_; }
  int FileHasDates() override { return 1; }
  int ConfirmImport() override { return 1; }
  int ConfirmDates() override { return 1; }
  int RequestedSeriesCount() override { return requested; }
  // Entries count from 1, and a negative last_ sets no upper limit. With last_ at 10, entries 1 to
  // 10 are wanted, 0 and 11 are not.
  int WantsEntry(int entry) override { return entry >= 1 && (last_ < 0 || entry <= last_); }
  int AcceptSeries(ImportCell& cell, const char* name) override {
    if (!refused.count(name)) {
      // The index is taken before the name is added, so the first accepted series gets 0, and
      // names and stored must grow together. A refused name leaves the cell untouched.
      cell.seriesIndex = static_cast<int>(names.size());
      names.emplace_back(name);
      stored.emplace_back();
      return 1;
    }
    return 0;
  }
  void StoreValue(int entry, ImportCell& cell) override {
    stored[static_cast<std::size_t>(cell.seriesIndex)][entry] = cell.value;
  }
  void Finish() override { finished = true; }

  int requested = -1;
  std::set<std::string> refused;
  std::vector<std::string> names;
  std::vector<std::map<int, double>> stored;  // per accepted series: entry -> value
  bool finished = false;

 private:
  CalendarScheme dates_;
  int last_;
};

// Takes runs to its last entry; 3 is its missing-value code.
class RunTakingTarget : public RecordingTarget {
 public:
  RunTakingTarget(CalendarScheme dates, int last) : RecordingTarget(dates, last), last_(last) {}
  int PlainRunEnd(int /*entry*/) override { return last_; }
  // Entry 5 with n = 3 fills entries 5, 6 and 7. Values are stored as given, without FilterValue,
  // so a 3 that arrives unconverted stays 3 in the record.
  void StoreRun(int entry, ImportCell& cell, const double* values, int n) override {
    ++runs;
    for (int i = 0; i < n; ++i) stored[static_cast<std::size_t>(cell.seriesIndex)][entry + i] = values[i];
  }
  double FilterValue(double x) override { return x == 3 ? NAValue : x; }
  int runs = 0;

 private:
  int last_;
};

// Takes values one at a time, through the conversion step.
class StepTakingTarget : public RecordingTarget {
 public:
  using RecordingTarget::RecordingTarget;
  double FilterValue(double x) override { return x == 3 ? NAValue : x; }
};

// Workspace-like series for the copy drivers.
struct SourceSeries {
  std::string name;
  CalendarScheme dates;
  std::vector<double> values;  // entries 1..n
  bool valid = true;
};

class VectorSource : public ECopySource {
 public:
  explicit VectorSource(std::vector<SourceSeries> series) : series_(std::move(series)) {}
  // Also rewinds the cursor: GetSeriesInfo takes no index and moves on one series per call, so a
  // new pass has to start here.
  int SeriesCount() override {
    cursor_ = 0;
    return static_cast<int>(series_.size());
  }
  void GetSeriesInfo(CopySeriesInfo& info, SeriesHeader* header) override {
    const SourceSeries& s = series_[cursor_];
    info.calendar = s.dates;
    info.firstWrite = info.firstDefined = 1;
    info.lastWrite = info.lastDefined = static_cast<int>(s.values.size());
    // GetValue finds its series through this pointer, not through cursor_, which has moved on by
    // then. It points into series_, so the info must not outlive the source.
    info.data = &s;
    info.valid = s.valid ? 1 : 0;
    std::snprintf(info.name, sizeof info.name, "%s", s.name.c_str());
    if (header) std::snprintf(header->name, sizeof header->name, "%s", s.name.c_str());
    ++cursor_;
  }
  void GetValue(int entry, CopySeriesInfo& info) override {
    const auto& v = static_cast<const SourceSeries*>(info.data)->values;
    // Entry 1 is v[0]; an entry below 1 or past the last value gives NAValue.
    info.value = entry >= 1 && entry <= static_cast<int>(v.size()) ? v[static_cast<std::size_t>(entry - 1)] : NAValue;
  }
  int GetOptions(CopyOptions& o) override {
    o = options;
    return optionsAnswer;
  }
  int ReadTextLine(std::string& text) override {
    if (titles.empty()) return 0;
    text = titles.front();
    titles.erase(titles.begin());
    return 1;
  }

  CopyOptions options;
  int optionsAnswer = 1;
  std::vector<std::string> titles;

 private:
  std::vector<SourceSeries> series_;
  std::size_t cursor_ = 0;
};

// Writes each call as one text, so a whole table compares as a list.
class RecordingWriter : public ETableCopy {
 public:
  void AddComment(const char* text, SeriesHeader*) override { Log("Comment " + std::string(text)); }
  void BeginFile(std::int32_t rows, std::int32_t columns) override { Log("BeginFile", rows, columns); }
  void BeginRow(std::int32_t row) override { Log("BeginRow", row); }
  void EndRow(std::int32_t row) override { Log("EndRow", row); }
  bool BeginBlock(std::int32_t row, std::int32_t index) override {
    Log("BeginBlock", row, index);
    return false;
  }
  void WriteSeriesName(std::int32_t column, const char* name, std::int32_t kind, std::int32_t width,
                       const CalendarScheme*) override {
    Log("Name " + std::string(name), column, kind, width);
  }
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override {
    Log("Label " + std::string(text), row, column);
  }
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char*) override {
    char buffer[40];
    // Seventeen significant digits tell any two different doubles apart: 0.1 at row 2, column 3 is
    // logged as "Real 0.10000000000000001 2 3".
    std::snprintf(buffer, sizeof buffer, "Real %.17g", value);
    Log(buffer, row, column);
  }
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override {
    Log("Integer " + std::to_string(value), row, column);
  }
  void WriteEmpty(std::int32_t row, std::int32_t column) override { Log("Empty", row, column); }
  void WriteNA(std::int32_t row, std::int32_t column) override { Log("NA", row, column); }
  void WriteDate(std::int32_t row, std::int32_t column, const char* date) override {
    Log("Date " + std::string(date), row, column);
  }
  void EndFile() override { Log("EndFile"); }
  void CloseOutput() override { Log("Close"); }

  std::vector<std::string> calls;

 private:
  // Appends the numbers in argument order, a space before each; with none, the text stands alone,
  // as in "EndFile".
  template <class... A>
  void Log(const std::string& what, A... a) {
    std::string line = what;
    ((line += " " + std::to_string(a)), ...);
    calls.push_back(line);
  }
};

// The message file of the sources, printed lines captured.
class DataioTest : public MessageTest {
 protected:
  // A fixture that overrides this again must call it, or the message file is not opened.
  void SetUp() override {
    MessageTest::SetUp();
    OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg");
  }
};

}  // namespace dataio_test
