#pragma once
// Table writers: one table of cells, driven cell by cell by the generic
// copy below. Report windows drive the same writers through the formatted
// variants of the report-writer interface.
#include <cstdint>

#include "core/report/report_table_writer.h"
#include "dataio/base_copy.h"

class ETableCopy : public EBaseCopy, public ReportTableWriter {
 public:
  // Lays the source's series out over their common calendar, in columns or
  // rows, with or without dates and blocks.
  void Copy(ECopySource& source) override;

  void SetOutputUnit(OutputSink* u) override { unit = u; }
  OutputSink* OutputUnit() const override { return unit; }

  virtual void AdjustOptions(CopyOptions& /*options*/) {}
  // Whether a table of rows by columns fits the format whole: a worksheet
  // ends at a last row and column. A copy to the clipboard leaves out a
  // format that cannot hold it.
  virtual bool HoldsTable(std::int32_t /*rows*/, std::int32_t /*columns*/) const { return true; }
  // A format of bare numbers, whose reader takes the table's shape from
  // what it is asked for: the copy writes no names, headings or dates, and
  // a position that is no entry of a series as a missing value.
  virtual bool BareNumbers() const { return false; }
  void BeginFile(std::int32_t /*rows*/, std::int32_t /*columns*/) override {}
  virtual void BeginColumns() {}
  void BeginRow(std::int32_t /*row*/) override {}
  virtual void DefineCell(std::int32_t /*column*/, std::int32_t /*rightEdge*/, std::int32_t /*flags*/) {}
  virtual void EndCellDefinitions() {}
  // A block of values starts at `index` of the row; true when the writer
  // puts it on a line of its own.
  virtual bool BeginBlock(std::int32_t /*row*/, std::int32_t /*index*/) { return false; }
  // A block of rows ends; true when the writer sets it apart by a blank line.
  virtual bool EndBlock(std::int32_t /*row*/) { return false; }
  void WriteSeriesName(std::int32_t column, const char* name, std::int32_t /*kind*/, std::int32_t /*width*/,
                       const CalendarScheme* /*calendar*/) override {
    WriteLabel(0, column, name);
  }
  virtual void WriteNameCell(std::int32_t row, std::int32_t column, const char* name) {
    WriteLabel(row, column, name);
  }
  void WriteAlignedLabel(std::int32_t row, std::int32_t column, const char* text, std::int32_t /*alignment*/,
                         std::int32_t /*spanEnd*/) override {
    WriteLabel(row, column, text);
  }
  virtual void WriteLabel(std::int32_t row, std::int32_t column, const char* text) = 0;
  // `text` is the report's display text of the value.
  void WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* /*text*/,
                          std::int32_t /*alignment*/) override {
    WriteReal(row, column, value, nullptr);
  }
  // format: a printf format, or null for the writer's own.
  virtual void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) = 0;
  void WriteIntegerFormatted(std::int32_t row, std::int32_t column, std::int32_t value,
                             std::int32_t /*alignment*/) override {
    WriteInteger(row, column, value);
  }
  virtual void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) = 0;
  void WriteEmptyFormatted(std::int32_t row, std::int32_t column) override { WriteEmpty(row, column); }
  virtual void WriteEmpty(std::int32_t row, std::int32_t column) { WriteLabel(row, column, ""); }
  virtual void WriteNAFormatted(std::int32_t row, std::int32_t column) { WriteNA(row, column); }
  virtual void WriteNA(std::int32_t row, std::int32_t column) { WriteLabel(row, column, "NA"); }
  virtual void WriteDate(std::int32_t row, std::int32_t column, const char* date) { WriteLabel(row, column, date); }
};
