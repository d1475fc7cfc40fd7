// The repaint of a text surface of 10^4 numbered lines in a document window
// of the Qt back end, offscreen: the framework draws the lines its paint
// rectangle meets (the target: 16 ms at most, near 1.5 ms), and, for
// comparison, every line of the document, most of them clipped away.
// Run: build/bench/bench_platform --benchmark_filter=Surface
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/qt_module.h"

namespace {

using platform::EventKind;
using platform::WindowEvent;
using platform::WindowId;

constexpr int kLines = 10'000;
constexpr int kLineHeight = 16;

// Places the MDI area over the frame's client area.
class FrameHandler : public platform::WindowHandler {
 public:
  platform::WindowSystem* system = nullptr;
  long Handle(WindowId frame, const WindowEvent& e) override {
    if (e.kind == EventKind::kSize) system->PlaceChild(frame, platform::FrameChild::kMdiClient, {0, 0, e.a, e.b});
    return 0;
  }
};

class LinesHandler : public platform::WindowHandler {
 public:
  bool allLines = false;
  int top = 0;
  long Handle(WindowId, const WindowEvent& e) override {
    if (e.kind != EventKind::kPaint) return 0;
    Painter& p = *e.painter;
    p.SetFont({"Courier New", 13.0});
    p.SetPen({0xFF000000u, 1.0, {}});  // solid
    const int first = allLines ? 0 : top + e.rect.y / kLineHeight;
    const int last = allLines ? kLines - 1 : std::min(kLines - 1, top + (e.rect.y + e.rect.height) / kLineHeight);
    for (int line = first; line <= last; ++line) {
      const std::string text = std::to_string(line + 1) + "  the quick brown fox jumps over the lazy dog 0123456789";
      p.DrawText(4, (line - top) * kLineHeight, 0, text);
    }
    return 0;
  }
};

struct Surface {
  platform::WindowSystem* system = nullptr;
  FrameHandler frameHandler;
  LinesHandler lines;
  QWidget* widget = nullptr;
};

// One frame with one document of 1000 by 700 client pixels, made once.
Surface& TheSurface() {
  static Surface s;
  static bool opened = false;
  if (opened) return s;
  opened = true;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string reason;
  s.system = platform::LoadQtWindowSystem(reason);
  if (!s.system) return s;
  s.frameHandler.system = s.system;
  const WindowId frame = s.system->CreateFrame("Repaint", &s.frameHandler);
  s.system->ShowFrame(frame);
  const WindowId doc = s.system->CreateDocumentWindow(frame, &s.lines);
  s.system->SetWindowTitle(doc, "Lines");
  s.system->ShowWindow(doc, platform::ShowMode::kShow);
  s.system->SizeClient(doc, 1000, 700);
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  for (QWidget* w : QApplication::allWidgets())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->windowTitle() == "Lines")
      s.widget = sub->findChild<QWidget*>("surface");
  return s;
}

void SurfaceRepaint(benchmark::State& state, bool allLines) {
  Surface& s = TheSurface();
  if (!s.widget) {
    state.SkipWithError("no Qt window system");
    return;
  }
  s.lines.allLines = allLines;
  s.lines.top = 5000;
  for (auto _ : state) s.widget->repaint();  // the whole client area, now
  state.counters["width"] = s.widget->width();
  state.counters["height"] = s.widget->height();
}

void BM_SurfaceRepaintVisibleLines(benchmark::State& state) { SurfaceRepaint(state, false); }
void BM_SurfaceRepaintAllLines(benchmark::State& state) { SurfaceRepaint(state, true); }

BENCHMARK(BM_SurfaceRepaintVisibleLines)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SurfaceRepaintAllLines)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
