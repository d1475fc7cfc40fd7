/*
 * Builds each table row as one string and hands it to the output unit when the row ends. BeginRow
 * empties the shared line, the cell calls append to it in column order, and EndRow adds the
 * newline and puts it out, so a row has to lie between the two. Display text, finite reals and
 * integers all go through each writer's WriteNumberText, which also places the separator.
 * Trimming, quoting and number formatting sit in the base class.
 */
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/text/format.h"
#include "core/text/lossless_number.h"
#include "core/text/na_value.h"
#include "core/text/output_sink.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encodings.h"
#include "dataio/formats/delimited_text.h"

namespace {

// One conversion of a double: flags, width, precision, an optional l,
// then f, F, e, E, g or G; any other text around it is kept.
bool IsRealFormat(const std::string& format) {
  int conversions = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    // A doubled percent sign prints as one and takes no argument, so both characters are passed
    // over: "%.1f%%" still counts one conversion.
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < format.size() && std::strchr("-+ #0", format[j])) ++j;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
    if (j < format.size() && format[j] == '.') {
      ++j;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
    }
    if (j < format.size() && format[j] == 'l') ++j;
    // A '*' width, an integer or string conversion and a lone '%' at the end all fail here,
    // because snprintf is later given one double and nothing else.
    if (j >= format.size() || !std::strchr("fFeEgG", format[j])) return false;
    ++conversions;
    i = j;
  }
  // With two conversions snprintf would read an argument that is not passed; with none the value
  // would not appear.
  return conversions == 1;
}

}  // namespace

void DelimitedTextCopy::BeginRow(std::int32_t) { line_.clear(); }

void DelimitedTextCopy::EndRow(std::int32_t) {
  line_ += '\n';
  // Without a unit the row is dropped without an error.
  if (unit && !unit->Target()->PutLine(line_)) RaiseRefusedOutput(unit->Target());
  line_.clear();
}

void DelimitedTextCopy::WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                                           std::int32_t) {
  // Display text wins over the value, even a missing one.
  if (text && *text) {
    WriteNumberText(column, Trimmed(text));
  } else if (IsNA(value) || !std::isfinite(value)) {
    WriteNA(row, column);
  } else {
    WriteReal(row, column, value, nullptr);
  }
}

std::string DelimitedTextCopy::Trimmed(const char* text) {
  const std::string_view whole = text ? text : "";
  // The cut comes before the trimming, so blanks that the cut leaves at the end are dropped too.
  const std::string cut(whole.substr(0, Utf8CutLength(whole, 255)));
  return ValidUtf8(TrimRight(cut.c_str(), 0));
}

std::string DelimitedTextCopy::Quoted(const char* text) {
  std::string quoted = "\"";
  for (char c : Trimmed(text)) {
    // The label say "hi" becomes "say ""hi""".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string DelimitedTextCopy::Number(const std::string& format, double value) {
  // Only a format that passed IsRealFormat may reach snprintf below; others give the lossless
  // text.
  if (format == kPlainNumberFormat || !IsRealFormat(format)) return LosslessRealText(value);
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
  if (n < 0) return std::string();
  // snprintf returns the length the whole text would have, so a longer result is cut to what the
  // buffer holds: for "%600f" and the value 1, n is 600 and 511 characters are kept.
  return std::string(buffer, static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n) : sizeof buffer - 1);
}

// ---- PRN: every cell ends with a blank; labels in double quotes.

void CopyPRN::WriteLabel(std::int32_t, std::int32_t, const char* text) {
  line_ += Quoted(text);
  line_ += ' ';
}

void CopyPRN::WriteNumberText(std::int32_t, const std::string& text) {
  line_ += text;
  line_ += ' ';
}

void CopyPRN::WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) {
  // Tested before formatting, so that no "nan" or "inf" is written as a number.
  if (IsNA(value) || !std::isfinite(value)) return WriteNA(row, column);
  WriteNumberText(column, Number(format ? format : numberFormat, value));
}

void CopyPRN::WriteInteger(std::int32_t, std::int32_t column, std::int32_t value) {
  WriteNumberText(column, std::to_string(value));
}

// The blanks after NA already part it from the next cell, so none is added.
void CopyPRN::WriteNA(std::int32_t, std::int32_t) {
  // NA centred in 13 characters.
  line_ += "     NA      ";
}

// ---- CSV: a comma before every cell but the first; labels in double quotes.

void CopyCSV::WriteLabel(std::int32_t, std::int32_t column, const char* text) {
  // The comma depends on the column number, not on what the line holds, so a skipped column would
  // leave the later cells one place too far left.
  Separate(column);
  line_ += Quoted(text);
}

void CopyCSV::WriteNumberText(std::int32_t column, const std::string& text) {
  Separate(column);
  line_ += text;
}

void CopyCSV::WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) {
  if (IsNA(value) || !std::isfinite(value)) return WriteNA(row, column);
  WriteNumberText(column, Number(format ? format : numberFormat, value));
}

void CopyCSV::WriteInteger(std::int32_t, std::int32_t column, std::int32_t value) {
  WriteNumberText(column, std::to_string(value));
}

void CopyCSV::WriteNA(std::int32_t, std::int32_t column) {
  Separate(column);
  line_ += "NA";
}

// ---- TSD: a tab before every cell but the first; labels as they are;
// reals always in the plain form, whatever the picture.

void CopyTDF::WriteLabel(std::int32_t, std::int32_t column, const char* text) {
  Separate(column);
  line_ += Trimmed(text);
}

void CopyTDF::WriteNumberText(std::int32_t column, const std::string& text) {
  Separate(column);
  line_ += text;
}

void CopyTDF::WriteReal(std::int32_t row, std::int32_t column, double value, const char*) {
  if (IsNA(value) || !std::isfinite(value)) return WriteNA(row, column);
  // The plain format makes Number return the lossless text without calling snprintf.
  WriteNumberText(column, Number(kPlainNumberFormat, value));
}

void CopyTDF::WriteInteger(std::int32_t, std::int32_t column, std::int32_t value) {
  WriteNumberText(column, std::to_string(value));
}
