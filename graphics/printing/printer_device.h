#pragma once
// The PRINTER unit's device: the unit's text printed on a printer (the
// program's TextPrinter) as documents with the standard footer. Kind 1
// starts a document named by its text, 2 ends it, 3 starts a page, 4 ends
// one, 5 prints lines; lines sent with no document open start one, which
// the end of the run finishes.
#include "core/io/unit_device.h"
#include "graphics/printing/appl_printer.h"
#include "graphics/printing/printer_job.h"

class ApplPrinter;

class PRINTDEVICE : public UNITDEVICE {
 public:
  // On TextPrinter.
  PRINTDEVICE();
  explicit PRINTDEVICE(ApplPrinter& printer);
  ~PRINTDEVICE() override;

  int Put(int kind, const char* text) override;
  // Error 1889 naming the unit and why it cannot print.
  [[noreturn]] void RaiseWriteFailure() override;
  // Ends the document lines started; 0 when it could not be written.
  int FinishOpenDocument();
  bool DocumentOpen() const { return open_; }
  const ApplPrinter& Printer() const { return printer_; }

 private:
  // The unit's job: its body is what Put sends.
  class UnitJob : public EPrinterJob {
   public:
    int PrintBody() override { return 1; }
  };
  int StartDocument(const char* name);

  ApplPrinter& printer_;
  UnitJob job_;
  bool open_ = false;
};

// Finishes the document the PRINTER unit has open, if any; false, after
// warning 1890 with the reason, when it could not be written.
bool FinishPrinterUnitDocument();
