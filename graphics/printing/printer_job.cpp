/*
 * Holds what a print job needs around its body: the page selection, the header and footer
 * callbacks, and a date and time taken once at construction so that they stay the same on every
 * page unless set anew. Run takes the printer through its steps in order. The page number is set
 * from outside, and both the callbacks and IsPageSelected read it.
 */
#include "graphics/printing/printer_job.h"

#include "core/calendar/current_date_time.h"
#include "core/text/format.h"
#include "graphics/printing/base_printer.h"

int StandardFooterLine(int page, std::string& out, void*, const std::string& date, const std::string& time,
                       int line) {
  // Returning 0 from the second index on tells the caller that there are no more lines.
  if (line != 0) return 0;
  char buffer[512];
  FormatToBuffer(buffer, sizeof buffer, "Page %d Printed by ZOLT. %s %s.", page, date.c_str(), time.c_str());
  out = buffer;
  return 1;
}

int UnnumberedFooterLine(int, std::string& out, void*, const std::string& date, const std::string& time, int line) {
  if (line != 0) return 0;
  char buffer[512];
  FormatToBuffer(buffer, sizeof buffer, "Printed by ZOLT. %s %s.", date.c_str(), time.c_str());
  out = buffer;
  return 1;
}

EPrinterJob::EPrinterJob() {
  const DateTimeText now = CurrentDateTimeText();
  date_ = now.date;
  time_ = now.time;
}

void EPrinterJob::SetPrinter(BasePrinter* printer) {
  printer_ = printer;
  if (printer) printer->SetJob(this);
}

void EPrinterJob::SetOptions(int flags) {
  // This bit overrides the others: flags of 6 offer no page ranges although that bit is set.
  const bool none = (flags & kOfferNothing) != 0;
  offerSelection_ = !none && (flags & kOfferSelection) != 0;
  offerPageRanges_ = !none && (flags & kOfferPageRanges) != 0;
}

void EPrinterJob::SetHeader(PrinterLineCallback callback, void* context) {
  header_ = callback;
  headerContext_ = context;
}

void EPrinterJob::SetFooter(PrinterLineCallback callback, void* context) {
  footer_ = callback;
  footerContext_ = context;
}

int EPrinterJob::HeaderLine(int line, std::string& out) {
  // Emptied first, so a callback that writes nothing does not leave an earlier line's text behind.
  out.clear();
  return header_ ? header_(page_, out, headerContext_, date_, time_, line) : 0;
}

int EPrinterJob::FooterLine(int line, std::string& out) {
  out.clear();
  return footer_ ? footer_(page_, out, footerContext_, date_, time_, line) : 0;
}

int EPrinterJob::Run() {
  if (!printer_) return 0;
  printer_->PageSetup(0);
  if (!printer_->ChoosePrinter()) return 0;
  if (!printer_->PrepareJob()) {
    printer_->CloseJobDialog();
    return 0;
  }
  // The body's result is not passed on: 1 from Run means the job was not cancelled, and a job must
  // record its own failure.
  printer_->RunJob();
  printer_->CloseJobDialog();
  return 1;
}

void EPrinterJob::SetPageRange(int from, int to) {
  // Ranges add up: each ends with kListEnd, which IsPageSelected skips rather than stops at.
  selection_.insert(selection_.end(), {from, kRangeTo, to, kListEnd});
}

bool EPrinterJob::IsPageSelected() const {
  if (!offerPageRanges_) return true;
  bool anyPage = false;
  for (std::size_t i = 0; i < selection_.size(); ++i) {
    const int value = selection_[i];
    if (value == kListEnd || value == kRangeTo) continue;
    anyPage = true;
    if (i + 1 < selection_.size() && selection_[i + 1] == kRangeTo) {
      const bool open = i + 2 >= selection_.size() || selection_[i + 2] == kListEnd;
      if (page_ >= value && (open || page_ <= selection_[i + 2])) return true;
      // Steps over the rest of the range, so its last page is not read as a single page. With 3,
      // kRangeTo, 5, kListEnd and page 7, i goes from 0 to 2 and the loop moves on to kListEnd; an
      // open range has only its marker to skip.
      i += open ? 1 : 2;
    } else if (page_ == value) {
      return true;
    }
  }
  return !anyPage;
}
