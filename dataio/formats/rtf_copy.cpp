/*
 * Writes a table as an RTF document. BeginFile opens the document and presets the column edges,
 * which DefineColumn can replace before the rows are written. Within a row every write method ends
 * in Cell, which collects the right edge and the text of one cell; EndRow then sends the row in
 * one piece, because RTF wants all cell edges ahead of the contents.
 */
#include "dataio/formats/rtf_copy.h"

#include <cstdint>
#include <string>

#include "core/text/na_value.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encodings.h"

namespace {

constexpr std::int32_t kDefaultColumnTwips = 1440;
// A twip is 1/1440 inch, so a character counts as a tenth of an inch and the default column is one
// inch wide.
constexpr std::int32_t kTwipsPerCharacter = 144;

const char* AlignmentWord(std::int32_t alignment) {
  switch (alignment) {
    case 0:
      return "ql";
    case 1:
      return "qr";
    default:
      return "qc";
  }
}

}  // namespace

std::string CopyRTF::Escaped(const char* text) {
  // RTF is 7-bit text: a character beyond ASCII goes as \uN? (N its UTF-16
  // code unit as a signed number, ? what a reader without Unicode shows).
  const std::string escaped = EscapeChars(Trimmed(text).c_str(), "\\{}", "\\");
  std::string out;
  out.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size();) {
    char32_t cp = 0;
    const std::size_t n = DecodeUtf8(escaped, i, cp);
    // Moves on at least one byte, or a sequence that cannot be decoded would hold the loop
    // forever.
    i += n ? n : 1;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    const auto unit = [&](std::uint32_t u) {
      // U+FFFD is 65533, which becomes 65533 - 65536 = -3 as a signed 16-bit number.
      out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(u))) + "?";
    };
    if (cp < 0x10000) {
      unit(cp);
    } else {
      // Beyond 16 bits a character needs a surrogate pair: U+1F600 leaves 0xF600, which splits
      // into 0xD83D and 0xDE00.
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return out;
}

void CopyRTF::BeginFile(std::int32_t rows, std::int32_t columns) {
  MarkupTableCopy::BeginFile(rows, columns);
  const std::size_t n = columns > 0 ? static_cast<std::size_t>(columns) : 0;
  edges_.assign(n, 0);
  for (std::size_t c = 0; c < n; ++c) edges_[c] = kDefaultColumnTwips * static_cast<std::int32_t>(c + 1);
  lastEdge_ = n ? edges_.back() : 0;
  Put("{\\rtf1\\ansi\\deff0\\fs20\n{\n");
}

void CopyRTF::DefineColumn(std::int32_t column, std::int32_t width, std::int32_t) {
  if (column < 0 || column >= static_cast<std::int32_t>(edges_.size())) return;
  const std::int32_t previous = column > 0 ? edges_[static_cast<std::size_t>(column - 1)] : 0;
  // Edges are measured from the left of the table, so columns must be defined from left to right:
  // widths 10 and 5 give 1440 and 2160. Changing a column does not move those after it.
  edges_[static_cast<std::size_t>(column)] = previous + width * kTwipsPerCharacter;
  lastEdge_ = edges_[static_cast<std::size_t>(column)];
}

std::int32_t CopyRTF::Edge(std::int32_t column) const {
  if (column >= 0 && column < static_cast<std::int32_t>(edges_.size())) return edges_[static_cast<std::size_t>(column)];
  // A column outside the table takes the edge of the column defined last.
  return lastEdge_;
}

void CopyRTF::BeginRow(std::int32_t) {
  ResetSpan();
  cellEdges_.clear();
  cells_.clear();
}

void CopyRTF::Cell(std::int32_t column, std::int32_t last, const std::string& body) {
  // A column under an earlier span adds neither an edge nor text, which keeps one \cellx for each
  // \cell in the row.
  if (Covered(column)) return;
  // A cell spanning columns 1 to 3 takes the edge of column 3, and so covers their whole width.
  cellEdges_.push_back(Edge(last));
  cells_ += body;
  CoverUpTo(last);
}

void CopyRTF::EndRow(std::int32_t) {
  std::string row = "{\n\\trowd ";
  for (std::int32_t edge : cellEdges_) row += "\\cellx" + std::to_string(edge) + " ";
  row += "\n";
  row += cells_;
  row += "\\row\n}\n";
  Put(row);
}

void CopyRTF::WriteAlignedLabel(std::int32_t, std::int32_t column, const char* text, std::int32_t alignment,
                                std::int32_t spanEnd) {
  Cell(column, SpanLast(column, spanEnd),
       std::string("\\intbl \\") + AlignmentWord(alignment) + " " + Escaped(text) + "\\cell\n");
}

void CopyRTF::WriteLabel(std::int32_t, std::int32_t column, const char* text) {
  Cell(column, column, "\\intbl \\ql " + Escaped(text) + "\\cell\n");
}

void CopyRTF::WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                                 std::int32_t) {
  // NA wins over any text supplied, and blank text falls back to the plain number.
  if (IsNA(value))
    WriteNA(row, column);
  else if (text && !IsBlankString(text))
    Cell(column, column, "\\intbl \\qr " + Escaped(text) + "\\cell\n");
  else
    WriteReal(row, column, value, nullptr);
}

void CopyRTF::WriteReal(std::int32_t row, std::int32_t column, double value, const char*) {
  if (IsNA(value))
    WriteNA(row, column);
  else
    Cell(column, column, "\\intbl \\qr " + NumberText(value) + "\\cell\n");
}

void CopyRTF::WriteInteger(std::int32_t, std::int32_t column, std::int32_t value) {
  Cell(column, column, "\\intbl \\qr " + std::to_string(value) + "\\cell\n");
}

// An empty cell is still written, or the cells after it would move one edge to the left.
void CopyRTF::WriteEmpty(std::int32_t, std::int32_t column) { Cell(column, column, "\\intbl\\cell\n"); }

void CopyRTF::WriteNA(std::int32_t, std::int32_t column) { Cell(column, column, "\\intbl\\cell\n"); }

void CopyRTF::EndFile() {
  // Closes the inner group and then the document group, both opened in BeginFile.
  Put("}\n}\n");
  MarkupTableCopy::EndFile();
}
