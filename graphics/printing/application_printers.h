#pragma once
// The program's two printers: TextPrinter for text windows and the
// PRINTER unit (the application printer), GraphPrinter for graphs. With
// windows they print on the window system's printers; a batch run looks
// for the CUPS default destination and loads the Qt module only when
// there is one.
#include "graphics/printing/appl_printer.h"

ApplPrinter& TextPrinter();
ApplPrinter& GraphPrinter();
// Makes both printers and TextPrinter the application printer; their
// dialogs are the windows' (PrinterState().dialogs, none in batch runs).
// Graphs print on GraphPrinter once InstallGraphPrinting
// (graph_print_controller.h) ran.
void InstallPrinters();
