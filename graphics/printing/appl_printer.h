#pragma once
// The printer of the program: pages drawn at the printer's resolution by
// the platform's print jobs (a PDF file when the settings name one). Text
// starts half an inch from the paper's edges; tabs stop at 150 and 300
// device units, then every 150.
#include <memory>
#include <string>

#include "graphics/printing/base_printer.h"
#include "graphics/printing/printer_state.h"

class ApplPrinter : public BasePrinter {
 public:
  static constexpr double kFirstTabStop = 150, kTabStep = 150, kLastFixedTabStop = 300;
  static constexpr double kPenWidth = 4;
  static constexpr double kBodyFontSize = 9;
  static constexpr const char* kBodyFace = "Courier New";

  ApplPrinter();
  ~ApplPrinter() override;

  // The Print dialog (the job's page range and selection offered as its
  // options say) and the abort box; 0 when cancelled or the box cannot be
  // shown.
  int ChoosePrinter() override;
  int CloseJobDialog() override;
  // The Print dialog has asked for the pages already.
  int PrepareJob() override { return 1; }
  // The Page Setup dialog when show is nonzero; its result (1 without it).
  int PageSetup(int show) override;
  int StartDocument(const std::string& name, int orientation) override;
  int EndDocument() override;
  int StartPage() override;
  int EndPage() override;
  void ResetPosition() override;
  int RestoreFont() override;
  int FinishPage() override { return EndPage(); }
  void BeginFooter() override;
  void EndFooter() override;
  int OpenDevice(int orientation) override;
  int CloseDevice() override;
  int OutputTabbedText(const std::string& text) override;
  void DrawRule(char character, int flags) override;
  void DrawLineBetween(double x1, double x2) override;
  double GetCharCenter(char character) override;
  void TextAt(double x, double y, const std::string& text) override;
  double GetPageHeight() override;
  double GetPageWidth() override;
  double GetLineHeight() override;
  double GetTextWidth(const std::string& text) override;
  int SelectFont() override;
  void DeselectFont(int selected) override;

  // Why the device could not be opened or the document written.
  const std::string& LastError() const { return lastError_; }
  const platform::PageGeometry& Geometry() const { return geometry_; }
  // The painter of the page being printed; null between pages and on a
  // page that is not printed.
  Painter* PagePainter() const { return painter_; }
  // The font text is drawn and measured in: "Helvetica" is drawn as Arial.
  PainterFont CurrentFont() const;

 private:
  // Pumps the thread's messages when it is the GUI thread; a Cancel of the
  // abort box drops the rest of the document.
  void PollAbort();
  void DrawStroke(double x1, double y1, double x2, double y2);

  PrinterAccess access_;
  platform::PrinterSettings settings_;
  platform::PageGeometry geometry_;
  bool deviceOpen_ = false, cancelled_ = false;
  std::unique_ptr<platform::PrintJob> document_;
  Painter* painter_ = nullptr;
  int fontNesting_ = 0;
  PainterFont drawnFont_;  // what the page's painter has
  bool fontSet_ = false;
  std::string lastError_;
};
