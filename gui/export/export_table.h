#pragma once
// The table an export writes, as the table writers take it: the exported
// columns with their headings, then the exported rows one at a time. Two
// readers give it: the document's own, read as the writer goes, and a
// copy taken at once and kept (export_snapshot.h), from which Copy writes
// a clipboard format when a program asks for it.
#include <string>
#include <vector>

#include "gui/export/export_document.h"

class OutputSink;

// One cell as the document gave it.
struct ExportCell {
  std::string text;
  double value = 0;
  int kind = kExportEmpty;
  ExportCellInfo info;
};

class ExportTableReader {
 public:
  virtual ~ExportTableReader() = default;
  // 1 when a row of column headings comes first.
  int HeaderRow() const { return headerRow_; }
  // The data rows and columns the document announced (the writer's file
  // prologue takes them); the rows come from NextRow until there are as
  // many.
  int AnnouncedRows() const { return rows_; }
  int AnnouncedColumns() const { return columns_; }
  // Ascending: the model column of each exported column, with its heading.
  const std::vector<int>& ModelColumns() const { return modelColumns_; }
  const std::vector<std::string>& Headings() const { return headings_; }
  const std::vector<ExportCellInfo>& HeadingInfo() const { return headingInfo_; }
  // The next exported row, a cell for each exported column; false after
  // the last.
  virtual bool NextRow(std::vector<ExportCell>& cells) = 0;

 protected:
  int headerRow_ = 0;
  int rows_ = 0;
  int columns_ = 0;
  std::vector<int> modelColumns_;
  std::vector<std::string> headings_;
  std::vector<ExportCellInfo> headingInfo_;
};

// The document's table (or its selection), read as the writer goes.
class DocumentTableReader : public ExportTableReader {
 public:
  DocumentTableReader(EExportDocument& document, int selectionOnly);
  bool NextRow(std::vector<ExportCell>& cells) override;

 private:
  EExportDocument& document_;
  const int selectionOnly_;
  int row_ = 0;   // the next model row
  int given_ = 0;  // rows given so far
};

// The table through the writer of the format into the unit, which the
// writer closes at the end. A code without a table writer raises 1551
// and writes nothing.
void WriteExportTable(int formatCode, OutputSink* unit, ExportTableReader& table);
// Whether the format's writer holds the table whole: a worksheet ends at
// a last row and column.
bool FormatHoldsTable(int formatCode, const ExportTableReader& table);
