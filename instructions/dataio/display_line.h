#pragma once
// The line DISPLAY builds: texts placed at columns with an alignment,
// numbers formatted by type or by a picture code, then printed to a unit
// or stored in a string variable.
#include <string>

#include "language/expressions/value_cell.h"

class OutputSink;

class DisplayLine {
 public:
  enum Alignment : int { kNone = 0, kLeft = 1, kRight = 2, kCentre = 3, kDecimalPoint = 4 };
  static constexpr int kLineChars = 256;

  DisplayLine() { Reset(); }

  // Blank line at column 1; the first item goes to column 1.
  void Reset();
  // Continues a line kept open by HOL: its trailing delimiter becomes a
  // blank. Returns false when no line was open (the line is then reset).
  bool Continue();
  // WID: 1-255 limit the line, anything else gives the full 256.
  void SetWidth(int width) { width_ = width >= 1 && width <= 255 ? width : kLineChars; }
  void SetDelimiter(char c) { delimiter_ = c; }
  void SetUnit(OutputSink* unit) { unit_ = unit; }
  // @n, @@n, @>n...: where the next item goes.
  void SetPosition(bool sticky, bool relative, int alignment, int value);
  // Picture width and decimals for the numbers that follow (0, 0: none;
  // width -1: free integer part).
  void SetPicture(int width, int decimals) {
    pictureWidth_ = width;
    pictureDecimals_ = decimals;
  }

  void Place(const std::string& text);
  // Places a value formatted by its type.
  void PutValue(const ValueCell& cell);
  // The value formatted by its type and the current picture.
  std::string FormatValue(const ValueCell& cell) const;

  // Cuts the trailing delimiter and prints the line once.
  void Flush();
  // Ends one row of an array: the line is printed and starts afresh with
  // the same picture; an empty rest is not printed as a line of its own.
  void EndRow();
  // The line without its trailing delimiter.
  std::string Text() const;
  // Cuts the trailing delimiter (DISPLAY's end).
  void CutDelimiter();
  bool Open() const { return end_ > 1; }

 private:
  char line_[kLineChars + 1];
  int width_ = kLineChars;
  OutputSink* unit_ = nullptr;
  bool sticky_ = false;
  int alignment_ = kNone;
  bool relative_ = true;
  int column_ = 1;
  int end_ = 1;
  int position_ = 0;
  int pictureWidth_ = 0;
  int pictureDecimals_ = 0;
  bool printed_ = false;
  char delimiter_ = ' ';
};

// The process-wide line.
DisplayLine& TheDisplayLine();
