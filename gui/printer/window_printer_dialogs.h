#pragma once
// The printers' dialogs on a window host's frame (the system's print and
// page dialogs, the abort box "PrinterBox", the page list), and the
// frame's File/Page Setup command.
#include "graphics/printing/printer_dialogs.h"

class EWindowedApplication;
class WindowHost;

// The printers show their dialogs on the host's frame; none (null): they
// show none.
void SetPrinterDialogHost(WindowHost* host);
// The frame's File/Page Setup command sets up the application printer's
// page.
void ServePageSetupCommand(EWindowedApplication& application);
