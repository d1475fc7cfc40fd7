#pragma once
// One worksheet part of a workbook, written while its caller produces the
// cells row by row, left to right. Nothing of the grid is kept: the part
// file is made when the sheet is, every cell goes to it as it is added, and
// saving writes the tail and closes the file. Texts go through the
// workbook's shared-string table; a text cell beginning with "=" is a
// formula.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/part_file.h"
#include "xlsx/xml_writer.h"

// Exact text (bytes) to its index, in order of first use.
using SharedStringTable = std::map<std::string, std::uint64_t, std::less<>>;

class CWorksheet {
 public:
  // Creates the part file <folder>/xl/worksheets/sheet<index>.xml and writes
  // the head of the sheet; a file that cannot be made shows at Save.
  CWorksheet(std::int32_t index, const std::string& folder);
  virtual ~CWorksheet();
  CWorksheet(const CWorksheet&) = delete;
  CWorksheet& operator=(const CWorksheet&) = delete;

  static constexpr std::size_t kTitleLimit = 31;
  void SetTitle(std::string_view title) { title_ = std::string(title.substr(0, kTitleLimit)); }
  void SetSharedStrings(SharedStringTable* table) { sharedStrings_ = table; }

  // Ends the open row, if any, and starts the next one.
  void BeginRow();
  void EndRow();
  // An empty text leaves the cell empty; "=..." is a formula, anything else
  // a shared text. The column moves on in every case.
  void AddTextCell(std::string_view text, std::uint32_t style);
  // Always a shared text, even when it begins with "=".
  void AddSharedTextCell(std::string_view text, std::uint32_t style);
  // A value that is not finite has no cell form: the cell stays empty.
  void AddNumberCell(double value, std::uint32_t style);
  void AddIntCell(std::int32_t value, std::uint32_t style);
  // The error value #N/A: a missing value that every spreadsheet shows
  // and reads as one.
  void AddMissingCell(std::uint32_t style);
  void SkipCell() { ++column_; }

  // Writes the tail and closes the file; false when the part did not reach
  // the disk whole (WriteError() tells why).
  bool Save();
  int WriteError() const { return file_.Error(); }

  std::int32_t Index() const { return index_; }
  const std::string& Title() const { return title_; }
  bool HasFormula() const { return hasFormula_; }
  const std::vector<std::string>& FormulaCells() const { return formulaCells_; }
  std::int32_t CurrentRow() const { return row_; }
  bool RowOpen() const { return rowOpen_; }

 private:
  void StartCell(std::uint32_t style);
  void WriteHead();

  PartFile file_;
  std::unique_ptr<XmlWriter> xml_;
  std::vector<std::string> formulaCells_;
  SharedStringTable* sharedStrings_ = nullptr;
  std::int32_t index_;
  std::string title_;
  bool hasFormula_ = false;
  std::int32_t row_ = 0;
  bool rowOpen_ = false;
  std::int32_t column_ = 0;
  bool saved_ = false;
  // The used range, for the dimension written at Save; the head leaves
  // room for it.
  std::int32_t firstColumn_ = -1, lastColumn_ = -1, firstRow_ = 0, lastRow_ = 0;
  std::streamoff dimensionAt_ = -1;
};
