/*
 * Writes a table as a TeX tabular, piece by piece through Put, without keeping rows. The column
 * specification comes either whole from BeginColumns or from BeginPlainColumns, DefineColumn and
 * EndColumns in that order. Labels and numbers end in Cell, except spanning labels, which write
 * their own multicolumn and mark the columns they cover so that later cells there are skipped.
 */
#include "dataio/formats/tex_copy.h"

#include <string>

#include "core/text/format.h"
#include "core/text/na_value.h"
#include "core/text/string_helpers.h"

namespace {

constexpr std::int32_t kDecimalAlignment = 5;

// The column letter of an alignment. A single decimal-point cell needs
// none (it falls into its D column); a span of them is right-aligned.
const char* Letter(std::int32_t alignment) {
  // Cell writes alignment 5 without a multicolumn, so the "r" for it serves spans.
  switch (alignment) {
    case 0:
      return "l";
    case 1:
      return "r";
    case 2:
      return "c";
    case kDecimalAlignment:
      return "r";
    default:
      return "";
  }
}

// The word commands end in a space so that a following letter is not read as part of the name:
// "a<b" becomes "a\textless b".
const CharReplacement kTexSpecials[] = {
    {'\\', "\\textbackslash "}, {'~', "\\textasciitilde "}, {'^', "\\textasciicircum "},
    {'<', "\\textless "},       {'>', "\\textgreater "},    {'|', "\\textbar "},
    {'#', "\\#"},               {'&', "\\&"},               {'{', "\\{"},
    {'}', "\\}"},               {'$', "\\$"},               {'_', "\\_"},
    {'%', "\\%"},               {0, nullptr},
};

}  // namespace

std::string CopyTEX::Escaped(const char* text) {
  const std::string t = Trimmed(text);
  // The length test keeps a lone "$", which is both first and last character, from passing as
  // math.
  if (t.size() >= 2 && t.front() == '$' && t.back() == '$') return t;
  return ReplaceChars(t.c_str(), kTexSpecials);
}

void CopyTEX::BeginColumns() {
  std::string head = "\\begin{tabular}{";
  for (std::int32_t c = 0; c < columns_; ++c) head += "r ";
  head += "}\n";
  Put(head);
}

void CopyTEX::BeginPlainColumns() { Put("\\begin{tabular}{"); }

void CopyTEX::DefineColumn(std::int32_t, std::int32_t, std::int32_t decimals) {
  // The D column, from the dcolumn package, gets one digit fewer than `decimals`: 3 gives
  // D{.}{.}{2}, and 1 gives no decimals.
  if (decimals > 0) {
    char buffer[32];
    FormatToBuffer(buffer, sizeof buffer, "D{.}{.}{%d} ", decimals - 1);
    Put(buffer);
  } else {
    Put("r ");
  }
}

void CopyTEX::EndColumns() { Put("}\n"); }

void CopyTEX::BeginRow(std::int32_t) { ResetSpan(); }

void CopyTEX::EndRow(std::int32_t) { Put("\\\\\n"); }

void CopyTEX::Cell(std::int32_t column, const std::string& text, std::int32_t alignment) {
  // A covered cell must leave out its " & " as well, since the multicolumn before it already takes
  // up the column.
  if (Covered(column)) return;
  std::string cell = column != 0 ? " & " : "";
  if (alignment == kDecimalAlignment) {
    cell += text;
  } else {
    // Even a single cell is a multicolumn, because that replaces the column's own alignment, such
    // as a D column's, for this cell.
    cell += "\\multicolumn{1}{";
    cell += Letter(alignment);
    cell += "}{" + text + "}";
  }
  Put(cell);
}

void CopyTEX::WriteAlignedLabel(std::int32_t, std::int32_t column, const char* text, std::int32_t alignment,
                                std::int32_t spanEnd) {
  if (Covered(column)) return;
  if (!Spans(column, spanEnd)) {
    Cell(column, Escaped(text), alignment);
    return;
  }
  const std::int32_t last = SpanLast(column, spanEnd);
  std::string cell = column != 0 ? " & " : "";
  // A span over columns 1 to 3 gives \multicolumn{3}; cells 2 and 3 are then skipped.
  cell += "\\multicolumn{" + std::to_string(last - column + 1) + "}{" + Letter(alignment) + "}{" +
          Escaped(text) + "}";
  Put(cell);
  CoverUpTo(last);
}

void CopyTEX::WriteLabel(std::int32_t, std::int32_t column, const char* text) { Cell(column, Escaped(text), 0); }

void CopyTEX::WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                                 std::int32_t alignment) {
  // Without a text the value itself is written, or the NA cell for a missing one.
  if (!text || IsBlankString(text)) {
    if (IsNA(value)) {
      WriteNA(row, column);
      return;
    }
    Cell(column, NumberText(value), alignment);
    return;
  }
  const std::string t = Trimmed(text);
  // "1.25**" is split at the first star and becomes "1.25^{**}".
  const std::size_t star = t.find('*');
  // Significance stars go up as a superscript.
  if (star != std::string::npos)
    Cell(column, t.substr(0, star) + "^{" + t.substr(star) + "}", alignment);
  else
    Cell(column, t, alignment);
}

void CopyTEX::WriteReal(std::int32_t row, std::int32_t column, double value, const char*) {
  WriteRealFormatted(row, column, value, nullptr, 1);
}

void CopyTEX::WriteIntegerFormatted(std::int32_t, std::int32_t column, std::int32_t value,
                                    std::int32_t alignment) {
  // An integer never goes bare into a D column: alignment 5 is turned into plain right alignment.
  Cell(column, std::to_string(value), alignment == kDecimalAlignment ? 1 : alignment);
}

void CopyTEX::WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) {
  WriteIntegerFormatted(row, column, value, 1);
}

// The blank cell still writes its " & ", which keeps the cells after it in their columns.
void CopyTEX::WriteEmpty(std::int32_t, std::int32_t column) { Cell(column, " ", 2); }

void CopyTEX::EndFile() {
  Put("\n\\end{tabular}\n");
  MarkupTableCopy::EndFile();
}
