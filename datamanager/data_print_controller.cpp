/*
 * Prints by delegation: the window lays out its selected series itself.
 */
#include "datamanager/data_print_controller.h"

#include "gui/data/data_document.h"

int DataPrintController::PrintBody() {
  window_.PrintSelectedSeriesPages(*Printer());
  return 1;
}
