#pragma once
// A table as an xlsx workbook of one sheet, "Sheet1": texts as shared
// strings (never formulas: data does not run), numbers and integers as
// number cells, missing values and empty items as empty cells. The
// workbook is saved under the output unit's file name when the file ends,
// replacing the file there only once whole; a workbook that could not be
// saved leaves the old file as it was and raises 3260 or 3261, naming the
// folder (the temporary one or the file's) that could not take it.
#include <cstdint>
#include <memory>

#include "dataio/table_copy.h"

class CWorkbook;
class CWorksheet;

class CopyXLSX : public ETableCopy {
 public:
  CopyXLSX();
  ~CopyXLSX() override;

  void BeginFile(std::int32_t rows, std::int32_t columns) override;
  void BeginRow(std::int32_t row) override;
  void EndRow(std::int32_t row) override;
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;
  void WriteEmpty(std::int32_t row, std::int32_t column) override;
  void WriteNA(std::int32_t row, std::int32_t column) override;
  // A report's missing value is an empty cell, as in a table of series.
  void WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                          std::int32_t alignment) override;
  void EndFile() override;

 private:
  std::unique_ptr<CWorkbook> workbook_;
  CWorksheet* sheet_ = nullptr;  // owned by the workbook
};
