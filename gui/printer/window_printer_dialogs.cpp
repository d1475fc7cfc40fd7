/*
 * Connects the printers to the dialogs of a window host. SetPrinterDialogHost puts one static
 * adapter into PrinterState, and the adapter forwards requests to the host and to the box and
 * page-list functions. Page Setup goes to the application printer, if there is one.
 */
#include "gui/printer/window_printer_dialogs.h"

#include "graphics/printing/application_printer.h"
#include "graphics/printing/printer_state.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/window_host.h"
#include "gui/framework/windowed_application.h"
#include "gui/printer/print_page_dialog.h"
#include "gui/printer/printer_box.h"

namespace {

class HostPrinterDialogs : public PrinterDialogs {
 public:
  WindowHost* host = nullptr;

  platform::WindowSystem* System() const override { return host ? host->System() : nullptr; }
  // Unlike System, this and the calls below need a host; without one PrinterState holds no adapter
  // to call them on.
  platform::WindowId OwnerFrame() const override { return host->OwnerFrame(); }
  bool OpenAbortBox() override { return OpenPrinterBox(*host); }
  void CloseAbortBox() override { ClosePrinterBox(*host); }
  void ShowAbortBoxDocument(const std::string& name) override { ShowPrinterBoxDocument(*host, name); }
  bool AskPages(std::vector<int>& pages) override { return RunPrintPageDialog(*host, pages) != 0; }
};

}  // namespace

void SetPrinterDialogHost(WindowHost* host) {
  static HostPrinterDialogs dialogs;
  dialogs.host = host;
  PrinterState().dialogs = host ? &dialogs : nullptr;
}

void ServePageSetupCommand(EWindowedApplication& application) {
  application.ServeFrameCommand(command::kPageSetup, [](EWindowedApplication&) {
    if (BasePrinter* printer = ApplicationPrinter()) printer->PageSetup(1);
  });
}
