#pragma once
// Tab-delimited text: one line per row, a tab before every cell but the
// first, labels as given, reals as their display text, integers in
// decimal; a missing real is an empty cell.
#include <string>

#include "core/report/report_table_writer.h"

class ReportTabCopy final : public ReportTableWriter {
 public:
  void BeginFile(std::int32_t, std::int32_t) override {}
  void BeginRow(std::int32_t row) override;
  void EndRow(std::int32_t row) override;
  void SetOutputUnit(OutputSink* unit) override { unit_ = unit; }
  OutputSink* OutputUnit() const override { return unit_; }
  void WriteSeriesName(std::int32_t column, const char* text, std::int32_t kind, std::int32_t width,
                       const CalendarScheme* calendar) override;
  void WriteAlignedLabel(std::int32_t row, std::int32_t column, const char* text, std::int32_t alignment,
                         std::int32_t spanEnd) override;
  void WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                          std::int32_t alignment) override;
  void WriteIntegerFormatted(std::int32_t row, std::int32_t column, std::int32_t value,
                             std::int32_t alignment) override;
  void WriteEmptyFormatted(std::int32_t row, std::int32_t column) override;

 private:
  void Cell(std::int32_t column, const std::string& text);

  OutputSink* unit_ = nullptr;
  std::string line_;
};

// The writer of a report export format code (123 tab-delimited, 141 free
// text); null for codes without a writer here.
ReportTableWriter* MakeReportWriter(int formatCode);
