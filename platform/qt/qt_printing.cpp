/*
 * Turns printer settings into a configured QPrinter and runs print jobs on it, to paper or to a
 * PDF file. QtPrinting builds a fresh printer for each geometry query or job through
 * ApplyPrinterSettings, so measuring and printing share one layout. A job then takes BeginPage and
 * EndPage in pairs and finishes with End or Abort. The Read functions go the other way, from a
 * QPrinter back to settings.
 */
#include "platform/qt/qt_printing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <cerrno>
#include <cstring>

#include "core/io/replacement_file.h"
#include "platform/qt/qt_raster_painter.h"

namespace platform {

namespace {

// Pages are laid out at the resolution of a common office printer, on
// paper and in files alike.
constexpr int kDotsPerInch = 600;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The folder that the error message of BeginJob names: "/tmp/out.pdf" gives "/tmp", "/out.pdf"
// gives "/", and a bare "out.pdf" gives ".", the current folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The painter's origin is the printable area's top left.
PageGeometry GeometryOf(const QPrinter& printer) {
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toAlignedRect();
  const QRect page = printer.pageRect(QPrinter::DevicePixel).toAlignedRect();
  PageGeometry g;
  g.dotsPerInchX = printer.logicalDpiX();
  g.dotsPerInchY = printer.logicalDpiY();
  // The sheet is placed relative to the printable area, so its corner is usually negative: with
  // paper at 0 and a printable area starting 600 dots in, x is -600.
  g.sheet = {paper.x() - page.x(), paper.y() - page.y(), paper.width(), paper.height()};
  g.printable = {0, 0, page.width(), page.height()};
  return g;
}

// A PDF on its way to its file: written beside it under another name and
// renamed over it only when complete, so an aborted or failed document
// leaves the old file as it was. The new file's descriptor (`held`) stays
// open until the document ends: its lock tells a job under way from one a
// killed process left.
class QtPrintJob : public PrintJob {
 public:
  QtPrintJob(std::unique_ptr<QPrinter> printer, std::string target, std::string temporary, int held)
      : printer_(std::move(printer)),
        target_(std::move(target)),
        temporary_(std::move(temporary)),
        held_(held),
        geometry_(GeometryOf(*printer_)) {}
  // A job dropped before its end is aborted. After End or Abort both calls find nothing left to
  // do.
  ~QtPrintJob() override {
    Abort();
    LetGo(false);
  }

  const PageGeometry& Geometry() const override { return geometry_; }

  // Gives null when the job has ended, a page is still open or the engine fails. The painter
  // belongs to the job and is the same one for each page, so callers must not delete it or keep it
  // beyond the job.
  Painter* BeginPage() override {
    if (finished_ || pageOpen_) return nullptr;
    if (!painter_) {
      // The first page starts with the document.
      painter_ = std::make_unique<QtRasterPainter>(*printer_, geometry_.dotsPerInchY);
      if (printer_->printerState() == QPrinter::Error || printer_->printerState() == QPrinter::Aborted) return nullptr;
    } else if (!printer_->newPage()) {
      return nullptr;
    }
    pageOpen_ = true;
    return painter_.get();
  }

  bool EndPage() override {
    if (!pageOpen_) return false;
    pageOpen_ = false;
    return true;
  }

