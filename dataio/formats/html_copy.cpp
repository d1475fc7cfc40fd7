/*
 * Builds the HTML text of a table piece by piece through Put, from the table tag in BeginFile to
 * its close in EndFile, with each row between BeginRow and EndRow. Labels and numbers meet in
 * Cell, while a label over several columns writes its own tag. Both ask the span state first, so a
 * column already covered in the row writes nothing.
 */
#include "dataio/formats/html_copy.h"

#include <string>

#include "core/text/na_value.h"
#include "core/text/string_helpers.h"

namespace {

// The tag is left without its closing > so that the caller can add a colspan.
const char* OpeningTag(std::int32_t alignment) {
  switch (alignment) {
    case 1:
      return "<TD align=right";
    case 2:
      return "<TD align=center";
    default:
      return "<TD align=left";
  }
}

const CharReplacement kHtmlSpecials[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {0, nullptr}};

}  // namespace

std::string CopyHTML::Escaped(const std::string& text) { return ReplaceChars(text.c_str(), kHtmlSpecials); }

void CopyHTML::BeginFile(std::int32_t rows, std::int32_t columns) {
  MarkupTableCopy::BeginFile(rows, columns);
  Put("<TABLE BORDER=1>\n");
}

void CopyHTML::BeginRow(std::int32_t) {
  // Without this, columns covered in the row above would be skipped here too.
  ResetSpan();
  Put("<TR>");
}

void CopyHTML::EndRow(std::int32_t) { Put("</TR>\n"); }

void CopyHTML::Cell(std::int32_t column, std::int32_t alignment, const std::string& text) {
  if (Covered(column)) return;
  Put(std::string(OpeningTag(alignment)) + ">" + Escaped(text));
}

void CopyHTML::WriteAlignedLabel(std::int32_t, std::int32_t column, const char* text, std::int32_t alignment,
                                 std::int32_t spanEnd) {
  if (Covered(column)) return;
  if (!Spans(column, spanEnd)) {
    Cell(column, alignment, Trimmed(text));
    return;
  }
  const std::int32_t last = SpanLast(column, spanEnd);
  // A label from column 2 to column 4 gets colspan=3.
  Put(std::string(OpeningTag(alignment)) + " colspan=" + std::to_string(last - column + 1) + ">" +
      Escaped(Trimmed(text)));
  CoverUpTo(last);
}

void CopyHTML::WriteLabel(std::int32_t, std::int32_t column, const char* text) { Cell(column, 0, Trimmed(text)); }

void CopyHTML::WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                                  std::int32_t) {
  // With no text to show, the value goes through WriteReal, which also catches NA.
  if (text && !IsBlankString(text))
    Cell(column, 1, Trimmed(text));
  else
    WriteReal(row, column, value, nullptr);
}

void CopyHTML::WriteReal(std::int32_t row, std::int32_t column, double value, const char*) {
  if (IsNA(value))
    WriteNA(row, column);
  else
    Cell(column, 1, NumberText(value));
}

void CopyHTML::WriteInteger(std::int32_t, std::int32_t column, std::int32_t value) {
  Cell(column, 1, std::to_string(value));
}

void CopyHTML::EndFile() {
  Put("</TABLE>\n");
  MarkupTableCopy::EndFile();
}
