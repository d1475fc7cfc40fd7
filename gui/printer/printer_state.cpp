/*
 * Keeps the single printing state that callers share, and finds printer access from the host's
 * window system first, then from findPrinters if one is set, else fails with a reason.
 */
#include "gui/printer/printer_state.h"

#include "gui/framework/window_host.h"

SharedPrinterState& PrinterState() {
  static SharedPrinterState state;
  return state;
}

bool FindPrinterAccess(PrinterAccess& access, std::string& reason) {
  SharedPrinterState& state = PrinterState();
  if (state.host && state.host->System()) {
    platform::WindowSystem* system = state.host->System();
    access = {&system->Printers(), &system->Measurer()};
    return true;
  }
  if (state.findPrinters) return state.findPrinters(access, reason);
  reason = "no printer is installed";
  return false;
}
