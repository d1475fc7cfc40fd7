#pragma once
// Printers for tests: a list of printer names (one of them the default)
// at 600 dots an inch, whose jobs keep each page's drawings as a
// RecordingPainter saw them.
#include <deque>
#include <vector>

#include "platform/painter/recording_painter.h"
#include "platform/printing.h"

namespace platform {

class RecordingPrinting : public Printing {
 public:
  static constexpr int kDotsPerInch = 600;
  struct Job {
    std::string document;
    PrinterSettings settings;
    PageGeometry geometry;
    std::vector<std::vector<RecordedDrawing>> pages;
    bool ended = false, aborted = false;
  };

  RecordingPrinting();
  std::vector<std::string> PrinterNames() override { return names_; }
  std::string DefaultPrinter() override { return default_; }
  bool DefaultPaper(const std::string& printer, PageSettings& page) override;
  bool Geometry(const PrinterSettings& settings, PageGeometry& geometry, std::string& error) override;
  std::unique_ptr<PrintJob> BeginJob(const PrinterSettings& settings, const std::string& documentName,
                                     std::string& error) override;

  // Test side: the printers there are (none: no default either).
  void SetPrinters(const std::vector<std::string>& names, const std::string& defaultName);
  // The paper every printer takes (none said: no paper).
  void SetDefaultPaper(const PageSettings& page) { paper_ = page, hasPaper_ = true; }
  const std::deque<Job>& Jobs() const { return jobs_; }

 private:
  std::vector<std::string> names_;
  std::string default_;
  PageSettings paper_;
  bool hasPaper_ = false;
  std::deque<Job> jobs_;
};

}  // namespace platform
