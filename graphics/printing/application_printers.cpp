#include "graphics/printing/application_printers.h"
#include "core/app/start_up_code.h"

#include <memory>

#include "graphics/printing/application_printer.h"
#include "graphics/printing/printer_state.h"
#include "platform/cups_destination.h"
#include "platform/qt_module.h"

namespace {

// Without windows: a printer only when CUPS names a default one (or the
// settings print to a file), through the Qt module loaded then.
bool FindBatchPrinters(PrinterAccess& access, std::string& reason) {
  const SharedPrinterState& state = PrinterState();
  if (state.settings.outputFile.empty() && state.settings.printer.empty() &&
      platform::CupsDefaultDestination().empty()) {
    reason = "no printer is installed (CUPS names no default destination)";
    return false;
  }
  static std::unique_ptr<platform::WindowSystem> system;
  if (!system) system.reset(platform::LoadQtWindowSystem(reason));
  if (!system) return false;
  access = {&system->Printers(), &system->Measurer()};
  return true;
}

}  // namespace

ZOLT_START_UP_CODE ApplPrinter& TextPrinter() {
  static ApplPrinter printer;
  return printer;
}

ApplPrinter& GraphPrinter() {
  static ApplPrinter printer;
  return printer;
}

ZOLT_START_UP_CODE void InstallPrinters() {
  TextPrinter();
  GraphPrinter();
  SetApplicationPrinter(&TextPrinter());
  PrinterState().findPrinters = FindBatchPrinters;
}
