#pragma once
// What every printer of the run shares: the printer and page the user
// chose (none chosen: the system's default printer on its own paper), where the
// system's printers are found, the document being printed and the abort
// box that can cancel it. One print job at a time.
#include <atomic>
#include <functional>
#include <string>

#include "graphics/printing/printer_dialogs.h"
#include "platform/painter/painter.h"
#include "platform/printing.h"
#include "platform/window_system.h"

// The system's printers and the measure of text on them.
struct PrinterAccess {
  platform::Printing* printing = nullptr;
  TextMeasurer* measurer = nullptr;
};
// Finds them; false, with the reason, when there are none.
using PrinterAccessFinder = std::function<bool(PrinterAccess& access, std::string& reason)>;

struct SharedPrinterState {
  platform::PrinterSettings settings;
  bool printerChosen = false;
  // A dialog chose the paper; until then the printer's own, else A4.
  bool paperChosen = false;
  bool pageSetupDone = false;
  // The dialogs and the abort box of the program's frame (none: no
  // dialogs are shown).
  PrinterDialogs* dialogs = nullptr;
  // Without a window system, where printers are found.
  PrinterAccessFinder findPrinters;
  std::string documentName;
  std::atomic<platform::WindowId> abortBox{platform::kNoWindow};
  std::atomic<bool> aborted{false};
};

SharedPrinterState& PrinterState();
// The dialogs while they have a window system, else null.
PrinterDialogs* ShownPrinterDialogs();
// The printers of the dialogs' window system, else those findPrinters
// gives.
bool FindPrinterAccess(PrinterAccess& access, std::string& reason);
