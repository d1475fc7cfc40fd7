/*
 * Finds the largest font size whose column table fits the page by laying the table out once per
 * size on an opened device.
 */
#include "gui/printer/fit_table.h"

#include "graphics/printing/base_printer.h"

namespace {

int LargestFittingSize(BasePrinter& printer, const std::string& face, int orientation, int largest) {
  if (!printer.OpenDevice(orientation)) return 0;
  int found = 0;
  for (int size = largest; size >= 1 && !found; --size) {
    printer.SetFont(face, size);
    if (printer.LayoutTabStops() <= printer.GetPageWidth()) found = size;
  }
  printer.CloseDevice();
  return found;
}

}  // namespace

int FitTableToPage(BasePrinter& printer, const std::string& face, int& orientation, int largest) {
  const bool automatic = orientation == kPrintAutomatic;
  if (automatic) orientation = kPrintPortrait;
  int size = LargestFittingSize(printer, face, orientation, largest);
  // With largest 12, portrait size 11 is kept, since 11 < 11 is false, while 10 or 0 tries
  // landscape, whose answer stands even if it is 0.
  if (automatic && (size == 0 || size < largest - 1)) {
    orientation = kPrintLandscape;
    size = LargestFittingSize(printer, face, orientation, largest);
  }
  return size;
}
