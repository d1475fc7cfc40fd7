/*
 * Runs paged, line-by-line printing and supplies a plain-text output that derived printers can
 * replace. Pages and lines start lazily: ending one only sets a pending flag, and the next output
 * goes through PageProtocol, which starts what is due. A new line checks for a full page, closes
 * it with its footer and prints the header of the next. Header and footer lines, page numbers and
 * the page selection come from the job, if there is one.
 */
#include "graphics/printing/base_printer.h"

#include "graphics/printing/printer_job.h"
#include "graphics/printing/printer_state.h"

BasePrinter::BasePrinter() = default;

double BasePrinter::ColumnOffset(int character, int count) {
  return FillWidth(count + 1, static_cast<char>(character));
}

int BasePrinter::RunJob() { return job_ ? job_->PrintBody() : 0; }

int BasePrinter::PrepareJob() {
  PrinterDialogs* dialogs = ShownPrinterDialogs();
  if (!job_ || !job_->OffersPageRanges() || !dialogs) return 1;
  // The dialog edits a copy, so cancelling leaves the job's own selection alone.
  std::vector<int> pages = job_->PageSelection();
  if (!dialogs->AskPages(pages)) return 0;
  job_->SetPageSelection(std::move(pages));
  return 1;
}

int BasePrinter::BeginDocument(const std::string& name, int orientation) {
  pageCounter_ = 0;
  footerReserve_ = 0;
  extraHeaderLines_ = 0;
  // Nothing is started yet: a document without output gets no page.
  newPagePending_ = newLinePending_ = true;
  pageOpen_ = false;
  return StartDocument(name, orientation);
}

int BasePrinter::FinishDocument() {
  if (pageOpen_) {
    PrintFooter();
    FinishPage();
    pageOpen_ = false;
    newPagePending_ = true;
  }
  return EndDocument();
}

bool BasePrinter::PageProtocol() {
  // The page comes before the line because NewPage makes a new line pending again. The result says
  // whether to draw on this page.
  if (newPagePending_) NewPage();
  if (newLinePending_) NextLine();
  return printThisPage_;
}

void BasePrinter::NewPage() {
  if (job_) {
    // The number is raised before the question, so that IsPageSelected judges the page about to
    // start.
    job_->SetPageNumber(job_->PageNumber() + 1);
    printThisPage_ = job_->IsPageSelected();
  } else {
    printThisPage_ = true;
  }
  ++pageCounter_;
  if (job_) job_->SetPageNumber(pageCounter_);
  // Must follow the choice of printThisPage_, which ApplPrinter's StartPage reads to decide
  // whether to open a page.
  StartPage();
  line_ = 0;
  column_ = 0;
  newPagePending_ = false;
  newLinePending_ = true;
  headerPrinted_ = false;
  pageOpen_ = true;
}

void BasePrinter::NextLine() {
  BreakIfFull();
  ResetPosition();
  ++line_;
  newLinePending_ = false;
}

void BasePrinter::BreakIfFull() {
  if (line_ + footerReserve_ >= linesPerPage_) {
    PrintFooter();
    FinishPage();
    NewPage();
  }
  if (!headerPrinted_) PrintPageHeader();
}

void BasePrinter::ResetPosition() {
  x_ = 0;
  column_ = 0;
  y_ = line_;
}

void BasePrinter::Write(const std::string& text) {
  PageProtocol();
  // A nonzero result means the text is already drawn and x_ moved.
  if (!OutputTabbedText(text)) {
    TextAt(x_, y_, text);
    x_ += GetTextWidth(text);
  }
}

void BasePrinter::EjectPage() {
  if (pageOpen_) {
    PrintFooter();
    FinishPage();
    pageOpen_ = false;
  }
  // The next page is only made pending, so ejecting at the end of a document adds no blank page.
  newPagePending_ = true;
}

void BasePrinter::EndOfLine() {
  RestoreFont();
  newLinePending_ = true;
}

void BasePrinter::BeginHeader() {
  saved_ = {line_, x_, y_, column_};
  line_ = 0;
  mode_ = kHeader;
}

void BasePrinter::PrintPageHeader() {
  // Set before the header runs: a header line printed through NextLine would otherwise start the
  // header again, without end.
  headerPrinted_ = true;
  BeginHeader();
  std::string line;
  if (job_)
    for (int i = 0; job_->HeaderLine(i, line); ++i) {
    }
  EndHeader();
}

// The position is put back but line_ is not.
void BasePrinter::EndHeader() {
  // The body goes on below the header's lines.
  line_ += extraHeaderLines_;
  mode_ = kBody;
  x_ = saved_.x;
  y_ = saved_.y;
  column_ = saved_.column;
}

