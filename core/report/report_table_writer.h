#pragma once
// The table-writer interface through which a report is exported: a writer
// of one output format receives the table's size, its columns, then each
// row cell by cell, and writes through the output unit it was given. The
// data writers build on it; core reaches them only through the maker hook
// that the program installs at start-up, so core never depends on them.
#include <cstdint>

class OutputSink;
struct CalendarScheme;

class ReportTableWriter {
 public:
  virtual ~ReportTableWriter() = default;

  virtual void SetOutputUnit(OutputSink* unit) = 0;
  virtual OutputSink* OutputUnit() const = 0;

  virtual void BeginFile(std::int32_t rows, std::int32_t columns) = 0;
  virtual void BeginPlainColumns() {}
  virtual void DefineColumn(std::int32_t /*column*/, std::int32_t /*width*/, std::int32_t /*decimals*/) {}
  virtual void EndColumns() {}
  virtual void BeginRow(std::int32_t row) = 0;
  virtual void EndRow(std::int32_t row) = 0;
  // A column heading in row 0: kind 7 the date column (with its calendar),
  // 8 a series, 6 a report column.
  virtual void WriteSeriesName(std::int32_t column, const char* text, std::int32_t kind, std::int32_t width,
                               const CalendarScheme* calendar) = 0;
  virtual void WriteAlignedLabel(std::int32_t row, std::int32_t column, const char* text,
                                 std::int32_t alignment, std::int32_t spanEnd) = 0;
  virtual void WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                                  std::int32_t alignment) = 0;
  virtual void WriteIntegerFormatted(std::int32_t row, std::int32_t column, std::int32_t value,
                                     std::int32_t alignment) = 0;
  virtual void WriteEmptyFormatted(std::int32_t row, std::int32_t column) = 0;
  virtual void EndFile() {}
  // Closes the output when it is an I/O unit (captured output has nothing
  // to close); a close that could not write the file's last bytes is the
  // unit's write error. The run's own output (its file, or the window the
  // output goes to) and the fixed devices stay open for what follows.
  virtual void CloseOutput();
};

// Makes the writer of a format code, or null. The program installs the
// data-format factory here; without one, reports use the interim writers
// of report_tab_copy.h.
using ReportWriterMaker = ReportTableWriter* (*)(int formatCode);
void SetReportWriterMaker(ReportWriterMaker maker);
ReportWriterMaker GetReportWriterMaker();
