#pragma once
// The print job of the data manager's Print Series: the selected series
// of one data window, each in its block of values.
#include "graphics/printing/printer_job.h"

class EDataDocument;

class DataPrintController : public EPrinterJob {
 public:
  explicit DataPrintController(EDataDocument& window) : window_(window) {}
  // The window's printout of its selected series; 1.
  int PrintBody() override;

 private:
  EDataDocument& window_;
};
