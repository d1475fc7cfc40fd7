#pragma once
// A document window whose content is a table of rows and columns, which
// the user exports to a file in any table format of the data writers,
// copies to the clipboard (as text, as TeX, or in seven interchange
// formats at once) and prints with a title, a page header and the column
// headings. A window kind only describes its table through the operations
// below; this class turns that description into a table writer's calls
// or printed lines.
#include <string>

#include "gui/framework/document.h"
#include "gui/framework/multiple_choice.h"

class OutputSink;
class UNIT;

// The layout words of a column header or a cell beyond its text; what
// each writer makes of them is its own.
struct ExportCellInfo {
  // Span ends: the cell covers its own column, or the rest of the row;
  // any other value is the last model column the cell covers.
  static constexpr int kOwnColumn = -32764;
  static constexpr int kRestOfRow = -999;

  int width = 0;  // characters or pixels, as the window kind measures them
  int alignment = 0;
  int decimals = 0;
  int style = 0;
  int spanEnd = kOwnColumn;
};

// What GetExportCell says a cell holds.
enum ExportCellKind : int { kExportText = 0, kExportReal = 1, kExportInteger = 2, kExportEmpty = 3 };

// EDocument and EWindow are virtual bases: the concrete window kind names
// them in its own constructor, EWindow(host), EDocument(host), beside
// EExportDocument(host).
class EExportDocument : public virtual EDocument, public virtual EMultipleChoice {
 public:
  // The formats Export offers, in the order of the dialog's type list.
  static constexpr int kExportFormats[] = {122, 123, 129, 125, 126, 127, 131, 130, 128, 124, 136};
  // What a table document's Copy and Copy->TeX put on the clipboard.
  static constexpr int kCopyFormat = 123, kTeXFormat = 130;

  explicit EExportDocument(WindowHost& host);
  ~EExportDocument() override = default;

  // The title and subtitle of a print: the window's title, nothing.
  virtual std::string GetExportTitle() { return ComposeTitle(); }
  virtual std::string GetExportSubtitle() { return std::string(); }
  // A cell as printed: nonzero with its text and layout, 0 for no cell.
  virtual int GetCellStyle(int row, int column, std::string& text, ExportCellInfo& info) { return 0; }
  // The printer's font becomes GetPrintFontName at the fitted size.
  virtual void ApplyPrintFont();
  virtual const char* GetPrintFontName() { return "Helvetica"; }
  virtual int GetPrintFontSize() { return 12; }
  // The orientation the fitting starts from: automatic (portrait, then
  // landscape).
  virtual int GetPrintFontStyle();
  // The largest size, at most GetPrintFontSize, at which the printer's
  // column table fits the page, and the orientation it settled on.
  virtual void CreatePrintFont();
  // The selection in one format onto the clipboard as text; 0 when the
  // clipboard could not be had (the alert was shown).
  virtual int CopyToClipboard(int formatCode);
  // The selection in the seven interchange formats at once.
  virtual int CopySpecialToClipboard();
  // Nonzero lets the Print dialog offer its Selection choice.
  virtual int CanExport() { return 1; }
  // 1: a row of column titles is written first.
  virtual int HasHeaderRow() { return 1; }
  virtual int GetExportRowCount(int selectionOnly) { return 0; }
  virtual int GetExportColumnCount(int selectionOnly) { return 0; }
  virtual int IsRowExported(int selectionOnly, int row) { return 0; }
  virtual int IsColumnExported(int selectionOnly, int column) { return 0; }
  virtual void GetExportColumnHeader(int column, std::string& text, ExportCellInfo& info) {}
  // kind is an ExportCellKind; value holds a number's value.
  virtual void GetExportCell(int row, int column, std::string& text, double* value, int* kind,
                             ExportCellInfo& info) {}
  // Nonnegative: the lines the row needs kept together on a page.
  virtual int GetRowStyle(int row) { return 0; }

  // File/Print: the table, or the selection when the user picks it.
  void Print() override;
  // Edit/Copy Special, shown as "Copy->TeX" by table documents.
  void CopySpecial() override { CopyToClipboard(kTeXFormat); }

  // The table (or the selection) through the format's writer into the
  // unit, which the writer closes at the end; 1. A code without a table
  // writer raises 1551 and writes nothing.
  int ExportTable(int formatCode, OutputSink* unit, int selectionOnly);
  // The table into the file at path, which it replaces only once whole;
  // 1, or the writer's numbered error with the old file left as it was.
  int ExportToFile(int formatCode, int selectionOnly, const std::string& path);
  // Opens the unit on a new file beside path for a writer of the format;
  // closing the unit puts it in place of path, and a unit let go before
  // leaves path as it was. Error 1803 when it cannot be made.
  static void OpenReplacingUnit(UNIT& unit, int formatCode, const std::string& path);
  // The Save dialog over the export formats (the one used last
  // preselected), "Selection Only?" when there is a selection, then the
  // export; 0 when cancelled.
  int ExportWithDialog(const std::string& caption);

  // The font size and orientation of the last print.
  int PrintFontSize() const { return printFontSize_; }
  int PrintOrientation() const { return printOrientation_; }

 private:
  int printFontSize_ = 0;
  int printOrientation_ = 0;
};
