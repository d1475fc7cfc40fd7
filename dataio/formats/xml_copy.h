#pragma once
// A table as an XML Spreadsheet 2003 workbook of one sheet: a Row element
// per row, String and Number cells, an empty Cell for a missing value;
// texts escaped.
#include "dataio/formats/markup_copy.h"

class CopyXML : public MarkupTableCopy {
 public:
  void BeginFile(std::int32_t rows, std::int32_t columns) override;
  void BeginRow(std::int32_t row) override;
  void EndRow(std::int32_t row) override;
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  void WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                          std::int32_t alignment) override;
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;
  void WriteEmpty(std::int32_t row, std::int32_t column) override;
  void WriteNA(std::int32_t row, std::int32_t column) override;
  void EndFile() override;

 private:
  void Cell(const char* type, const std::string& text);
};
