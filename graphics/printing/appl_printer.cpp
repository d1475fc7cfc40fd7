/*
 * Turns line-by-line printing into drawing on a platform print job. The dialogs leave their
 * choices in the shared printer state; OpenDevice copies them and asks for the sheet's geometry,
 * StartDocument begins the job, and StartPage works out the margins and gets a painter. Text and
 * strokes go through that painter until EndPage. A null painter means a skipped page or a
 * cancelled document: drawing calls then do nothing, while positions still advance, so a job can
 * run to its end either way.
 */
#include "graphics/printing/appl_printer.h"

#include <cmath>

#include "graphics/printing/printer_job.h"
#include "platform/common_dialogs.h"
#include "platform/gui_calls.h"

ApplPrinter::ApplPrinter() {
  face_ = kBodyFace;
  fontSize_ = kBodyFontSize;
}

// A document that was not ended is aborted, not completed.
ApplPrinter::~ApplPrinter() {
  if (document_) document_->Abort();
}

int ApplPrinter::ChoosePrinter() {
  PrinterDialogs* dialogs = ShownPrinterDialogs();
  if (!dialogs) return 1;  // nothing to ask: the chosen or the default printer
  SharedPrinterState& state = PrinterState();
  platform::PrintDialogRequest request;
  request.owner = dialogs->OwnerFrame();
  request.settings = state.settings;
  if (job_) {
    request.offerPageRange = job_->OffersPageRanges();
    request.offerSelection = job_->OffersSelection();
  }
  platform::PrintDialogAnswer answer;
  // The answer is captured by reference and read on the next line, so the dialog has to be
  // finished when Call returns.
  platform::GuiCalls::Instance().Call([&] { answer = dialogs->System()->Dialogs().ChoosePrinter(request); });
  // Cancelling leaves before the shared state is touched, so the earlier choices stand.
  if (answer.cancelled) return 0;
  state.settings = answer.settings;
  state.printerChosen = state.paperChosen = true;
  if (job_) {
    job_->SetSelectionOnly(answer.settings.selectionOnly && request.offerSelection);
    // A range counts only if it was offered and is in order: 3 to 5 replaces the job's selection,
    // while 0 to 0 or 5 to 3 leaves it as it was.
    if (request.offerPageRange && answer.settings.fromPage > 0 && answer.settings.toPage >= answer.settings.fromPage) {
      job_->ClearPageSelection();
      job_->SetPageRange(answer.settings.fromPage, answer.settings.toPage);
    }
  }
  // The range is the job's to keep; the printer prints every page it is sent.
  state.settings.fromPage = state.settings.toPage = 0;
  state.settings.selectionOnly = false;
  return dialogs->OpenAbortBox() ? 1 : 0;
}

int ApplPrinter::CloseJobDialog() {
  if (PrinterDialogs* dialogs = ShownPrinterDialogs()) dialogs->CloseAbortBox();
  return 1;
}

int ApplPrinter::PageSetup(int show) {
  SharedPrinterState& state = PrinterState();
  // Set before the dialog, so it holds even when the dialog is cancelled or not shown.
  state.pageSetupDone = true;
  PrinterDialogs* dialogs = ShownPrinterDialogs();
  if (!show || !dialogs) return 1;
  platform::PageSetupRequest request;
  request.settings = state.settings;
  platform::PageSetupAnswer answer;
  platform::GuiCalls::Instance().Call([&] { answer = dialogs->System()->Dialogs().PageSetup(request); });
  if (answer.cancelled) return 0;
  // Only the page part is taken over; printer and output file stay as chosen.
  state.settings.page = answer.page;
  state.paperChosen = true;
  return 1;
}

int ApplPrinter::OpenDevice(int orientation) {
  lastError_.clear();
  if (!FindPrinterAccess(access_, lastError_)) return 0;
  const SharedPrinterState& state = PrinterState();
  // A copy, so that the paper, margins and orientation set below hold for this device and do not
  // leak into the shared settings.
  settings_ = state.settings;
  platform::PageSettings& page = settings_.page;
  platform::PageSettings paper;
  // The printer's default paper is a fallback, used when nobody chose a paper and the output is
  // not a file. If the query fails, the size in the settings stays.
  if (!state.paperChosen && settings_.outputFile.empty() && access_.printing->DefaultPaper(settings_.printer, paper)) {
    page.paper = paper.paper;
    page.widthMm = paper.widthMm;
    page.heightMm = paper.heightMm;
  }
  // The whole sheet: the printer's own margins come from its geometry.
  page.leftMm = page.topMm = page.rightMm = page.bottomMm = 0;
  // Any other value keeps the orientation of the settings.
  if (orientation == static_cast<int>(platform::Orientation::kPortrait) ||
      orientation == static_cast<int>(platform::Orientation::kLandscape))
    page.orientation = static_cast<platform::Orientation>(orientation);
  if (!access_.printing->Geometry(settings_, geometry_, lastError_)) return 0;
  deviceOpen_ = true;
  return 1;
}

