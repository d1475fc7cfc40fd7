/*
 * Collects the cells of a row in one string and hands it to the output unit as a whole. BeginRow
 * empties the line, the cell writers append to it through Cell, and EndRow adds the newline and
 * passes it on, so cells must arrive in column order between those two calls.
 */
#include "core/report/report_tab_copy.h"

#include <string>

#include "core/text/format.h"
#include "core/text/na_value.h"
#include "core/text/output_sink.h"

void ReportTabCopy::BeginRow(std::int32_t) { line_.clear(); }

void ReportTabCopy::Cell(std::int32_t column, const std::string& text) {
  if (column > 0) line_ += '\t';
  line_ += text;
}

void ReportTabCopy::EndRow(std::int32_t) {
  line_ += '\n';
  OutputSink* unit = OutputUnit();
  if (!unit) return;
  // A refused line is a failed write, never dropped silently.
  if (!unit->Target()->PutLine(line_)) RaiseRefusedOutput(unit->Target());
}

void ReportTabCopy::WriteSeriesName(std::int32_t column, const char* text, std::int32_t, std::int32_t,
                                    const CalendarScheme*) {
  Cell(column, text);
}

void ReportTabCopy::WriteAlignedLabel(std::int32_t, std::int32_t column, const char* text, std::int32_t,
                                      std::int32_t) {
  Cell(column, text);
}

void ReportTabCopy::WriteRealFormatted(std::int32_t, std::int32_t column, double value, const char* text,
                                       std::int32_t) {
  // Tested before the text, so a display text given for a missing value is not written.
  if (IsNA(value)) {
    Cell(column, "");
    return;
  }
  // An empty text counts as none, and the number is then formatted here.
  if (text && *text) {
    Cell(column, text);
    return;
  }
  char buffer[64];
  FormatToBuffer(buffer, sizeof buffer, "%lf", value);
  Cell(column, buffer);
}

void ReportTabCopy::WriteIntegerFormatted(std::int32_t, std::int32_t column, std::int32_t value,
                                          std::int32_t) {
  Cell(column, std::to_string(value));
}

void ReportTabCopy::WriteEmptyFormatted(std::int32_t, std::int32_t column) { Cell(column, ""); }

ReportTableWriter* MakeReportWriter(int formatCode) {
  // The caller owns the new writer.
  if (formatCode == 123 || formatCode == 141) return new ReportTabCopy;
  return nullptr;
}
