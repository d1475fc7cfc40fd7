/*
 * Supplies small grids with contents a test can predict, by answering what the display base
 * classes ask: table size, cell text, cell number and, for the hybrid, the rows and cells to
 * export. In the matrix the text is derived from the number, so the two agree on which cells are
 * blank. The text grid leaves the number query to its base. The hybrid keeps its data in a row
 * vector and its selection in the item list; both are indexed by row, so their lengths must match.
 */
#pragma once
// Test-only two-dimensional documents: a matrix of numbers given by the
// test (missing values allowed, cells beyond the numbers answering "no
// number"), header lines above the grid, and a hybrid list of named rows
// whose items are opened, selected and exported.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/text/na_value.h"
#include "gui/twod/hybrid_document.h"
#include "gui/twod/two_d_display_document.h"

class MatrixDocument : public ETwoDDisplayDocument {
 public:
  // Rows of numbers; a row shorter than columns leaves cells with no number.
  MatrixDocument(WindowHost& host, std::vector<std::vector<double>> values, int columns, int documentFlags,
                 int tableFlags)
      : EWindow(host),
        EDocument(host),
        ETwoDDisplayDocument(host, documentFlags, tableFlags),
        values_(std::move(values)),
        columns_(columns) {
    SetTitleFromPath("Matrix");
  }
  int GetTableSize(int* rows, int* columns) override {
    *rows = static_cast<int>(values_.size());
    *columns = columns_;
    return 1;
  }
  int GetColumnWidth(int) override { return 90; }
  int GetCellText(int row, int column, std::string& text, CellInfo* info) override {
    double x = 0;
    // Going through GetCellValue keeps text and number in step: a cell past the end of a short row
    // becomes blank, while a stored missing value still counts as a number and is shown as NA
    // below.
    if (GetCellValue(row, column, &x) != kCellNumber) return BlankCellText(text, info);
    char buffer[40];
    // Four decimals hide small differences: 2.0000000000001 and 2.0 both read 2.0000, so the text
    // cannot tell them apart.
    std::snprintf(buffer, sizeof buffer, "%.4f", x);
    text = IsNA(x) ? "NA" : buffer;
    info->selected = 0;
    info->alignment = 1;
    info->spanEnd = CellInfo::kOwnColumn;
    return kCellText;
  }
  int GetCellValue(int row, int column, double* value) override {
    // The row is tested first, so the short circuit keeps values_[row] from being read for a row
    // outside the matrix. With a row 3 of {1.0}, (3, 0) yields 1 and (3, 1) goes to the base
    // answer.
    if (row < 0 || row >= static_cast<int>(values_.size()) || column >= static_cast<int>(values_[row].size()))
      return ETwoDDisplayDocument::GetCellValue(row, column, value);
    *value = values_[row][column];
    return kCellNumber;
  }
  void GetHeaderLine(int index, std::string& text) override {
    // The number of header lines is set apart from this list; an index past its end gives an empty
    // line, so a count of 2 without texts works.
    text = index < static_cast<int>(headerLines.size()) ? headerLines[index] : std::string();
  }
  std::vector<std::string> headerLines;

 private:
  std::vector<std::vector<double>> values_;
  int columns_;
};

// A document whose cells are all texts: nothing to search.
class TextGridDocument : public ETwoDDisplayDocument {
 public:
  TextGridDocument(WindowHost& host)
      : EWindow(host), EDocument(host), ETwoDDisplayDocument(host, kCellsReadOnly, 0) {
    SetTitleFromPath("Texts");
  }
  int GetTableSize(int* rows, int* columns) override {
    *rows = 4;
    *columns = 3;
    return 1;
  }
  int GetCellText(int row, int column, std::string& text, CellInfo* info) override {
    text = "t" + std::to_string(row) + std::to_string(column);
    info->selected = 0;
    info->alignment = 0;
    info->spanEnd = CellInfo::kOwnColumn;
    return kCellText;
  }
};

// Named rows with one number each; the selected rows are what Copy and a
// selection-only export write.
class NamedRowsDocument : public EHybridDocument {
 public:
  NamedRowsDocument(WindowHost& host, std::vector<std::pair<std::string, double>> rows)
      : EWindow(host), EDocument(host), ESelectDocument(host), EHybridDocument(host), rows_(std::move(rows)) {
    // The size comes from rows_ because the parameter has already been moved from.
    Items().Resize(static_cast<int>(rows_.size()), 0);
    SetTitleFromPath("Rows");
  }
  int GetTableSize(int* rows, int* columns) override {
    *rows = static_cast<int>(rows_.size());
    *columns = 2;
    return 1;
  }
  int GetColumnWidth(int) override { return 100; }
  int GetCellText(int row, int column, std::string& text, CellInfo* info) override {
    info->selected = ESelectDocument::IsSelected({row, column});
    info->alignment = column == 0 ? 0 : 1;
    info->spanEnd = CellInfo::kOwnColumn;
    text = column == 0 ? rows_[row].first : std::to_string(rows_[row].second);
    return kCellText;
  }
  void OpenItem(int row, int column) override { opened.push_back({row, column}); }
  void MarkSelectionChanged() override {
    // Counts the notice and still forwards it, so the base class reacts as usual.
    ++notices;
    ESelectDocument::MarkSelectionChanged();
  }
  int GetExportRowCount(int selectionOnly) override {
    // Must agree with IsRowExported: with rows 1 and 3 selected this answers 2, and only those two
    // rows answer 1 there.
    return selectionOnly ? Items().SelectedCount() : static_cast<int>(rows_.size());
  }
  int GetExportColumnCount(int) override { return 2; }
  int IsRowExported(int selectionOnly, int row) override { return selectionOnly ? Items().IsSelected(row) : 1; }
  int IsColumnExported(int, int column) override { return column < 2 ? 1 : 0; }
  void GetExportColumnHeader(int column, std::string& text, ExportCellInfo&) override {
    text = column == 0 ? "Name" : "Value";
  }
  void GetExportCell(int row, int column, std::string& text, double* value, int* kind,
                     ExportCellInfo&) override {
    // The name column leaves *value untouched; the kind tells the caller that only the text
    // counts.
    if (column == 0) {
      text = rows_[row].first;
      *kind = kExportText;
    } else {
      *value = rows_[row].second;
      text = std::to_string(rows_[row].second);
      *kind = kExportReal;
    }
  }

  std::vector<std::pair<int, int>> opened;  // (row, column)
  int notices = 0;

 private:
  std::vector<std::pair<std::string, double>> rows_;
};
