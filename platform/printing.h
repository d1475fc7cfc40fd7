#pragma once
// Printers as the framework drives them: the default and the named
// printers, and print jobs of pages drawn with a Painter at the printer's
// resolution. Settings that name an output file print into that PDF file
// (how tests print) instead of onto a printer. A job may run on any thread
// (the interpreter prints from its own), each job on one.
#include <memory>
#include <string>
#include <vector>

#include "platform/painter/painter.h"
#include "platform/window_system.h"

namespace platform {

enum class Orientation { kPortrait = 1, kLandscape = 2 };

// The sheet: a paper named as people know it ("A4", "Letter") with its
// size in millimetres, upright; the orientation turns it. Margins (in
// millimetres) keep the printable area off the sheet's edges.
struct PageSettings {
  std::string paper = "A4";
  double widthMm = 210, heightMm = 297;
  Orientation orientation = Orientation::kPortrait;
  double leftMm = 0, topMm = 0, rightMm = 0, bottomMm = 0;
  bool operator==(const PageSettings&) const = default;
};

struct PrinterSettings {
  std::string printer;     // empty: the default printer
  std::string outputFile;  // not empty: a PDF file written in place of printing
  PageSettings page;
  int copies = 1;
  bool collate = true;
  int fromPage = 0, toPage = 0;  // 0: every page
  bool selectionOnly = false;
  bool operator==(const PrinterSettings&) const = default;
};

// A page in the printer's pixels. The painter's origin is the top left of
// the printable area; the sheet lies at (-left margin, -top margin).
struct PageGeometry {
  int dotsPerInchX = 0, dotsPerInchY = 0;
  Rect sheet;      // the whole sheet
  Rect printable;  // from (0, 0): what the printer can reach
  bool operator==(const PageGeometry&) const = default;
};

// One document on its way to a printer or file. Pages are begun and ended
// in turn; the painter of a page is valid until EndPage. End finishes the
// document (false when it could not be written); Abort drops it, and a
// file being printed is left as it was.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual const PageGeometry& Geometry() const = 0;
  virtual Painter* BeginPage() = 0;  // null when the page cannot be started
  virtual bool EndPage() = 0;
  virtual bool End(std::string& error) = 0;
  virtual void Abort() = 0;
};

class Printing {
 public:
  virtual ~Printing() = default;
  // The printers known to the system; the default one's name, empty when
  // there is none.
  virtual std::vector<std::string> PrinterNames() = 0;
  virtual std::string DefaultPrinter() = 0;
  // The paper a printer (empty: the default one) takes unless told
  // otherwise, upright and without margins; false when the system does not
  // say.
  virtual bool DefaultPaper(const std::string& printer, PageSettings& page) = 0;
  // The page the settings give, without printing; false (with the reason)
  // when there is no such printer.
  virtual bool Geometry(const PrinterSettings& settings, PageGeometry& geometry, std::string& error) = 0;
  // Starts a document with a name (what a spooler shows); null, with the
  // reason, when it cannot be started.
  virtual std::unique_ptr<PrintJob> BeginJob(const PrinterSettings& settings, const std::string& documentName,
                                             std::string& error) = 0;
};

}  // namespace platform
