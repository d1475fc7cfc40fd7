#pragma once
// The print job of the series editor's Print: the edited series as a
// document named after it, printed as the data windows print a series
// (its name, its dates, its values in blocks that follow the calendar).
#include "graphics/printing/printer_job.h"
#include "gui/series_edit/series_view_calls.h"

class EditSeriesPrintController : public EPrinterJob {
 public:
  explicit EditSeriesPrintController(const EditedSeries& series) : series_(series) {}
  // The series' pages through the views' printout; 1, or 0 when the
  // document could not start.
  int PrintBody() override;

 private:
  EditedSeries series_;
};
