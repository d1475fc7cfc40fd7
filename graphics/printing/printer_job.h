#pragma once
// A print job: what to print (PrintBody), which pages, and the lines at
// the top and bottom of each page. It runs on a printer, which it asks
// for the printer and the pages first.
#include <string>
#include <utility>
#include <vector>

class BasePrinter;

// A header or footer line of a page: the line with index `line` into
// out; nonzero while there are lines. Footer lines are printed from out;
// header callbacks print through the printer themselves.
using PrinterLineCallback = int (*)(int page, std::string& out, void* context, const std::string& date,
                                    const std::string& time, int line);

// The standard footer's one line: "Page 2 Printed by ZOLT. 12/12/2026 14:05."
int StandardFooterLine(int page, std::string& out, void* context, const std::string& date, const std::string& time,
                       int line);
// The same without the page number, for jobs whose header gives it.
int UnnumberedFooterLine(int page, std::string& out, void* context, const std::string& date,
                         const std::string& time, int line);

class EPrinterJob {
 public:
  // Option bits of SetOptions.
  enum Options : int { kOfferSelection = 1, kOfferPageRanges = 2, kOfferNothing = 4 };
  // Markers of the page selection list: from, kRangeTo, to, ..., kListEnd.
  static constexpr int kRangeTo = -32000, kListEnd = -32001;

  // The date and time of now, no pages chosen, no header or footer.
  EPrinterJob();
  virtual ~EPrinterJob() = default;
  // The job's content.
  virtual int PrintBody() = 0;

  // Links job and printer both ways.
  void SetPrinter(BasePrinter* printer);
  BasePrinter* Printer() const { return printer_; }
  void SetOptions(int flags);
  bool OffersSelection() const { return offerSelection_; }
  bool OffersPageRanges() const { return offerPageRanges_; }
  void SetSelectionOnly(bool only) { selectionOnly_ = only; }
  bool SelectionOnly() const { return selectionOnly_; }

  void UseStandardFooter() { SetFooter(StandardFooterLine, nullptr); }
  void SetHeader(PrinterLineCallback callback, void* context);
  void SetFooter(PrinterLineCallback callback, void* context);
  // Line `line` of the page's header or footer; 0 when there is none.
  int HeaderLine(int line, std::string& out);
  int FooterLine(int line, std::string& out);
  bool HasHeader() const { return header_ != nullptr; }

  // Page setup (not shown), the printer's choice, the pages to print, the
  // body, the printer's dialog closed; 0 when the choice of printer or of
  // pages was cancelled.
  int Run();

  // The page selection: pages from..to appended as a range.
  void SetPageRange(int from, int to);
  void ClearPageSelection() { selection_.clear(); }
  void SetPageSelection(std::vector<int> selection) { selection_ = std::move(selection); }
  const std::vector<int>& PageSelection() const { return selection_; }
  // Every page is printed without a list, with a list of no pages (or
  // while ranges are not offered); otherwise the current page must be in
  // the list. A range without its last page runs to the end.
  bool IsPageSelected() const;
  int PageNumber() const { return page_; }
  void SetPageNumber(int page) { page_ = page; }

  const std::string& Date() const { return date_; }
  const std::string& Time() const { return time_; }
  void SetDateTime(const std::string& date, const std::string& time) { date_ = date, time_ = time; }

 private:
  BasePrinter* printer_ = nullptr;
  std::string date_, time_;
  bool offerSelection_ = false, offerPageRanges_ = false, selectionOnly_ = false;
  int page_ = 0;
  std::vector<int> selection_;
  PrinterLineCallback header_ = nullptr, footer_ = nullptr;
  void *headerContext_ = nullptr, *footerContext_ = nullptr;
};
