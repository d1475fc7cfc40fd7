#pragma once
// The table-writer interface through which a report is exported: a writer
// of one output format receives the table's size, its columns, then each
// row cell by cell, and writes through the output unit it was given.
#include <cstdint>

class OutputSink;

class ETableCopy {
 public:
  virtual ~ETableCopy() = default;

  void SetOutputUnit(OutputSink* unit) { unit_ = unit; }
  OutputSink* OutputUnit() const { return unit_; }

  virtual void BeginFile(std::int32_t rows, std::int32_t columns) = 0;
  virtual void BeginPlainColumns() {}
  virtual void DefineColumn(std::int32_t /*column*/, std::int32_t /*width*/, std::int32_t /*decimals*/) {}
  virtual void EndColumns() {}
  virtual void BeginRow(std::int32_t row) = 0;
  virtual void EndRow(std::int32_t row) = 0;
  // A column heading in row 0.
  virtual void WriteSeriesName(std::int32_t column, const char* text, std::int32_t alignment,
                               std::int32_t width, std::int32_t style) = 0;
  virtual void WriteAlignedLabel(std::int32_t row, std::int32_t column, const char* text,
                                 std::int32_t alignment, std::int32_t spanEnd) = 0;
  virtual void WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                                  std::int32_t alignment) = 0;
  virtual void WriteIntegerFormatted(std::int32_t row, std::int32_t column, std::int32_t value,
                                     std::int32_t alignment) = 0;
  virtual void WriteEmptyFormatted(std::int32_t row, std::int32_t column) = 0;
  virtual void EndFile() {}
  // Closes the output when it is an I/O unit (captured output has nothing
  // to close).
  virtual void CloseOutput();

 private:
  OutputSink* unit_ = nullptr;
};
