/*
 * Prints a document's table through the application printer. PrintBody gathers the exported
 * columns, fits the font to them, begins the document and prints the rows. The page header takes
 * its headings from the same column list, so headings and cells keep the same order.
 */
#include "gui/export/export_print_controller.h"

#include <limits>
#include <string>

#include "gui/export/export_document.h"
#include "graphics/printing/application_printer.h"
#include "graphics/printing/base_printer.h"
#include "gui/printer/fit_table.h"

namespace {

// Columns are measured and filled in digits.
constexpr char kColumnFill = '0';
// The page number's field at the right edge of the title line.
constexpr int kPageFieldWidth = 48;

}  // namespace

// A static callback whose context is the controller given to SetHeader. It prints a header of two
// lines, the title and then the headings, and answers 0 for any other line or without a printer.
int ExportPrintController::PageHeaderLine(int page, std::string&, void* context, const std::string&,
                                          const std::string&, int line) {
  auto* job = static_cast<ExportPrintController*>(context);
  BasePrinter* printer = job->Printer();
  if (!printer) return 0;
  if (line == 0) {
    job->PrintTitleLine(*printer, page);
    return 1;
  }
  if (line == 1) {
    job->PrintHeadings(*printer);
    return 1;
  }
  return 0;
}

void ExportPrintController::PrintTitleLine(BasePrinter& printer, int page) {
  const std::string title = document_.GetExportTitle();
  // Text before the first tab goes to the left, text after it in front of the page number.
  // "Sales", a tab and "Draft " on page 3 give "Sales" at the left and "Draft Page 3" at the
  // right. Without a tab the whole title goes left.
  const std::size_t tab = title.find('\t');
  printer.PrintFormattedLine(title.substr(0, tab), 0, ' ', BasePrinter::kAlignLeft, 0);
  const std::string after = tab == std::string::npos ? std::string() : title.substr(tab + 1);
  PrintFormattedCell(printer, 0, kPageFieldWidth, BasePrinter::kAlignRightEdge, "%sPage %d", after, page);
  printer.EndOfLine();
}

void ExportPrintController::PrintHeadings(BasePrinter& printer) {
  for (std::size_t k = 0; k < modelColumns_.size(); ++k) {
    std::string text;
    ExportCellInfo info;
    document_.GetExportColumnHeader(modelColumns_[k], text, info);
    printer.PrintFormattedLine(text, info.width, kColumnFill, BasePrinter::kAlignCentre, 0);
  }
  printer.EndOfLine();
}

int ExportPrintController::PrintBody() {
  BasePrinter* printer = Printer();
  if (!printer) return 0;
  selectionOnly_ = SelectionOnly() ? 1 : 0;
  const int columns = document_.GetExportColumnCount(selectionOnly_);
  const int rows = document_.GetExportRowCount(selectionOnly_);

  // Old stops must go, because stop k is read below as the width of modelColumns_[k].
  printer->ClearTabStops();
  modelColumns_.clear();
  // The count does not say which columns are exported, so indexes are tried upwards until enough
  // are accepted. For two columns at 1 and 4, the loop tests 0 to 4 and stores 1 and 4.
  for (int c = 0; static_cast<int>(modelColumns_.size()) < columns && c < std::numeric_limits<int>::max(); ++c) {
    if (!document_.IsColumnExported(selectionOnly_, c)) continue;
    std::string text;
    ExportCellInfo info;
    document_.GetExportColumnHeader(c, text, info);
    printer->AddTabStop(info.width, info.alignment, kColumnFill);
    modelColumns_.push_back(c);
  }
  // The title line numbers the page: the footer does not again.
  SetHeader(PageHeaderLine, this);
  SetFooter(UnnumberedFooterLine, nullptr);

  // Fitting needs the tab stops set above and settles the orientation that BeginDocument takes, so
  // it belongs between them.
  document_.CreatePrintFont();
  if (!printer->BeginDocument(document_.GetExportSubtitle(), document_.PrintOrientation())) return 0;
  SetFooterReserve();
  document_.ApplyPrintFont();

  int printed = 0;
  for (int row = 0; printed < rows && row < std::numeric_limits<int>::max(); ++row) {
    if (!document_.IsRowExported(selectionOnly_, row)) continue;
    const int keep = document_.GetRowStyle(row);
    // A negative row style skips the room check.
    if (keep >= 0) EnsureRoomForLines(keep);
    for (std::size_t k = 0; k < modelColumns_.size(); ++k) {
      std::string text;
      ExportCellInfo info;
      // A column without a cell stays blank.
      if (!document_.GetCellStyle(row, modelColumns_[k], text, info)) text.clear();
      // The stop is found by position among the exported columns, not by model index: with columns
      // 1 and 4, column 4 uses stop 1.
      printer->PrintFormattedLine(text, printer->Stop(static_cast<int>(k)).length, kColumnFill, info.alignment,
                                  info.decimals);
    }
    printer->EndOfLine();
    ++printed;
  }
  return printer->FinishDocument();
}

void EExportDocument::Print() {
  BasePrinter* printer = ApplicationPrinter();
  if (!printer) return;
  ExportPrintController job(*this);
  job.SetPrinter(printer);
  const bool offerSelection = SelectionNotEmpty() && CanExport();
  job.SetOptions(EPrinterJob::kOfferPageRanges | (offerSelection ? EPrinterJob::kOfferSelection : 0));
  job.SetSelectionOnly(false);
  if (printer->PageSetup(0) && printer->ChoosePrinter()) {
    printer->RunJob();
    printer->CloseJobDialog();
  }
  // The job is a local object, so the printer is told to let go of it before it is destroyed, also
  // when a dialog was cancelled.
  printer->SetJob(nullptr);
}

int EExportDocument::GetPrintFontStyle() { return kPrintAutomatic; }

void EExportDocument::CreatePrintFont() {
  BasePrinter* printer = ApplicationPrinter();
  if (!printer) return;
  // Goes into the fitting as the starting choice and comes back as the orientation settled on.
  int orientation = GetPrintFontStyle();
  const int size = FitTableToPage(*printer, GetPrintFontName(), orientation, GetPrintFontSize());
  // A table too wide for any size prints at the smallest, cut at the
  // page's edge, rather than in a font of no size.
  printFontSize_ = size > 0 ? size : 1;
  printOrientation_ = orientation;
}

// Uses the size CreatePrintFont stored, so that must run first; until then the size is 0.
void EExportDocument::ApplyPrintFont() {
  BasePrinter* printer = ApplicationPrinter();
  if (!printer) return;
  printer->SetFont(GetPrintFontName(), printFontSize_);
  printer->SetExtraHeaderLines(0);
}
