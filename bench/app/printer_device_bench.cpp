// 10^4 program lines printed through the PRINTER unit's device into a PDF
// file (A4, 600 dots an inch, Courier New 9 points, footers), against a
// bare QPainter pass that draws the same lines at the same places on a
// QPrinter of its own: the device should take at most 1.5 times as long.
// Run (the two in turn, seven times each; compare the medians):
//   build/bench/bench_app --benchmark_filter=Print --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/printing/printer_device.h"
#include "graphics/printing/appl_printer.h"
#include "graphics/printing/printer_state.h"
#include "platform/qt_module.h"

namespace {

constexpr int kLines = 10'000;

platform::WindowSystem* System() {
  static platform::WindowSystem* system = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string reason;
    platform::WindowSystem* s = platform::LoadQtWindowSystem(reason);
    if (!s) std::fprintf(stderr, "no Qt module: %s\n", reason.c_str());
    return s;
  }();
  return system;
}

// Lines as a program listing has them, each ending in a newline.
const std::vector<std::string>& ProgramLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> v;
    v.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
      v.push_back("SET y" + std::to_string(i % 97) + " = 0.5*y" + std::to_string(i % 89) + "{1} + x" +
                  std::to_string(i) + " * 1.25   ;* line " + std::to_string(i + 1) + "\n");
    return v;
  }();
  return lines;
}

std::string PdfPath(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "_" + std::to_string(getpid()) + ".pdf";
}

void BM_PrintDeviceToPdf(benchmark::State& state) {
  if (!System()) return state.SkipWithError("no Qt module");
  const std::string pdf = PdfPath("zolt_print_device");
  SharedPrinterState& printers = PrinterState();
  printers.settings = {};
  printers.settings.outputFile = pdf;
  printers.findPrinters = [](PrinterAccess& access, std::string&) {
    access = {&System()->Printers(), &System()->Measurer()};
    return true;
  };
  ApplPrinter printer;
  int pages = 0;
  for (auto _ : state) {
    PRINTDEVICE device(printer);
    if (!device.Put(TEXTOUTPUT::kDocumentStart, "Program")) return state.SkipWithError(printer.LastError().c_str());
    for (const std::string& line : ProgramLines()) device.Put(TEXTOUTPUT::kLine, line.c_str());
    pages = printer.PageCounter();
    if (!device.Put(TEXTOUTPUT::kDocumentEnd, "")) return state.SkipWithError(printer.LastError().c_str());
  }
  state.counters["pages"] = pages;
  std::remove(pdf.c_str());
  printers.findPrinters = nullptr;
}
BENCHMARK(BM_PrintDeviceToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly();

// The same lines drawn straight with QPainter: the text at half an inch
// from the paper's edges, a line every 85 dots, 75 lines a page less 3 for
// the footer, which is drawn too.
void BM_PrintBareQPainterToPdf(benchmark::State& state) {
  if (!System()) return state.SkipWithError("no Qt module");
  const std::string pdf = PdfPath("zolt_bare_qpainter");
  constexpr int kDpi = 600, kMargin = kDpi / 2, kLineHeight = 85, kLinesPerPage = 72;
  int pages = 0;
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setResolution(kDpi);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&printer);
    QFont body("Courier New"), footer("Courier New");
    body.setPixelSize(9 * kDpi / 72);
    footer.setPixelSize(8 * kDpi / 72);
    painter.setFont(body);
    const int height = printer.pageRect(QPrinter::DevicePixel).toAlignedRect().height();
    pages = 1;
    int line = 0;
    for (const std::string& text : ProgramLines()) {
      if (line == kLinesPerPage) {
        painter.setFont(footer);
        painter.drawText(0, height - 10, QString::fromStdString("Page " + std::to_string(pages) + " Printed"));
        painter.setFont(body);
        printer.newPage();
        ++pages;
        line = 0;
      }
      painter.drawText(kMargin, kMargin + line * kLineHeight + 64,
                       QString::fromUtf8(text.data(), static_cast<int>(text.size()) - 1));
      ++line;
    }
    painter.end();
  }
  state.counters["pages"] = pages;
  std::remove(pdf.c_str());
}
BENCHMARK(BM_PrintBareQPainterToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly();

}  // namespace
