/*
 * Holds the pointer to the program's current printer, which is not owned here, and passes job
 * requests on to it, doing nothing while none is set.
 */
#include "graphics/printing/application_printer.h"

#include <cctype>
#include <cstring>

namespace {

BasePrinter* applicationPrinter = nullptr;
constexpr int kProgramFooterReserve = 3;

}  // namespace

BasePrinter* ApplicationPrinter() { return applicationPrinter; }

void SetApplicationPrinter(BasePrinter* printer) { applicationPrinter = printer; }

void ClearPrinterTabStops() {
  if (applicationPrinter) applicationPrinter->ClearTabStops();
}

// BeginDocument zeroes both values, so call this after it.
void SetFooterReserve() {
  if (!applicationPrinter) return;
  applicationPrinter->SetFooterReserve(kProgramFooterReserve);
  applicationPrinter->SetExtraHeaderLines(0);
}

void EnsureRoomForLines(int n) {
  BasePrinter* p = applicationPrinter;
  if (p && p->Line() + n + p->FooterReserve() > p->LinesPerPage()) p->SetLine(p->LinesPerPage());
}

int FormatDecimals(const char* format) {
  const char* percent = format ? std::strchr(format, '%') : nullptr;
  if (!percent) return 0;
  const char* p = percent + 1;
  while (*p && !std::isalpha(static_cast<unsigned char>(*p)) && *p != '.') ++p;
  // "%5d" stops at the d and gives 0.
  if (*p != '.') return 0;
  int decimals = 0;
  for (++p; std::isdigit(static_cast<unsigned char>(*p)); ++p) decimals = decimals * 10 + (*p - '0');
  return decimals;
}
