#include "dataio/formats/markup_copy.h"

#include "core/messages/errors.h"
#include "core/report/report_cell.h"
#include "core/text/format.h"
#include "core/text/lossless_number.h"
#include "dataio/formats/text_lines.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encodings.h"

void MarkupTableCopy::BeginFile(std::int32_t rows, std::int32_t columns) {
  rows_ = rows;
  columns_ = columns;
}

void MarkupTableCopy::EndFile() { Flush(); }

void MarkupTableCopy::Put(std::string_view text) {
  pending_.append(text);
  std::size_t start = 0;
  for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', start)) {
    SendTextLine(unit, pending_.substr(start, end + 1 - start));
    start = end + 1;
  }
  pending_.erase(0, start);
}

void MarkupTableCopy::Flush() {
  if (pending_.empty()) return;
  std::string rest = std::move(pending_);
  pending_.clear();
  SendTextLine(unit, rest + "\n");
}

std::string MarkupTableCopy::Trimmed(const char* text) {
  const std::string s = TrimBoth(text, 0);
  return ValidUtf8(std::string_view(s).substr(0, Utf8CutLength(s, 255)));
}

std::string MarkupTableCopy::NumberText(double value) const {
  // Without a format of the caller's, a number that six decimals would
  // lose (1e200, 1.5e-7) is written in the shortest text that reads back.
  if (numberFormat == kPlainNumberFormat) return LosslessRealText(value);
  // Room for the digits of any double in a fixed format.
  char buffer[512];
  FormatToBuffer(buffer, sizeof buffer, numberFormat.c_str(), value);
  return TrimBoth(buffer, 0);
}

std::int32_t MarkupTableCopy::SpanLast(std::int32_t column, std::int32_t spanEnd) const {
  if (spanEnd == kReportNoSpan) return column;
  if (spanEnd == kReportLast) return columns_ > column ? columns_ - 1 : column;
  return spanEnd > column ? spanEnd : column;
}