  // Ends the job whatever the outcome: a second call fails, and a later Abort does nothing. A page
  // still open is closed here. The error text is set only on failure.
  bool End(std::string& error) override {
    if (finished_) {
      error = "the document has ended";
      return false;
    }
    finished_ = true;
    pageOpen_ = false;
    if (painter_) painter_->Finish();
    const bool failed = printer_->printerState() == QPrinter::Error || printer_->printerState() == QPrinter::Aborted;
    if (!painter_ || failed) {
      // No page begun or the engine failed: nothing went out, and an old
      // file stays as it was.
      LetGo(true);
      if (!painter_)
        error = "nothing was printed";
      else
        error = temporary_.empty() ? "the printer refused the document" : "cannot write " + target_;
      return false;
    }
    // A printer job has no temporary file, so it is done here; the steps below are for PDF output
    // only.
    if (temporary_.empty()) return true;
    struct stat info {};
    bool written = fstat(held_, &info) == 0;
    int failure = written ? 0 : errno;
    if (written && info.st_size == 0) written = false;  // the engine wrote nothing: no system error
    // The data is forced to disk before the rename, so the target's name does not come to stand
    // for contents that are not yet stored. Each errno is saved at once, because the unlink and
    // close in LetGo may overwrite it.
    if (written && fsync(held_) != 0) written = false, failure = errno;
    if (written && PutReplacementInPlace(temporary_, target_) != 0) written = false, failure = errno;
    // After a successful rename the temporary name is gone, so the descriptor is only closed;
    // after a failure the partial file is removed too.
    LetGo(!written);
    if (!written) {
      error = "cannot write " + target_ + (failure ? std::string(": ") + std::strerror(failure) : std::string());
      return false;
    }
    return true;
  }

  // Does nothing once the job has ended, so a finished PDF is not touched. Otherwise the painter
  // is finished before its file is removed.
  void Abort() override {
    if (finished_) return;
    finished_ = true;
    pageOpen_ = false;
    printer_->abort();
    if (painter_) painter_->Finish();
    LetGo(true);
  }

 private:
  // Closes the new file, removing it first when `remove`; once only.
  void LetGo(bool remove) {
    // Negative for printer jobs and after the first call, which is what makes repeated calls
    // harmless.
    if (held_ < 0) return;
    // The name goes while the descriptor is still open, so the file is not seen without its lock
    // in between.
    if (remove) unlink(temporary_.c_str());
    close(held_);
    held_ = -1;
  }

  // Declared before the painter and the geometry: the geometry is computed from it during
  // construction, and the painter, which draws on it, is destroyed first.
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QtRasterPainter> painter_;
  std::string target_, temporary_;
  int held_;
  PageGeometry geometry_;
  bool pageOpen_ = false, finished_ = false;
};

// Standard papers by their short names ("A4", "Letter"), as people know them.
void SetPaper(PageSettings& page, const QPageSize& size) {
  page.paper = (size.id() != QPageSize::Custom ? size.key() : size.name()).toStdString();
  const QSizeF mm = size.size(QPageSize::Millimeter);
  page.widthMm = mm.width();
  page.heightMm = mm.height();
}

std::unique_ptr<QPrinter> MakePrinter(const PrinterSettings& settings, std::string& error) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!ApplyPrinterSettings(*printer, settings, error)) return nullptr;
  return printer;
}

}  // namespace

// False means that no usable printer was found, with the reason in error. Page, copies and range
// are applied even then, so the QPrinter still carries the rest of the settings.
bool ApplyPrinterSettings(QPrinter& printer, const PrinterSettings& s, std::string& error) {
  bool found = true;
  if (!s.outputFile.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Q(s.outputFile));
  } else {
    const QString name = s.printer.empty() ? QPrinterInfo::defaultPrinterName() : Q(s.printer);
    if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull()) {
      error = name.isEmpty() ? "no printer is installed" : "no printer is named " + name.toStdString();
      found = false;
    } else {
      printer.setOutputFormat(QPrinter::NativeFormat);
      printer.setPrinterName(name);
    }
  }
  printer.setResolution(kDotsPerInch);
  // The page after the printer: choosing a printer brings its own paper.
  const PageSettings& p = s.page;
  // The fuzzy match lets a size slightly off a standard one, through rounding of millimetres,
  // still count as that paper.
  const QPageSize size(QSizeF(p.widthMm, p.heightMm), QPageSize::Millimeter, Q(p.paper), QPageSize::FuzzyMatch);
  const QPageLayout layout(size, p.orientation == Orientation::kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(p.leftMm, p.topMm, p.rightMm, p.bottomMm), QPageLayout::Millimeter);
  printer.setPageLayout(layout);
  printer.setCopyCount(std::max(1, s.copies));
  printer.setCollateCopies(s.collate);
  // A selection wins over page numbers. A range counts only when it starts at 1 or later and is
  // not reversed: 3 to 5 prints those pages, while 5 to 3 or 0 to 4 prints everything.
  if (s.selectionOnly) {
    printer.setPrintRange(QPrinter::Selection);
  } else if (s.fromPage > 0 && s.toPage >= s.fromPage) {
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(s.fromPage, s.toPage);
  } else {
    printer.setPrintRange(QPrinter::AllPages);
  }
  return found;
}

