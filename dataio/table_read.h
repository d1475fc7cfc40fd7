#pragma once
// Readers of sources that are grids of cells: spreadsheets, delimited text,
// databases, Matlab and Stata files. Besides reading series they read item
// by item over a cell range (INPUT and READ).
#include <string>

#include "dataio/base_read.h"
#include "dataio/read_cell_table.h"

// Item reading results.
inline constexpr int kItemRead = 0;
inline constexpr int kItemEndOfLine = -1;
inline constexpr int kItemEndOfData = -2;

class ETableRead : public EBaseRead {
 public:
  // The table drives are not built yet: both raise error 1551.
  void ReadSeries(EDataTarget& target) override;
  int ReadTable(EDataTarget& target) override;

  // Opens the file or sheet, checks the format, finds the dimensions.
  virtual int Open() = 0;
  // The next cell in the source's order with its 0-based row and column:
  // numbers in `value`, labels and text in the shared text buffer;
  // kReadEndOfData at the end.
  virtual int NextCell(int& kind, int& row, int& column) = 0;
  // Next field of the current record into the shared text buffer; 0 at the
  // end of the record.
  virtual int ReadField() = 0;
  virtual void NextRecord() = 0;
  virtual void Rewind() = 0;
  virtual void Close() = 0;
  // Kind of the text in the shared text buffer.
  virtual void CellKind(int& kind) = 0;
  // The number in the shared text buffer; NA when it is not one.
  virtual double CellValue() = 0;
  // The date in the shared text buffer by the reader's date order.
  virtual int CellDate(CalendarDate& date) = 0;

  // ---- item reading over the cell range, row by row
  // Rewinds, opens and loads all cells; 0 when the source cannot be opened.
  virtual int RestartItems();
  // Loads the cell table and moves to the top-left cell of the range.
  virtual int LoadItems();
  // kItemRead, kItemEndOfLine past the right column (without moving), or
  // kItemEndOfData past the bottom row.
  virtual int ReadInteger(int& out);
  virtual int ReadReal(double& out);
  virtual int ReadComplex(double out[2]);
  // At most 16 characters, trailing blanks dropped; numbers in their
  // printed form, other kinds empty.
  virtual int ReadLabel(std::string& out);
  // The same with at most 255 characters.
  virtual int ReadString(std::string& out);
  virtual void NextLine();

 protected:
  ReadCellTable cells_;

 private:
  // The next item of the range, or null with the end code in `code`.
  const LoadedCell* NextItem(int& code);
  int ReadText(std::string& out, std::size_t limit);
  int LastRow() const { return bottomRow == kLastRowOrColumn ? cells_.Rows() - 1 : bottomRow; }
  int LastColumn() const { return rightColumn == kLastRowOrColumn ? cells_.Columns() - 1 : rightColumn; }

  int itemRow_ = 0;
  int itemColumn_ = 0;
};
