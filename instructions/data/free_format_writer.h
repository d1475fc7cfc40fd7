#pragma once
// Cells of free-format text: every cell is its text and one blank, a row
// ends with a newline; reals take the number format "%lf" and NA is
// centred in the 15-character field width.
#include <cstdint>
#include <string>

class OutputSink;

class FreeFormatWriter {
 public:
  explicit FreeFormatWriter(OutputSink* unit) : unit_(unit) {}

  void BeginRow() { row_.clear(); }
  void EndRow();
  void WriteInteger(std::int32_t v);
  void WriteReal(double v);
  void WriteLabel(const char* text);
  // A long row goes on over several lines: a new line before cell n > 0
  // of the row. True when a line was started.
  bool BeginBlock(int n);
  // The end of a block of rows (an inner array): a blank row comes before
  // the next row written, so blocks are set apart.
  void EndBlock() { blankPending_ = true; }
  const std::string& Row() const { return row_; }

 private:
  OutputSink* unit_;
  std::string row_;
  bool blankPending_ = false;
};
