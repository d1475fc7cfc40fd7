#pragma once
// A table as a TeX tabular. Texts are escaped for TeX unless they are math
// (between dollar signs); cells under a span started earlier in the row are
// skipped.
#include "dataio/formats/markup_copy.h"

class CopyTEX : public MarkupTableCopy {
 public:
  void BeginColumns() override;
  void BeginPlainColumns() override;
  void DefineColumn(std::int32_t column, std::int32_t width, std::int32_t decimals) override;
  void EndColumns() override;
  void BeginRow(std::int32_t row) override;
  void EndRow(std::int32_t row) override;
  void WriteAlignedLabel(std::int32_t row, std::int32_t column, const char* text, std::int32_t alignment,
                         std::int32_t spanEnd) override;
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  void WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                          std::int32_t alignment) override;
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteIntegerFormatted(std::int32_t row, std::int32_t column, std::int32_t value,
                             std::int32_t alignment) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;
  void WriteEmpty(std::int32_t row, std::int32_t column) override;
  void EndFile() override;

  // The text as TeX shows it: trimmed, and unless it is math every special
  // character replaced.
  static std::string Escaped(const char* text);

 private:
  // One cell: " & " before any but the first column, then the text alone
  // for alignment 5, else a one-column multicolumn.
  void Cell(std::int32_t column, const std::string& text, std::int32_t alignment);
};
