#pragma once
// A table as an RTF table. A row is kept until its end, so that its head
// can define one cell per cell written, a span reaching to the right edge
// of its last column; column edges come from the column widths, 1440 twips
// a column when none are given. Texts are escaped; cells under a span
// started earlier in the row are skipped.
#include <vector>

#include "dataio/formats/markup_copy.h"

class CopyRTF : public MarkupTableCopy {
 public:
  void BeginFile(std::int32_t rows, std::int32_t columns) override;
  void DefineColumn(std::int32_t column, std::int32_t width, std::int32_t decimals) override;
  void BeginRow(std::int32_t row) override;
  void EndRow(std::int32_t row) override;
  void WriteAlignedLabel(std::int32_t row, std::int32_t column, const char* text, std::int32_t alignment,
                         std::int32_t spanEnd) override;
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  void WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                          std::int32_t alignment) override;
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;
  void WriteEmpty(std::int32_t row, std::int32_t column) override;
  void WriteNA(std::int32_t row, std::int32_t column) override;
  void EndFile() override;

  // Trimmed, with a backslash before every backslash and brace.
  static std::string Escaped(const char* text);

 private:
  // A cell covering the columns from `column` to `last`.
  void Cell(std::int32_t column, std::int32_t last, const std::string& body);
  std::int32_t Edge(std::int32_t column) const;

  std::vector<std::int32_t> edges_;      // right edge of each column, in twips
  std::int32_t lastEdge_ = 0;            // of the last column defined
  std::vector<std::int32_t> cellEdges_;  // of the cells of the row
  std::string cells_;                    // the row's cells
};
