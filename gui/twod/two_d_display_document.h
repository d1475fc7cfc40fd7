#pragma once
// A browse or edit window over a two-dimensional array of numbers with
// row and column labels, text lines above the grid, a value search and a
// search for the largest or smallest value. Subclasses supply the cells,
// the labels and the header lines; matrix and report windows build on it.
#include <string>

#include "gui/table/table_edit_document.h"

class ETwoDDisplayDocument : public ETableEditDocument {
 public:
  // Document flags of the constructor.
  enum DocumentFlag {
    kCellsReadOnly = 1,
    kOption1 = 2,
    kOption2 = 4,
    kOption3 = 8,
    kOption4 = 16,
    kHeaderMode1 = 32,
    kHeaderMode2 = 64,
  };
  // What GetCellValue answers.
  enum CellValue { kCellNumber = 1, kCellNoNumber = -2 };
  // The relative distance within which a cell matches the searched value.
  static constexpr double kFindTolerance = 1e-12;

  // tableFlags are the table's selection options (EDragDrop::Option).
  ETwoDDisplayDocument(WindowHost& host, int documentFlags, int tableFlags);

  // Text line index of the header area above the grid; none by default.
  virtual void GetHeaderLine(int index, std::string& text) { text.clear(); }
  // kCellNumber with the cell's number; otherwise the missing value.
  virtual int GetCellValue(int row, int column, double* value);

  // The first cell, row by row, within the tolerance of v becomes the
  // current cell; "Not found" otherwise. 1 when found.
  int FindValue(double v);
  // The first cell holding the largest (largest 0: smallest) number becomes
  // the current cell; 1 when there was a number.
  int FindExtreme(int largest);
  // The same within rows firstRow..lastRow and columns
  // firstColumn..lastColumn.
  int FindExtremeIn(int largest, int firstRow, int lastRow, int firstColumn, int lastColumn);
  // Edit/Find: the value from the value search dialog, then FindValue.
  void Find() override;

  void UpdateDocumentMenus() override;
  int OnTableKey(int message, int key, int isKeyDown) override;
  void OnActivate() override;
  // The header lines and the grid.
  bool SizeToContent() override;
  void OnDeactivate() override;
  void Redraw() override;
  void OnResize() override;
  void Initialize() override;

  // Options 1 to 4 of the document flags.
  int DocumentOption(int n) const { return n >= 1 && n <= 4 ? options_[n - 1] : 0; }
  // 1 or 2 from the document flags, else 0.
  int HeaderMode() const { return headerMode_; }
  // The lines drawn above the grid.
  int HeaderLineCount() const { return headerLines_; }
  void SetHeaderLineCount(int lines) { headerLines_ = lines > 0 ? lines : 0; }

 private:
  // The height above the grid: the header lines, and the edit line unless
  // the cells are read-only.
  int AboveGridHeight() const;
  // Makes (row, column) the current cell and shows the focus box there.
  void MoveToFound(int row, int column);
  int options_[4] = {0, 0, 0, 0};
  int headerMode_ = 0;
  int headerLines_ = 0;
};
