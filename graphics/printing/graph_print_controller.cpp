/*
 * Prints one graph as a document of a single page. PrintGraphPicture makes the job, and Run asks
 * for the printer and then has it run the body. PrintBody opens the document and page, works out
 * the graph's rectangle in device dots and plays the picture into the page's painter. Failures
 * come back as text in reason_.
 */
#include "graphics/printing/graph_print_controller.h"
#include "core/app/start_up_code.h"

#include <algorithm>

#include "graphics/devices/wmf_player.h"
#include "graphics/picture/zgf_picture.h"
#include "graphics/window/graph_content.h"
#include "graphics/printing/appl_printer.h"
#include "graphics/printing/application_printers.h"

namespace {

constexpr int kDefaultOrientation = 0;

bool PrintGraphOnGraphPrinter(GraphContent& graph, std::string& reason) {
  return PrintGraphPicture(GraphPrinter(), *graph.Picture(), graph.Title(), reason);
}

}  // namespace

GraphPrintController::GraphPrintController(ApplPrinter& printer, ZGFPicture& picture, std::string title)
    : printer_(printer), picture_(picture), title_(std::move(title)) {
  // The printer now points back at this job, so the link must be cleared before the job is
  // destroyed, as PrintGraphPicture does.
  SetPrinter(&printer);
}

int GraphPrintController::PrintBody() {
  if (!printer_.StartDocument(title_, kDefaultOrientation)) {
    reason_ = printer_.LastError();
    return 0;
  }
  if (!printer_.StartPage() || !printer_.PagePainter()) {
    reason_ = printer_.LastError().empty() ? "the page could not be started" : printer_.LastError();
    // The document has already started here, so it is ended even though its page failed.
    printer_.EndDocument();
    return 0;
  }
  // The graph keeps half an inch from the paper's edges, as printed text
  // does (a printer's own margins count towards it).
  const platform::PageGeometry& page = printer_.Geometry();
  // The sheet's offset is added to half an inch of dots: at 600 dots per inch, an offset of -100
  // leaves a margin of 200, and one of -300 or beyond leaves 0.
  const int marginX = std::max(0, page.dotsPerInchX / 2 + page.sheet.x);
  const int marginY = std::max(0, page.dotsPerInchY / 2 + page.sheet.y);
  const PrintArea area = ComputePrintArea(picture_.HasSize(), picture_.Width(), picture_.Height(),
                                          page.printable.width - 2 * marginX, page.printable.height - 2 * marginY,
                                          page.dotsPerInchX, page.dotsPerInchY);
  WMFPlayer player(*printer_.PagePainter());
  player.Attach(&picture_);
  // The area was computed inside the margins, so they are added back to reach page coordinates.
  player.SetupGraphics(marginX + area.left, marginY + area.top, area.width, area.height);
  player.SetColorMode(2);
  player.Play(0);
  player.Release();
  printer_.EndPage();
  if (!printer_.EndDocument()) {
    reason_ = printer_.LastError();
    return 0;
  }
  return 1;
}

bool PrintGraphPicture(ApplPrinter& printer, ZGFPicture& picture, const std::string& title, std::string& reason) {
  GraphPrintController job(printer, picture, title);
  const int chosen = job.Run();
  printer.SetJob(nullptr);
  reason = job.Reason();
  // Run returns 1 even when the body failed, so the reason must be empty too; a cancelled job
  // gives false with an empty reason.
  return chosen && reason.empty();
}

ZOLT_START_UP_CODE void InstallGraphPrinting() { SetGraphPrintFunction(PrintGraphOnGraphPrinter); }
