#pragma once
// The program's two printers: TextPrinter for text windows and the
// PRINTER unit (the application printer), GraphPrinter for graphs. With
// windows they print on the window system's printers; a batch run looks
// for the CUPS default destination and loads the Qt module only when
// there is one.
#include "gui/printer/appl_printer.h"

class EWindowedApplication;
class WindowHost;

ApplPrinter& TextPrinter();
ApplPrinter& GraphPrinter();
// Makes both printers and TextPrinter the application printer; host
// (none in batch runs) owns their dialogs. Graphs print on GraphPrinter
// once InstallGraphPrinting (graph_print_controller.h) ran.
void InstallPrinters(WindowHost* host);
// The frame's File/Page Setup command sets up the application printer's
// page.
void ServePageSetupCommand(EWindowedApplication& application);
