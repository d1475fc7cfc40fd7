/*
 * Prints the series as one document, and returns 0 without a printer, a views provider or a
 * started document.
 */
#include "gui/series_edit/edit_series_print_controller.h"

#include "graphics/printing/base_printer.h"

int EditSeriesPrintController::PrintBody() {
  BasePrinter* printer = Printer();
  SeriesViewCalls* views = GetSeriesViewCalls();
  if (!printer || !views || !printer->BeginDocument(series_.name, 0)) return 0;
  views->PrintSeriesPages(*printer, series_);
  printer->FinishDocument();
  return 1;
}
