#include "dataio/formats/markup_copy.h"

#include "core/messages/errors.h"
#include "core/report/report_cell.h"
#include "core/text/format.h"
#include "core/text/output_sink.h"
#include "core/text/string_helpers.h"

void MarkupTableCopy::BeginFile(std::int32_t rows, std::int32_t columns) {
  rows_ = rows;
  columns_ = columns;
}

void MarkupTableCopy::EndFile() { Flush(); }

void MarkupTableCopy::Put(std::string_view text) {
  pending_.append(text);
  std::size_t start = 0;
  for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', start)) {
    // PutLine wants the bytes terminated just after the view.
    const std::string line = pending_.substr(start, end + 1 - start);
    if (unit && !unit->Target()->PutLine(line)) RaiseError(1506);
    start = end + 1;
  }
  pending_.erase(0, start);
}

void MarkupTableCopy::Flush() {
  if (pending_.empty()) return;
  const std::string rest = std::move(pending_);
  pending_.clear();
  if (unit && !unit->Target()->PutLine(rest)) RaiseError(1506);
}

std::string MarkupTableCopy::Trimmed(const char* text) {
  std::string s = TrimBoth(text, 0);
  if (s.size() > 255) s.resize(255);
  return s;
}

std::string MarkupTableCopy::NumberText(double value) const {
  char buffer[128];
  FormatToBuffer(buffer, sizeof buffer, numberFormat.c_str(), value);
  return TrimBoth(buffer, 0);
}

std::int32_t MarkupTableCopy::SpanLast(std::int32_t column, std::int32_t spanEnd) const {
  if (spanEnd == kReportNoSpan) return column;
  if (spanEnd == kReportLast) return columns_ > column ? columns_ - 1 : column;
  return spanEnd > column ? spanEnd : column;
}
