// The editing control of the Qt back end, offscreen, on a text of 10^5
// lines (2.8 MB): the load as a text window does it (512-byte blocks with
// modification notices off) up to the first painted screen (target: under
// 0.5 s), and one typed character near line 10^5 up to its repaint
// (target: under 16.7 ms, one frame at 60 Hz).
// Run: build/bench/bench_platform --benchmark_filter=Editor
#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/editing_control.h"
#include "platform/qt_module.h"

namespace {

using platform::EventKind;
using platform::WindowEvent;
using platform::WindowId;

constexpr int kEditorLines = 100'000;
constexpr std::size_t kEditorBlock = 512;

class EditorFrameHandler : public platform::WindowHandler {
 public:
  platform::WindowSystem* system = nullptr;
  long Handle(WindowId frame, const WindowEvent& e) override {
    if (e.kind == EventKind::kSize) system->PlaceChild(frame, platform::FrameChild::kMdiClient, {0, 0, e.a, e.b});
    return 0;
  }
};

class IgnoreDocumentEvents : public platform::WindowHandler {
 public:
  long Handle(WindowId, const WindowEvent&) override { return 0; }
};

// What a text window does on the control's reports, as cheap as it is.
class BenchListener : public platform::EditingControlListener {
 public:
  int OnControlKey(int, int) override { return 0; }
  void OnTextModified() override {}
  void OnSelectionChanged() override {}
  void OnControlSetCursor() override {}
  void OnControlContextMenu(int, int) override {}
  void OnControlFocus(bool) override {}
};

struct EditorBench {
  platform::WindowSystem* system = nullptr;
  EditorFrameHandler frameHandler;
  IgnoreDocumentEvents documentHandler;
  BenchListener listener;
  WindowId frame = platform::kNoWindow;
  std::string text;
};

EditorBench& TheEditorBench() {
  static EditorBench b;
  static bool opened = false;
  if (opened) return b;
  opened = true;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string reason;
  b.system = platform::LoadQtWindowSystem(reason);
  if (!b.system) return b;
  b.frameHandler.system = b.system;
  b.frame = b.system->CreateFrame("Editor", &b.frameHandler);
  b.system->ShowFrame(b.frame);
  char line[40];
  for (int i = 1; i <= kEditorLines; ++i) {
    std::snprintf(line, sizeof line, "x%06d = x%06d + 1.2345 * y\n", i, i - 1);
    b.text += line;
  }
  return b;
}

// A shown document window of 1000 by 700 client pixels.
WindowId NewEditorWindow(EditorBench& b) {
  const WindowId doc = b.system->CreateDocumentWindow(b.frame, &b.documentHandler);
  b.system->ShowWindow(doc, platform::ShowMode::kShow);
  b.system->SizeClient(doc, 1000, 700);
  return doc;
}

// The visible editor's viewport, where the text is painted.
QWidget* EditorViewport() {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == "editor" && w->isVisible()) return static_cast<QAbstractScrollArea*>(w)->viewport();
  return nullptr;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

void LoadInBlocks(platform::EditingControl& control, const std::string& text) {
  control.ApplyLook(platform::EditorLook());  // the editor's font and colours, as text windows set them
  control.ReserveText(static_cast<platform::TextPosition>(text.size()));
  control.SetModificationNotices(false);
  for (std::size_t at = 0; at < text.size(); at += kEditorBlock)
    control.InsertText(static_cast<platform::TextPosition>(at), std::string_view(text).substr(at, kEditorBlock));
  control.SetModificationNotices(true);
  control.SetSelection(0, 0);
  control.EmptyUndoBuffer();
  control.SetSavePoint();
}

// A shown editor holding the text, its caret near line 10^5 and on screen.
struct EditorNearEnd {
  explicit EditorNearEnd(EditorBench& b) : bench(b), doc(NewEditorWindow(b)) {
    control = b.system->CreateEditingControl(doc, &b.listener);
    LoadInBlocks(*control, b.text);
    const platform::TextPosition nearEnd = control->PositionFromLine(kEditorLines - 5);
    control->SetSelection(nearEnd, nearEnd);
    control->ScrollCaret();
    viewport = EditorViewport();
    viewport->parentWidget()->setFocus();
    viewport->repaint();
    QCoreApplication::processEvents();
  }
  ~EditorNearEnd() {
    control.reset();
    bench.system->DestroyWindow(doc);
  }
  EditorBench& bench;
  WindowId doc;
  std::unique_ptr<platform::EditingControl> control;
  QWidget* viewport = nullptr;
};

void BM_EditorOpen100kLinesToFirstPaint(benchmark::State& state) {
  EditorBench& b = TheEditorBench();
  if (!b.system) {
    state.SkipWithError("no Qt window system");
    return;
  }
  for (auto _ : state) {
    const WindowId doc = NewEditorWindow(b);
    std::unique_ptr<platform::EditingControl> control = b.system->CreateEditingControl(doc, &b.listener);
    LoadInBlocks(*control, b.text);
    EditorViewport()->repaint();
    state.PauseTiming();
    control.reset();
    b.system->DestroyWindow(doc);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(b.text.size());
}

void BM_EditorKeystrokeNearLine100k(benchmark::State& state) {
  EditorBench& b = TheEditorBench();
  if (!b.system) {
    state.SkipWithError("no Qt window system");
    return;
  }
  EditorNearEnd e(b);
  QWidget* viewport = e.viewport;
  QWidget* editor = viewport->parentWidget();
  PaintCounter counter;
  viewport->installEventFilter(&counter);
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(editor, &release);
    QCoreApplication::processEvents();  // the repaint the key asked for
  }
  viewport->removeEventFilter(&counter);
  state.counters["paints per key"] = static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
  state.counters["line"] = static_cast<double>(e.control->LineFromPosition(e.control->SelectionEnd()) + 1);
}

// For comparison: the repaint alone, and the key alone.
void BM_EditorRepaintNearLine100k(benchmark::State& state) {
  EditorBench& b = TheEditorBench();
  if (!b.system) {
    state.SkipWithError("no Qt window system");
    return;
  }
  EditorNearEnd e(b);
  for (auto _ : state) e.viewport->repaint();
}

void BM_EditorKeyAloneNearLine100k(benchmark::State& state) {
  EditorBench& b = TheEditorBench();
  if (!b.system) {
    state.SkipWithError("no Qt window system");
    return;
  }
  EditorNearEnd e(b);
  QWidget* editor = e.viewport->parentWidget();
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(editor, &press);
  }
}

BENCHMARK(BM_EditorRepaintNearLine100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EditorKeyAloneNearLine100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EditorOpen100kLinesToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EditorKeystrokeNearLine100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
