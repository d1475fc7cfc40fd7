#pragma once
// What the markup table writers (TeX, HTML, RTF, XML) share: text written
// through the output unit line by line, trimmed label texts, numbers in
// the writer's number format, and the span of the current row that later
// cells of the row fall under.
#include <cstdint>
#include <string>
#include <string_view>

#include "dataio/table_copy.h"

class MarkupTableCopy : public ETableCopy {
 public:
  void BeginFile(std::int32_t rows, std::int32_t columns) override;
  void EndFile() override;

 protected:
  // Appends text; completed lines go to the unit (error 1506 when the
  // unit refuses them).
  void Put(std::string_view text);
  // Ends and sends a line left open.
  void Flush();
  // The text without leading and trailing blanks, at most 255 bytes (cut
  // before a character), in UTF-8 (a byte of no UTF-8 character read as
  // Windows-1252).
  static std::string Trimmed(const char* text);
  // The value in the writer's number format, without outer blanks.
  std::string NumberText(double value) const;

  // The span of the row: none at the row's start.
  void ResetSpan() { spanLast_ = -1; }
  // The last column a span from `column` to `spanEnd` covers: the column
  // itself without a span, the last column for the "to the end" marker.
  std::int32_t SpanLast(std::int32_t column, std::int32_t spanEnd) const;
  bool Spans(std::int32_t column, std::int32_t spanEnd) const { return SpanLast(column, spanEnd) != column; }
  // Notes that the columns up to `last` are covered.
  void CoverUpTo(std::int32_t last) { spanLast_ = last; }
  // The cell lies under a span started earlier in the row.
  bool Covered(std::int32_t column) const { return column <= spanLast_; }

  std::int32_t rows_ = 0;
  std::int32_t columns_ = 0;

 private:
  std::string pending_;
  std::int32_t spanLast_ = -1;
};
