#pragma once
// The print job of a graph: one page with the graph at the top, centred,
// half an inch inside the paper's edges, at its own size when it has one
// (scaled down to fit), else across the page's width.
#include <string>

#include "graphics/printing/printer_job.h"

class ApplPrinter;
class ZGFPicture;

class GraphPrintController : public EPrinterJob {
 public:
  GraphPrintController(ApplPrinter& printer, ZGFPicture& picture, std::string title);
  // The graph's page (GraphContent's PrintPages): 1 when the page was printed.
  int PrintBody() override;
  const std::string& Reason() const { return reason_; }

 private:
  ApplPrinter& printer_;
  ZGFPicture& picture_;
  std::string title_;
  std::string reason_;
};

// Runs the job on the printer: the printer chosen (its dialog when the
// program has windows), then the page. False, with the reason (empty when
// the person cancelled), when nothing was printed.
bool PrintGraphPicture(ApplPrinter& printer, ZGFPicture& picture, const std::string& title, std::string& reason);

// Graphs print on the program's graph printer (application_printers.h),
// which InstallPrinters made.
void InstallGraphPrinting();
