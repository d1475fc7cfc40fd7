#pragma once
// A table as an HTML table: one TR per row, TD cells aligned by the
// cell's alignment, texts escaped; cells under a span started earlier in
// the row are skipped.
#include "dataio/formats/markup_copy.h"

class CopyHTML : public MarkupTableCopy {
 public:
  void BeginFile(std::int32_t rows, std::int32_t columns) override;
  void BeginRow(std::int32_t row) override;
  void EndRow(std::int32_t row) override;
  void WriteAlignedLabel(std::int32_t row, std::int32_t column, const char* text, std::int32_t alignment,
                         std::int32_t spanEnd) override;
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  void WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                          std::int32_t alignment) override;
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;
  void EndFile() override;

  // &, < and > as entities.
  static std::string Escaped(const std::string& text);

 private:
  void Cell(std::int32_t column, std::int32_t alignment, const std::string& text);
};