void BasePrinter::BeginFooter() {
  savedFontSize_ = fontSize_;
  savedLineHeight_ = lineHeight_;
  fontSize_ = kFooterSize;
  // Measured after the size change, so it is the footer's height; EndFooter restores both.
  lineHeight_ = GetLineHeight();
  mode_ = kFooter;
}

void BasePrinter::PrintFooterLines() {
  if (!job_) return;
  std::string line;
  for (int i = 0; job_->FooterLine(i, line); ++i) PrintFooterText(line);
}

void BasePrinter::EndFooter() {
  fontSize_ = savedFontSize_;
  lineHeight_ = savedLineHeight_;
  mode_ = kBody;
}

void BasePrinter::PrintFooter() {
  BeginFooter();
  PrintFooterLines();
  EndFooter();
}

void BasePrinter::PrintFooterText(const std::string& text) { TextAt(x_, y_, text); }

void BasePrinter::PrintLine(int count, char fill, int align, int decimals, const std::string& text) {
  PrintFormattedLine(text, count, fill, align, decimals);
}

void BasePrinter::PrintFormattedLine(const std::string& text, int count, char fill, int align, int decimals) {
  if (!PageProtocol()) return;
  const double gap = FillWidth(1, fill);
  const double width = GetTextWidth(text);
  double field = FillWidth(count, fill);
  // A count of 0 makes the field as wide as the text.
  if (field == 0) field = width;
  const double free = field - width;
  double x = gap;
  switch (align) {
    case kAlignLeft:
    case kAlignLeaders:
      x = x_;
      break;
    case kAlignRight:
      x = x_ + free;
      break;
    case kAlignCentre:
      x = x_ + free / 2;
      break;
    case kAlignRightEdge:
      x = rightEdge_ - width;
      break;
    // In a font with equal widths, field 10 and 3 decimals, "12.5" starts at 6 + 1 - 3 = 4 and
    // "1.234" at 5 + 3 - 3 = 5, so both points fall on 6.
    case kAlignDecimal: {
      // The points of a column line up: the decimals' room is kept whatever
      // the text has after its point.
      const std::size_t point = text.find('.');
      x = x_ + free;
      if (point != std::string::npos) x += GetTextWidth(text.substr(point + 1)) - FillWidth(decimals, '0');
      break;
    }
    default:
      break;
  }
  TextAt(x, y_, text);
  if (align == kAlignLeaders) {
    const double dot = GetTextWidth(".");
    // One dot fewer than would fit keeps a gap after the text: 15 free cells take 14 dots, ending
    // at the field's edge.
    const int dots = dot > 0 ? static_cast<int>(free / dot) - 1 : 0;
    if (dots > 0) {
      const std::string leaders(static_cast<std::size_t>(dots), '.');
      TextAt(x_ + field - GetTextWidth(leaders), y_, leaders);
    }
  }
  x_ += field + gap;
}

void BasePrinter::DrawRule(char character, int) {
  if (PageProtocol()) TextAt(x_, y_, character == '|' ? "|" : " ");
  x_ += GetTextWidth(std::string(1, character));
}

void BasePrinter::DrawLineBetween(double x1, double x2) {
  // Positions are character cells here: 5 to 12 gives 7 dashes. Testing x2 > x1 keeps a negative
  // length out of the unsigned cast.
  if (PageProtocol() && x2 > x1) TextAt(x1, y_, std::string(static_cast<std::size_t>(x2 - x1), '-'));
  x_ = x2;
}

double BasePrinter::FillWidth(int count, char character) {
  return count > 0 ? GetTextWidth(std::string(static_cast<std::size_t>(count), character)) : 0;
}

// Builds the text strictly forward. Row 3 reached from row 0 adds three newlines, and column 10
// from column 4 adds six spaces; a position already passed cannot be reached again, so the text is
// appended where the output stands. Skipped pages return first and leave no form feed.
void BasePrinter::TextAt(double x, double y, const std::string& text) {
  if (!printThisPage_) return;
  if (textPage_ != pageCounter_) {
    if (textPage_ != 0) text_ += '\f';
    textPage_ = pageCounter_;
    textRow_ = 0;
    textColumn_ = 0;
  }
  for (const int row = static_cast<int>(y); textRow_ < row; ++textRow_) {
    text_ += '\n';
    textColumn_ = 0;
  }
  const int column = static_cast<int>(x);
  if (column > textColumn_) {
    text_.append(static_cast<std::size_t>(column - textColumn_), ' ');
    textColumn_ = column;
  }
  text_ += text;
  textColumn_ += static_cast<int>(text.size());
}

// An empty face keeps the present one. The line height is not measured again here.
void BasePrinter::SetFont(const std::string& face, double size) {
  if (!face.empty()) face_ = face;
  fontSize_ = size;
}
