/*
 * Collects the cells of a row in row_ and prints them with a newline at EndRow, which then empties
 * row_. Without a unit nothing is printed, so a caller that wants the text must take Row() before
 * EndRow.
 */
#include "instructions/data/free_format_writer.h"

#include "core/text/format.h"
#include "core/text/na_value.h"

namespace {
constexpr int kFieldWidth = 15;
constexpr std::size_t kCellBuffer = 512;
}  // namespace

void FreeFormatWriter::EndRow() {
  // The blank row waits for the next row, so none trails the last block.
  if (unit_ && blankPending_) PrintToUnit(unit_, "\n");
  blankPending_ = false;
  if (unit_) PrintToUnit(unit_, "%s\n", row_);
  row_.clear();
}

void FreeFormatWriter::WriteInteger(std::int32_t v) {
  char buffer[kCellBuffer];
  FormatToBuffer(buffer, sizeof buffer, "%ld ", v);
  row_ += buffer;
}

void FreeFormatWriter::WriteReal(double v) {
  char buffer[kCellBuffer];
  if (IsNA(v)) FormatToBuffer(buffer, sizeof buffer, "%^*s ", kFieldWidth, "NA");
  else FormatToBuffer(buffer, sizeof buffer, "%lf ", v);
  row_ += buffer;
}

void FreeFormatWriter::WriteLabel(const char* text) {
  row_ += text ? text : "";
  row_ += ' ';
}

bool FreeFormatWriter::BeginBlock(int n) {
  if (n > 0) row_ += '\n';
  return n > 0;
}
