#pragma once
// The program's printer, the one its text windows and the PRINTER unit
// print on, and what jobs ask of it.
#include <string>

#include "core/text/format.h"
#include "graphics/printing/base_printer.h"

// None until the program makes its printers.
BasePrinter* ApplicationPrinter();
void SetApplicationPrinter(BasePrinter* printer);

// Empties the application printer's column table.
void ClearPrinterTabStops();
// The program's jobs keep 3 lines for the footer and none after the header.
void SetFooterReserve();
// When n more lines and the footer do not fit on the page, the next line
// starts a new one.
void EnsureRoomForLines(int n);

// The decimals a number format such as "%10.3f" asks for (0 without).
int FormatDecimals(const char* format);

// A value formatted by the program's formatter into a field of width
// characters at x, aligned (decimal alignment with the format's decimals).
template <class... A>
void PrintFormattedCell(BasePrinter& printer, double x, int width, int align, const char* format, const A&... a) {
  char text[512];
  FormatToBuffer(text, sizeof text, format, a...);
  printer.SetX(x);
  printer.PrintFormattedLine(text, width, ' ', align, FormatDecimals(format));
}
