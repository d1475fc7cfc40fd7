/*
 * Builds one line of output in a fixed character buffer, turning values into text, placing each
 * text at a column and printing the line to a unit. PutValue sends scalars through FormatValue to
 * Place, while arrays, lists and hashes go to helpers that call PutValue again for their elements.
 * Place uses the pending position and alignment, and starts a new line itself when a text does not
 * fit. The methods share end_, the column, counted from 1, of the delimiter after the last text.
 * The object is process-wide and Reset leaves unit, width and delimiter alone, so these carry over
 * between statements until set again.
 */
#include "instructions/dataio/display_line.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/text/format.h"
#include "core/text/lossless_number.h"
#include "core/text/na_value.h"
#include "estimation/optimization/parmset.h"
#include "instructions/dataio/display_matrix.h"
#include "language/expressions/text_values.h"
#include "language/values/equation_value.h"
#include "language/values/model_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

namespace {

void TrimRight(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}
void TrimLeft(std::string& s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] == ' ') ++n;
  s.erase(0, n);
}

// Larger than a line, so that an overlong number can be noticed by its length: 1e300 with two
// decimals takes 304 characters.
constexpr std::size_t kTextBuffer = 512;

// A real without a picture: five significant digits in 13 columns, in
// fixed notation without trailing zeros or in exponent notation, whichever
// is shorter, so 1.5 prints as 1.5. The formatter's own g conversion would
// widen it to five decimals; NA still goes through the formatter.
void FormatShortReal(char* buffer, std::size_t capacity, double x) {
  if (IsNA(x)) FormatToBuffer(buffer, capacity, "%13.5lg", x);
  else std::snprintf(buffer, capacity, "%13.5g", x);
}

}  // namespace

// With column_ 1, a relative position of 0 puts the first item at column 1. Later items use
// position 1, which steps over the delimiter.
void DisplayLine::Reset() {
  std::memset(line_, ' ', kLineChars);
  line_[kLineChars] = '\0';
  column_ = 1;
  end_ = 1;
  relative_ = true;
  position_ = 0;
  alignment_ = kNone;
  pictureWidth_ = pictureDecimals_ = 0;
  sticky_ = false;
  printed_ = false;
}

bool DisplayLine::Continue() {
  if (!Open()) {
    Reset();
    return false;
  }
  line_[end_ - 1] = ' ';
  return true;
}

// A sticky position is a repeated step, so it is always relative: after a Reset, a step of 10
// gives columns 11, 21, 31.
void DisplayLine::SetPosition(bool sticky, bool relative, int alignment, int value) {
  sticky_ = sticky;
  relative_ = relative || sticky;
  alignment_ = alignment;
  position_ = value;
}

void DisplayLine::Place(const std::string& text) {
  int length = static_cast<int>(text.size());
  // After "abc" at column 1, column_ is 4, where the delimiter stands. Position 1 gives column 5.
  // Negative positions are raised by one, so -1 gives column 4 and overwrites the delimiter, and
  // -3 gives column 2.
  if (relative_) column_ += position_ + (position_ < 0 ? 1 : 0);
  else column_ = std::max(position_, 0);
  int start;
  // For column 20, right alignment puts a text of five characters in 15 to 19, and centring puts
  // it in 17 to 21. Decimal alignment starts "12.34" at 18, with its point at 20; a text without a
  // point ends at 19.
  switch (alignment_) {
    case kRight: start = column_ - length; break;
    case kCentre: start = column_ - (length + 1) / 2; break;
    case kDecimalPoint: {
      const std::size_t point = text.find('.');
      start = column_ - (point == std::string::npos ? length : static_cast<int>(point));
      break;
    }
    case kLeft: start = column_ - 1; break;
    default: start = column_; break;
  }
  start = std::max(start, 1);
  // The delimiter has to fall before width_: at width 80 and start 70, nine characters stay and
  // ten wrap. A text already at column 1 never wraps, as a new line would give it no more room.
  if (start + length >= width_ && start > 1) {
    const bool sticky = sticky_;
    const int alignment = alignment_, position = position_;
    // The picture holds for the rest of the items, on whatever line.
    const int width = pictureWidth_, decimals = pictureDecimals_;
    Flush();
    Reset();
    SetPicture(width, decimals);
    start = 1;
    // Reset dropped the sticky step, so it is set again. The current text goes to column 1 and the
    // next one steps on from there.
    if (sticky) SetPosition(true, true, alignment, position);
  }
  // A text longer than the line keeps what fits before the delimiter.
  length = std::min(length, kLineChars - start);
  std::memcpy(line_ + start - 1, text.data(), static_cast<std::size_t>(length));
  end_ = start + length;
  line_[end_ - 1] = delimiter_;
  printed_ = false;
  // A sticky position leaves column_ at the stop just used, so the stops stay evenly spaced
  // whatever the text lengths.
  if (!sticky_) {
    column_ = end_;
    relative_ = true;
    position_ = 1;
    alignment_ = kNone;
  }
}

