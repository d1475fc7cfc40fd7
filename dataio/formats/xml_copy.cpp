/*
 * Turns a table's callbacks into spreadsheet XML, written out piece by piece through Put.
 * BeginFile opens the workbook, worksheet and table elements that EndFile closes, and rows and
 * cells must come between them in order, as nothing here checks the nesting. Labels and numbers
 * all go through Cell, which escapes the text; missing and empty values become the same empty
 * cell.
 */
#include "dataio/formats/xml_copy.h"

#include <cstdio>
#include <string>

#include "core/text/format.h"
#include "core/text/na_value.h"
#include "core/text/string_helpers.h"

namespace {

// The entry with a zero character ends the list. Quotation marks are left out because the escaped
// texts stand only as element content, not inside an attribute.
const CharReplacement kXmlSpecials[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {0, nullptr}};

}  // namespace

void CopyXML::BeginFile(std::int32_t rows, std::int32_t columns) {
  MarkupTableCopy::BeginFile(rows, columns);
  char table[128];
  FormatToBuffer(table, sizeof table, "  <Table ss:ExpandedColumnCount=\"%ld\" ss:ExpandedRowCount=\"%ld\">\n",
                 columns, rows);
  Put("<?xml version=\"1.0\"?>\n");
  Put("<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n");
  Put(" <Worksheet ss:Name=\"Sheet1\">\n");
  Put(table);
}

void CopyXML::BeginRow(std::int32_t) { Put("   <Row>\n"); }

void CopyXML::EndRow(std::int32_t) { Put("   </Row>\n"); }

void CopyXML::Cell(const char* type, const std::string& text) {
  Put(std::string("    <Cell><Data ss:Type=\"") + type + "\">" + ReplaceChars(text.c_str(), kXmlSpecials) +
      "</Data></Cell>\n");
}

void CopyXML::WriteLabel(std::int32_t, std::int32_t, const char* text) { Cell("String", Trimmed(text)); }

void CopyXML::WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                                 std::int32_t) {
  // The missing test comes first, so a text passed along with a missing value is not written as a
  // number.
  if (IsNA(value))
    WriteNA(row, column);
  else if (text && !IsBlankString(text))
    Cell("Number", Trimmed(text));
  else
    WriteReal(row, column, value, nullptr);
}

void CopyXML::WriteReal(std::int32_t row, std::int32_t column, double value, const char*) {
  if (IsNA(value)) {
    WriteNA(row, column);
    return;
  }
  // The C library's %g: fifteen significant digits, no trailing zeros.
  char buffer[64];
  // The width of 22 pads on the left: 0.5 comes out behind 19 blanks, hence the trim.
  std::snprintf(buffer, sizeof buffer, "%22.15lg", value);
  Cell("Number", TrimBoth(buffer, 0));
}

void CopyXML::WriteInteger(std::int32_t, std::int32_t, std::int32_t value) { Cell("Number", std::to_string(value)); }

void CopyXML::WriteEmpty(std::int32_t, std::int32_t) { Put("    <Cell></Cell>\n"); }

void CopyXML::WriteNA(std::int32_t, std::int32_t) { Put("    <Cell></Cell>\n"); }

void CopyXML::EndFile() {
  Put("  </Table>\n </Worksheet>\n</Workbook>\n");
  MarkupTableCopy::EndFile();
}
