/*
 * Turns the kinds of Put into document, page and line calls on the printer. The flag open_ tells
 * whether a document is running: a page start or a line opens one when needed, and
 * FinishOpenDocument closes it. The job is not Run here; it supplies the footer and page number
 * while Put drives the printer directly.
 */
#include "graphics/printing/printer_device.h"

#include "graphics/printing/application_printers.h"
#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "graphics/printing/print_text_block.h"

namespace {

// A document the unit's lines open without naming one.
constexpr const char* kUnnamedDocument = "ZOLT";
// The program's jobs keep room for their footer.
constexpr int kFooterReserve = 3;

}  // namespace

PRINTDEVICE::PRINTDEVICE() : PRINTDEVICE(TextPrinter()) {}

PRINTDEVICE::PRINTDEVICE(ApplPrinter& printer) : printer_(printer) { job_.UseStandardFooter(); }

PRINTDEVICE::~PRINTDEVICE() {
  // The job dies with the device, so the printer must not keep pointing at it; a link to some
  // other job is left alone.
  if (printer_.Job() == &job_) printer_.SetJob(nullptr);
}

int PRINTDEVICE::StartDocument(const char* name) {
  if (open_) FinishOpenDocument();
  // Linked again for each document, because another job may have used the printer since and left
  // it with a different job or none.
  job_.SetPrinter(&printer_);
  job_.SetPageNumber(0);
  // The printer's current orientation.
  const int started = printer_.BeginDocument(name ? name : "", 0);
  printer_.SetFooterReserve(kFooterReserve);
  open_ = started != 0;
  return started;
}

int PRINTDEVICE::FinishOpenDocument() {
  if (!open_) return 1;
  // Cleared before the printer is asked, so a document that fails to finish is not finished a
  // second time.
  open_ = false;
  return printer_.FinishDocument();
}

int PRINTDEVICE::Put(int kind, const char* text) {
  switch (kind) {
    case kDocumentStart:
      return StartDocument(text);
    case kDocumentEnd:
      return FinishOpenDocument();
    case kPageStart:
      if (!open_ && !StartDocument(kUnnamedDocument)) return 0;
      // Only an open page is ejected, so a page start straight after a document start does not end
      // a page that never began.
      if (printer_.PageOpen()) printer_.EjectPage();
      printer_.NewPage();
      return 1;
    case kPageBreak:
      if (open_) printer_.EjectPage();
      return 1;
    case kLine:
      if (!open_ && !StartDocument(kUnnamedDocument)) return 0;
      PrintTextBlock(printer_, text ? text : "");
      return 1;
    default:
      return 1;
  }
}

void PRINTDEVICE::RaiseWriteFailure() {
  char name[17] = "PRINTER";
  if (Unit()) Unit()->GetName(name);
  const std::string reason = printer_.LastError().empty() ? "the printer refused the document" : printer_.LastError();
  RaiseError(1889, name, reason.c_str());
}

bool FinishPrinterUnitDocument() {
  UNIT* unit = UnitTable::FindUnit("PRINTER", UnitTable::kIfPresent);
  // The unit may be absent or have another kind of device; then there is nothing to finish, which
  // counts as success.
  auto* device = unit ? dynamic_cast<PRINTDEVICE*>(unit->Device()) : nullptr;
  if (!device || device->FinishOpenDocument()) return true;
  ReportWarning(1890, device->Printer().LastError().c_str());
  return false;
}