// Picture width 0 means no picture, -1 a free integer part, and a positive number a fixed width.
// With two decimals, 3.14159 becomes "3.14" at width -1 and gets four leading blanks at width 8.
// Integers ignore the decimals.
std::string DisplayLine::FormatValue(const ValueCell& cell) const {
  char buffer[kTextBuffer];
  const int w = pictureWidth_, d = pictureDecimals_;
  std::string text;
  switch (cell.typeId) {
    case typeid_::kVoid:
      return "##undefined##";
    case typeid_::kInteger:
      if (w > 0) FormatToBuffer(buffer, sizeof buffer, "%*ld", w, cell.value.integer);
      else FormatToBuffer(buffer, sizeof buffer, "%ld", cell.value.integer);
      return buffer;
    case typeid_::kReal:
      if (w == 0) FormatShortReal(buffer, sizeof buffer, cell.value.real);
      else if (w == -1) FormatToBuffer(buffer, sizeof buffer, "%.*lf", d, cell.value.real);
      else FormatToBuffer(buffer, sizeof buffer, "%*.*lf", w, d, cell.value.real);
      text = buffer;
      TrimRight(text);
      // Fixed notation wider than a line would be cut into another number:
      // such a value is written in the shortest form that reads back.
      if (text.size() >= static_cast<std::size_t>(kLineChars)) text = LosslessRealText(cell.value.real);
      return text;
    case typeid_::kComplex: {
      const FormatArg z = FormatArg::Complex(cell.value.complex[0], cell.value.complex[1]);
      if (w == 0) FormatToBuffer(buffer, sizeof buffer, "%11.5Zg", z);
      else if (w == -1) FormatToBuffer(buffer, sizeof buffer, "%.*Zf", d, z);
      else FormatToBuffer(buffer, sizeof buffer, "%*.*Zf", w, d, z);
      text = buffer;
      if (w == 0) {
        TrimLeft(text);
        TrimRight(text);
      }
      return text;
    }
    case typeid_::kLabel:
      return text::LabelToString(cell.value.label);
    case typeid_::kString:
      return cell.value.string ? cell.value.string : "";
    default:
      FormatToBuffer(buffer, sizeof buffer, "DISPLAY cannot show %s", CurrentTypeTable().TypeName(cell.typeId));
      return buffer;
  }
}

void DisplayLine::PutValue(const ValueCell& cell) {
  // Equations, models and parameter sets print their listings; they take
  // an empty item.
  const int type = cell.typeId > 0 ? DereferenceType(cell.typeId) : 0;
  if (type == typeid_::kParmset && cell.value.object) {
    ShowParmset(static_cast<PARMSET*>(cell.value.object));
    Place("");
    return;
  }
  if ((type == typeid_::kEquation || type == typeid_::kModel) && cell.value.object) {
    if (type == typeid_::kEquation) static_cast<const EQUATION*>(cell.value.object)->PrintListing();
    else static_cast<const MODEL*>(cell.value.object)->PrintListings();
    Place("");
    return;
  }
  // Containers may hold containers: their helpers come back to PutValue for each element until a
  // scalar is reached.
  if (IsArrayType(cell.typeId)) PutArray(*this, static_cast<MATRIX*>(cell.value.object));
  else if (IsListType(cell.typeId)) PutList(*this, static_cast<LIST*>(cell.value.object));
  else if (IsHashType(cell.typeId)) PutHash(*this, static_cast<HASH*>(cell.value.object));
  else Place(FormatValue(cell));
}

// end_ stays as it is, so Text still leaves this column out and Continue can resume after it.
void DisplayLine::CutDelimiter() {
  if (Open()) line_[end_ - 1] = ' ';
}

std::string DisplayLine::Text() const { return std::string(line_, static_cast<std::size_t>(end_ - 1)); }

// printed_ makes a second call print nothing until Place adds a text or Reset clears the flag.
void DisplayLine::Flush() {
  CutDelimiter();
  if (!printed_ && unit_) PrintToUnit(unit_, "%s\n", Text());
  printed_ = true;
}

// The picture survives but a sticky position does not, so each row starts at column 1. Setting
// printed_ after Reset keeps a following Flush from printing a blank line.
void DisplayLine::EndRow() {
  Flush();
  const int width = pictureWidth_, decimals = pictureDecimals_;
  Reset();
  SetPicture(width, decimals);
  printed_ = true;
}

DisplayLine& TheDisplayLine() {
  static DisplayLine line;
  return line;
}
