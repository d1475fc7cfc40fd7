// Test driver: prints a long document into the PDF file given, with the
// abort box "PrinterBox" over a frame, so that a script can press its
// Cancel as a person would under Xvfb. Prints "cancelled after N lines"
// or "finished".
// Usage: printer_box_driver PDF
#include <cstdio>
#include <memory>
#include <string>

#include "graphics/printing/appl_printer.h"
#include "graphics/printing/print_text_block.h"
#include "gui/printer/printer_box.h"
#include "graphics/printing/printer_state.h"
#include "platform/qt_module.h"
#include "tests/support/frame_host.h"
#include "gui/printer/window_printer_dialogs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: printer_box_driver PDF\n");
    return 2;
  }
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system) {
    std::fprintf(stderr, "no window system: %s\n", reason.c_str());
    return 2;
  }
  int lines = 0;
  bool cancelled = false;
  {
    testsupport::FrameHost host(*system, "Printing driver");
    system->ShowFrame(host.OwnerFrame());
    SharedPrinterState& state = PrinterState();
    SetPrinterDialogHost(&host);
    state.settings.outputFile = argv[1];
    ApplPrinter printer;
    if (!OpenPrinterBox(host)) {
      std::fprintf(stderr, "no abort box\n");
      return 2;
    }
    if (!printer.BeginDocument("Long listing", 0)) {
      std::fprintf(stderr, "cannot print: %s\n", printer.LastError().c_str());
      return 2;
    }
    // Enough lines that a person has time to cancel.
    constexpr int kLines = 2'000'000;
    for (; lines < kLines && !state.aborted; ++lines)
      PrintTextBlock(printer, "line " + std::to_string(lines + 1) + " of the listing\n");
    cancelled = state.aborted;
    if (!printer.FinishDocument()) std::fprintf(stderr, "not written: %s\n", printer.LastError().c_str());
    ClosePrinterBox(host);
    SetPrinterDialogHost(nullptr);
  }
  if (cancelled)
    std::printf("cancelled after %d lines\n", lines);
  else
    std::puts("finished");
  return 0;
}