PageSettings ReadPageSettings(const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  PageSettings p;
  // The paper size is stored upright and the orientation apart from it, so landscape A4 reads as
  // 210 by 297 mm with kLandscape.
  SetPaper(p, layout.pageSize());
  p.orientation = layout.orientation() == QPageLayout::Landscape ? Orientation::kLandscape : Orientation::kPortrait;
  const QMarginsF m = layout.margins(QPageLayout::Millimeter);
  p.leftMm = m.left(), p.topMm = m.top(), p.rightMm = m.right(), p.bottomMm = m.bottom();
  return p;
}

PrinterSettings ReadPrinterSettings(const QPrinter& printer) {
  PrinterSettings s;
  if (printer.outputFormat() == QPrinter::PdfFormat)
    s.outputFile = printer.outputFileName().toStdString();
  else
    s.printer = printer.printerName().toStdString();
  s.page = ReadPageSettings(printer);
  s.copies = printer.copyCount();
  s.collate = printer.collateCopies();
  s.selectionOnly = printer.printRange() == QPrinter::Selection;
  // For other ranges the page numbers keep their defaults.
  if (printer.printRange() == QPrinter::PageRange) s.fromPage = printer.fromPage(), s.toPage = printer.toPage();
  return s;
}

std::vector<std::string> QtPrinting::PrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
  return names;
}

std::string QtPrinting::DefaultPrinter() { return QPrinterInfo::defaultPrinterName().toStdString(); }

bool QtPrinting::DefaultPaper(const std::string& printer, PageSettings& page) {
  const QPrinterInfo info = printer.empty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(Q(printer));
  if (info.isNull()) return false;
  const QPageSize size = info.defaultPageSize();
  if (!size.isValid()) return false;
  // Reset only after both checks, so on false the caller's page is unchanged. On success its
  // former margins and orientation are lost.
  page = {};
  SetPaper(page, size);
  return true;
}

bool QtPrinting::Geometry(const PrinterSettings& settings, PageGeometry& geometry, std::string& error) {
  std::unique_ptr<QPrinter> printer = MakePrinter(settings, error);
  if (!printer) return false;
  geometry = GeometryOf(*printer);
  return true;
}

std::unique_ptr<PrintJob> QtPrinting::BeginJob(const PrinterSettings& settings, const std::string& documentName,
                                               std::string& error) {
  std::unique_ptr<QPrinter> printer = MakePrinter(settings, error);
  if (!printer) return nullptr;
  printer->setDocName(Q(documentName));
  std::string temporary;
  int held = -1;
  if (!settings.outputFile.empty()) {
    held = CreateReplacementFile(settings.outputFile, temporary);
    if (held < 0) {
      error = "cannot write in " + FolderOf(settings.outputFile) + ": " + std::strerror(errno);
      return nullptr;
    }
    // Replaces the target name set by ApplyPrinterSettings. This must come before painting starts,
    // which happens at the first BeginPage.
    printer->setOutputFileName(Q(temporary));
  }
  // The job takes over the printer and the descriptor; for a printer, held is -1 and both file
  // names are empty.
  return std::make_unique<QtPrintJob>(std::move(printer), settings.outputFile, temporary, held);
}

}  // namespace platform
