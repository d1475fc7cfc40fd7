#pragma once
// Printers through QPrinter: the system's (CUPS) printers, or a PDF file
// when the settings name one; the file is replaced only once the whole
// document is written.
#include <QPrinter>

#include "platform/printing.h"

namespace platform {

class QtPrinting : public Printing {
 public:
  std::vector<std::string> PrinterNames() override;
  std::string DefaultPrinter() override;
  bool DefaultPaper(const std::string& printer, PageSettings& page) override;
  bool Geometry(const PrinterSettings& settings, PageGeometry& geometry, std::string& error) override;
  std::unique_ptr<PrintJob> BeginJob(const PrinterSettings& settings, const std::string& documentName,
                                     std::string& error) override;
};

// The settings put on a printer (false, with the reason, when the printer
// named is not there: the rest is put all the same) and read back from one.
bool ApplyPrinterSettings(QPrinter& printer, const PrinterSettings& settings, std::string& error);
PrinterSettings ReadPrinterSettings(const QPrinter& printer);
PageSettings ReadPageSettings(const QPrinter& printer);

}  // namespace platform