int ApplPrinter::CloseDevice() {
  deviceOpen_ = false;
  return 1;
}

int ApplPrinter::StartDocument(const std::string& name, int orientation) {
  SharedPrinterState& state = PrinterState();
  state.documentName = name;
  state.aborted = false;
  cancelled_ = false;
  if (!OpenDevice(orientation)) return 0;
  // Brings back the body font, which an earlier document may have changed, before any page is
  // measured.
  SetFont(kBodyFace, kBodyFontSize);
  if (PrinterDialogs* dialogs = ShownPrinterDialogs()) dialogs->ShowAbortBoxDocument(name);
  document_ = access_.printing->BeginJob(settings_, name, lastError_);
  if (!document_) {
    CloseDevice();
    return 0;
  }
  return 1;
}

// Gives 1 when the job ended well or was cancelled, and 0 when ending failed or no document was
// begun.
int ApplPrinter::EndDocument() {
  int result = 0;
  if (document_) {
    result = document_->End(lastError_) ? 1 : 0;
    document_.reset();
  } else if (cancelled_) {
    result = 1;  // the user stopped it: nothing more to say
  }
  painter_ = nullptr;
  CloseDevice();
  return result;
}

void ApplPrinter::PollAbort() {
  SharedPrinterState& state = PrinterState();
  PrinterDialogs* dialogs = ShownPrinterDialogs();
  // Messages are dispatched before the flag is read, so a cancel raised by them takes effect in
  // this same call.
  if (dialogs && platform::GuiCalls::Instance().OnGuiThread()) dialogs->System()->Dispatch(false);
  if (!state.aborted || !document_) return;
  document_->Abort();
  document_.reset();
  // The painter came from the document just released, so it must go too. Later pages find no
  // document and are passed over without an error.
  painter_ = nullptr;
  cancelled_ = true;
}

// Margins and line height are worked out anew for each page. At 600 dots per inch and a sheet.x of
// -100, the left margin is 300 - 100 = 200.
int ApplPrinter::StartPage() {
  PollAbort();
  leftMargin_ = geometry_.dotsPerInchX / 2.0 + geometry_.sheet.x;
  topMargin_ = geometry_.dotsPerInchY / 2.0 + geometry_.sheet.y;
  rightEdge_ = leftMargin_ + GetPageWidth();
  lineHeight_ = GetLineHeight();
  // Rounded down, so a partial line is not counted; the test avoids dividing by zero when nothing
  // can measure text.
  linesPerPage_ = lineHeight_ > 0 ? static_cast<int>(GetPageHeight() / lineHeight_) : 0;
  painter_ = nullptr;
  // A page outside the selection is a success without a painter.
  if (!printThisPage_ || !document_) return 1;
  painter_ = document_->BeginPage();
  // The new page's painter has not been given a font yet, so the first TextAt must set one.
  fontSet_ = false;
  return painter_ ? 1 : 0;
}

int ApplPrinter::EndPage() {
  if (!painter_) return 1;
  painter_ = nullptr;
  fontNesting_ = 0;
  return document_ && document_->EndPage() ? 1 : 0;
}

void ApplPrinter::ResetPosition() {
  SelectFont();
  x_ = leftMargin_;
  column_ = 0;
  y_ = line_ * lineHeight_ + topMargin_;
}

// EndOfLine calls this, which makes each finished line a point where a cancel is noticed.
int ApplPrinter::RestoreFont() {
  if (fontNesting_ > 0) DeselectFont(1);
  PollAbort();
  return 1;
}

void ApplPrinter::BeginFooter() {
  // The base goes first: it switches to the footer's font size, and the height measured below must
  // be that of the footer.
  BasePrinter::BeginFooter();
  SelectFont();
  // At the foot of the text area, within the half-inch margins every
  // printer can print in: the paper's own corner may lie outside them.
  y_ = topMargin_ + GetPageHeight() - GetLineHeight();
  x_ = leftMargin_;
}

