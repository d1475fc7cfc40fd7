#pragma once
// The abort box "PrinterBox": what is being printed, on which printer,
// and a Cancel that stops it at the next line or page.
#include <string>

#include "platform/dialogs.h"

class WindowHost;

enum PrinterBoxControl : int { kPrinterBoxPrinter = 601, kPrinterBoxPort = 602, kPrinterBoxDocument = 603 };

platform::DialogTemplate PrinterBoxTemplate();
// Shows the box owned by the host's frame; false when it cannot be made.
bool OpenPrinterBox(WindowHost& host);
void ClosePrinterBox(WindowHost& host);
// The document's name in an open box.
void ShowPrinterBoxDocument(WindowHost& host, const std::string& name);
