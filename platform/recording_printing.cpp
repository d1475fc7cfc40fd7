/*
 * Imitates printing in memory. Geometry checks the chosen printer and turns page settings into
 * dots; BeginJob runs it first, then stores a Job and hands out a PrintJob that writes into it. A
 * page's drawings go to one painter and are copied into the Job when the page ends.
 */
#include "platform/recording_printing.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Rounds to the nearest dot: 210 mm gives 210 / 25.4 * 600 = 4960.6, so 4961.
int Dots(double millimetres) {
  return static_cast<int>(std::lround(millimetres / 25.4 * RecordingPrinting::kDotsPerInch));
}

class RecordingPrintJob : public PrintJob {
 public:
  explicit RecordingPrintJob(RecordingPrinting::Job& job) : job_(job) {}
  const PageGeometry& Geometry() const override { return job_.geometry; }
  Painter* BeginPage() override {
    if (open_ || Finished()) return nullptr;
    open_ = true;
    // One painter serves the whole job, so the previous page's drawings must go first.
    painter_.Clear();
    return &painter_;
  }
  bool EndPage() override {
    if (!open_) return false;
    open_ = false;
    job_.pages.push_back(painter_.Drawings());
    return true;
  }
  bool End(std::string& error) override {
    if (Finished()) {
      error = "the document has ended";
      return false;
    }
    // A page still open is closed first, so it counts as printed. The job is marked ended before
    // the empty check, so even a job without pages ends only once.
    if (open_) EndPage();
    job_.ended = true;
    if (job_.pages.empty()) {
      error = "nothing was printed";
      return false;
    }
    return true;
  }
  void Abort() override {
    if (!Finished()) job_.aborted = true;
  }

 private:
  bool Finished() const { return job_.ended || job_.aborted; }
  RecordingPrinting::Job& job_;
  RecordingPainter painter_;
  bool open_ = false;
};

}  // namespace

RecordingPrinting::RecordingPrinting() : names_{"Recording Printer"}, default_("Recording Printer") {}

void RecordingPrinting::SetPrinters(const std::vector<std::string>& names, const std::string& defaultName) {
  names_ = names;
  default_ = names.empty() ? std::string() : defaultName;
}

bool RecordingPrinting::DefaultPaper(const std::string& printer, PageSettings& page) {
  const std::string& name = printer.empty() ? default_ : printer;
  if (!hasPaper_ || std::find(names_.begin(), names_.end(), name) == names_.end()) return false;
  page = paper_;
  return true;
}

bool RecordingPrinting::Geometry(const PrinterSettings& settings, PageGeometry& geometry, std::string& error) {
  // Output to a file needs no printer, so the name is checked only when no file is given.
  if (settings.outputFile.empty()) {
    const std::string& name = settings.printer.empty() ? default_ : settings.printer;
    if (name.empty()) {
      error = "no printer is installed";
      return false;
    }
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) {
      error = "no printer is named " + name;
      return false;
    }
  }
  const PageSettings& p = settings.page;
  const bool landscape = p.orientation == Orientation::kLandscape;
  const int width = Dots(landscape ? p.heightMm : p.widthMm), height = Dots(landscape ? p.widthMm : p.heightMm);
  const int left = Dots(p.leftMm), top = Dots(p.topMm);
  geometry.dotsPerInchX = geometry.dotsPerInchY = kDotsPerInch;
  // The origin is the printable area's corner, so the sheet starts at minus the margins. Portrait
  // 210 x 297 mm with 10 mm margins gives a sheet of {-236, -236, 4961, 7016} and a printable area
  // of 4489 x 6544.
  geometry.sheet = {-left, -top, width, height};
  geometry.printable = {0, 0, std::max(0, width - left - Dots(p.rightMm)), std::max(0, height - top - Dots(p.bottomMm))};
  return true;
}

std::unique_ptr<PrintJob> RecordingPrinting::BeginJob(const PrinterSettings& settings,
                                                      const std::string& documentName, std::string& error) {
  PageGeometry geometry;
  if (!Geometry(settings, geometry, error)) return nullptr;
  // Pushing at the back of a deque leaves references to its elements valid, so earlier jobs can go
  // on while new ones begin. The returned job must not outlive this object.
  jobs_.push_back({documentName, settings, geometry, {}, false, false});
  return std::make_unique<RecordingPrintJob>(jobs_.back());
}

}  // namespace platform
