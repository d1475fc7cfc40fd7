/*
 * Keeps the run's one printer state and decides where printers come from: the dialogs' window
 * system first, then findPrinters, else a failure with a reason.
 */
#include "graphics/printing/printer_state.h"

SharedPrinterState& PrinterState() {
  // Made on the first call, so start-up code can use it whatever the order of initialisation.
  static SharedPrinterState state;
  return state;
}

PrinterDialogs* ShownPrinterDialogs() {
  PrinterDialogs* dialogs = PrinterState().dialogs;
  return dialogs && dialogs->System() ? dialogs : nullptr;
}

bool FindPrinterAccess(PrinterAccess& access, std::string& reason) {
  SharedPrinterState& state = PrinterState();
  if (PrinterDialogs* dialogs = ShownPrinterDialogs()) {
    platform::WindowSystem* system = dialogs->System();
    access = {&system->Printers(), &system->Measurer()};
    return true;
  }
  if (state.findPrinters) return state.findPrinters(access, reason);
  reason = "no printer is installed";
  return false;
}