void ApplPrinter::EndFooter() {
  DeselectFont(1);
  BasePrinter::EndFooter();
}

PainterFont ApplPrinter::CurrentFont() const {
  PainterFont font;
  font.face = face_ == "Helvetica" ? "Arial" : face_;
  // Points are 1/72 inch: 9 points at 600 dots per inch are 75 pixels.
  font.pixelSize = fontSize_ * geometry_.dotsPerInchY / 72.0;
  return font;
}

// Counts nested selections and returns 1 for the outermost one. The painter itself gets its font
// in TextAt.
int ApplPrinter::SelectFont() { return ++fontNesting_ == 1 ? 1 : 0; }

void ApplPrinter::DeselectFont(int) {
  if (fontNesting_ > 0) --fontNesting_;
}

int ApplPrinter::OutputTabbedText(const std::string& text) {
  // Tab stops are measured from where this text begins, not from the margin.
  const double origin = x_;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = text.find('\t', start);
    const std::string piece = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    if (!piece.empty()) {
      TextAt(x_, y_, piece);
      x_ += GetTextWidth(piece);
    }
    if (tab == std::string::npos) break;
    const double offset = x_ - origin;
    // The next stop must lie strictly beyond the offset: offset 0 goes to 150, 150 to 300 and 320
    // to 450.
    double stop = kFirstTabStop;
    while (stop <= offset) stop += stop < kLastFixedTabStop ? kLastFixedTabStop - kFirstTabStop : kTabStep;
    x_ = origin + stop;
    start = tab + 1;
  }
  return 1;
}

void ApplPrinter::DrawStroke(double x1, double y1, double x2, double y2) {
  if (!painter_) return;
  PainterPen pen;
  pen.width = kPenWidth;
  painter_->SetPen(pen);
  painter_->MoveTo(x1, y1);
  painter_->LineTo(x2, y2);
  painter_->StrokePath();
}

void ApplPrinter::DrawRule(char character, int flags) {
  const double width = GetTextWidth(std::string(1, character));
  // PageProtocol stands first so that it runs for every character; it may start a line and move
  // x_, which is read after it.
  if (PageProtocol() && character == '|') {
    const double x = x_ + width / 2;
    const double top = (flags & kRuleFromHalfLineUp) ? y_ - lineHeight_ / 2 : y_;
    // With y_ at 1000 and a line height of 100, the bar ends at 1150.5 with the flag and at 1100
    // without, so it can meet the bar of the next line.
    const double bottom = (flags & kRuleToHalfLineDown) ? y_ + 1.5 * lineHeight_ + 0.5 : y_ + lineHeight_;
    DrawStroke(x, top, x, bottom);
  }
  x_ += width;
}

void ApplPrinter::DrawLineBetween(double x1, double x2) {
  if (PageProtocol()) DrawStroke(x1, y_ + lineHeight_ / 2, x2, y_ + lineHeight_ / 2);
  x_ = x2;
}

// The same x at which DrawRule puts its bar, so lines can be made to meet it.
double ApplPrinter::GetCharCenter(char character) { return x_ + GetTextWidth(std::string(1, character)) / 2; }

void ApplPrinter::TextAt(double x, double y, const std::string& text) {
  if (!printThisPage_ || !painter_ || text.empty()) return;
  const PainterFont font = CurrentFont();
  // The font is passed on only when it differs from the one this page's painter has.
  if (!fontSet_ || font.face != drawnFont_.face || font.pixelSize != drawnFont_.pixelSize) {
    painter_->SetFont(font);
    drawnFont_ = font;
    fontSet_ = true;
  }
  painter_->DrawText(x, y, 0, text);
}

// Half an inch off at each end makes one inch in all: 6600 dots at 600 per inch leave 6000.
double ApplPrinter::GetPageHeight() { return geometry_.sheet.height - geometry_.dotsPerInchY; }

double ApplPrinter::GetPageWidth() { return geometry_.sheet.width - geometry_.dotsPerInchX; }

double ApplPrinter::GetLineHeight() {
  return access_.measurer ? access_.measurer->Measure(CurrentFont(), "Y").height : 0;
}

// Gives 0 until OpenDevice has found a measurer, and for empty text.
double ApplPrinter::GetTextWidth(const std::string& text) {
  return access_.measurer && !text.empty() ? access_.measurer->Measure(CurrentFont(), text).width : 0;
}
