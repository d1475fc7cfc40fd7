#pragma once
// The line printer every print job drives. The job says what to print and
// which pages; the printer keeps the page: lines, fonts, columns, page
// breaks, headers and footers. This base is a character printer (80
// columns, a line is one unit) whose text collects in a string; the
// device printer (ApplPrinter) overrides what concerns the device.
#include <string>

#include "core/text/tab_stops.h"

class EPrinterJob;

class BasePrinter : public ETabStops {
 public:
  // What the printer is laying out.
  enum Mode : int { kBody = 0, kHeader = 1, kFooter = 2 };
  // Alignments of PrintFormattedLine.
  enum Align : int { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2, kAlignRightEdge = 3, kAlignLeaders = 4,
                     kAlignDecimal = 5 };
  // Bits of DrawRule's flags: the bar starts half a line higher, ends half
  // a line lower.
  enum RuleFlags : int { kRuleFromHalfLineUp = 1, kRuleToHalfLineDown = 2 };
  static constexpr int kFooterSize = 8;

  BasePrinter();
  ~BasePrinter() override = default;

  // The width of a column of count characters: count + 1 copies of the
  // column's fill character.
  double ColumnOffset(int character, int count) override;
  // The job's body.
  virtual int RunJob();
  virtual int ChoosePrinter() { return 1; }
  virtual int CloseJobDialog() { return 1; }
  virtual int PageSetup(int show) { return 0; }
  virtual int StartDocument(const std::string& name, int orientation) { return 1; }
  virtual int EndDocument() { return 1; }
  // Before a job runs, the pages to print: the page-list dialog over the
  // job's page selection, when the job offers page ranges and there is a
  // window to ask from; 0 when cancelled.
  virtual int PrepareJob();
  virtual int StartPage() { return 1; }
  virtual int EndPage() { return 1; }
  // A page break when the page is full; the page's header when due.
  virtual void BreakIfFull();
  // To the start of the current line.
  virtual void ResetPosition();
  // At the end of a line.
  virtual int RestoreFont() { return 1; }
  virtual int FinishPage() { return 0; }
  virtual void BeginHeader();
  virtual void PrintPageHeader();
  virtual void EndHeader();
  virtual void BeginFooter();
  virtual void PrintFooterLines();
  virtual void EndFooter();
  virtual int OpenDevice(int orientation) { return 1; }
  virtual int CloseDevice() { return 1; }
  // Text with tabs at the current position, x advanced; 0 when the
  // printer has no such output (Write then places the text itself).
  virtual int OutputTabbedText(const std::string& text) { return 0; }
  void PrintLine(const std::string& text) { PrintLine(0, ' ', kAlignLeft, 0, text); }
  virtual void PrintLine(int count, char fill, int align, int decimals, const std::string& text);
  // text in a field of count fill characters (its own width when count is
  // 0), aligned; the current x then passes the field and one fill
  // character.
  virtual void PrintFormattedLine(const std::string& text, int count, char fill, int align, int decimals);
  virtual void DrawRule(char character, int flags);
  virtual void DrawLineBetween(double x1, double x2);
  virtual double GetCharCenter(char character) { return x_; }
  virtual void PrintFooterText(const std::string& text);
  // The width of count copies of the character in the current font.
  virtual double FillWidth(int count, char character);
  virtual void TextAt(double x, double y, const std::string& text);
  virtual double GetPageHeight() { return 32767; }
  virtual double GetPageWidth() { return 80; }
  virtual double GetLineHeight() { return 1; }
  virtual double GetTextWidth(const std::string& text) { return static_cast<double>(text.size()); }
  // Selects the current font on the device; nonzero when it did (and must
  // be deselected), 0 when one was already selected.
  virtual int SelectFont() { return 0; }
  virtual void DeselectFont(int selected) {}
  // An empty face keeps the current one.
  virtual void SetFont(const std::string& face, double size);
  virtual void ChangeFont(const std::string& face, double size) { SetFont(face, size); }

  // A document runs from BeginDocument to FinishDocument; 0 when it cannot
  // start or end.
  int BeginDocument(const std::string& name, int orientation);
  int FinishDocument();
  void NewPage();
  void NextLine();
  // Text at the current position, the page protocol first.
  void Write(const std::string& text);
  // The page ends here: its footer, and the next output starts a page.
  void EjectPage();
  // The line ends here: the next output starts a line.
  void EndOfLine();
  // The page's footer lines, in the footer's font.
  void PrintFooter();

  void SetJob(EPrinterJob* job) { job_ = job; }
  EPrinterJob* Job() const { return job_; }
  void SetFooterReserve(int lines) { footerReserve_ = lines; }
  void SetExtraHeaderLines(int lines) { extraHeaderLines_ = lines; }
  int FooterReserve() const { return footerReserve_; }
  int Line() const { return line_; }
  void SetLine(int line) { line_ = line; }
  int LinesPerPage() const { return linesPerPage_; }
  int PageCounter() const { return pageCounter_; }
  bool PrintThisPage() const { return printThisPage_; }
  bool PageOpen() const { return pageOpen_; }
  double X() const { return x_; }
  void SetX(double x) { x_ = x; }
  double Y() const { return y_; }
  const std::string& Face() const { return face_; }
  double FontSize() const { return fontSize_; }
  int PrintMode() const { return mode_; }
  // The character printer's pages: lines end with a newline, pages with a
  // form feed.
  const std::string& Text() const { return text_; }

 protected:
  // Starts a pending page, then a pending line; false when the page is
  // not printed (positions still advance).
  bool PageProtocol();

  EPrinterJob* job_ = nullptr;
  int line_ = 0, linesPerPage_ = 32767, footerReserve_ = 0, extraHeaderLines_ = 0;
  double x_ = 0, y_ = 0;
  int column_ = 0;
  double leftMargin_ = 0, topMargin_ = 0, rightEdge_ = 80, lineHeight_ = 1;
  std::string face_;
  double fontSize_ = 9;
  int pageCounter_ = 0;
  bool printThisPage_ = true;
  bool newPagePending_ = true, newLinePending_ = true, headerPrinted_ = false, pageOpen_ = false;
  int mode_ = kBody;

 private:
  struct Position {
    int line = 0;
    double x = 0, y = 0;
    int column = 0;
  } saved_;
  double savedFontSize_ = 0, savedLineHeight_ = 1;
  std::string text_;
  int textPage_ = 0, textRow_ = 0, textColumn_ = 0;
};
