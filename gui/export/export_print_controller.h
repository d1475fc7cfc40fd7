#pragma once
// The print job of an export document: its table (or selection) in the
// printer's columns, each page headed by the title with the page number
// at the right and by the column headings, with the standard footer.
#include <vector>

#include "graphics/printing/printer_job.h"

class EExportDocument;

class ExportPrintController : public EPrinterJob {
 public:
  explicit ExportPrintController(EExportDocument& document) : document_(document) {}

  int PrintBody() override;

 private:
  // Line 0 the title and "Page n", line 1 the column headings.
  static int PageHeaderLine(int page, std::string& out, void* context, const std::string& date,
                            const std::string& time, int line);
  void PrintTitleLine(BasePrinter& printer, int page);
  void PrintHeadings(BasePrinter& printer);

  EExportDocument& document_;
  int selectionOnly_ = 0;
  std::vector<int> modelColumns_;  // the model column of each printed one
};
