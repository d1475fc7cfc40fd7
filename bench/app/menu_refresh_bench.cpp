// The menu refresh the workbench runs after every command: notice 1027 to
// every window, then the whole refresh a menu's opening runs (the
// document-dependent states, the active program window's items, the
// interpreter's states, the check marks), on the recording back end with
// the program's menu bar and a user menu, 150 items (the "items" figure).
// With a program window and a report window open, and with none.
//   build/bench/bench_app --benchmark_filter=MenuRefresh
// Target: under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/application_menu.h"
#include "app/zolt_application.h"
#include "app/zolt_text_document.h"
#include "core/memory/ememory.h"
#include "core/report/report_history.h"
#include "core/report/spread_report.h"
#include "gui/report/zolt_report.h"
#include "language/interpreter/run_state.h"
#include "platform/recording_window_system.h"

namespace {

constexpr int kBarItems = 150;

// The program's bar with a user menu that brings it to 150 items, as a
// program's USERMENU would add one.
std::vector<platform::MenuEntry> BenchMenuBar() {
  std::vector<platform::MenuEntry> bar = ApplicationMenu();
  int items = 0;
  for (const platform::MenuEntry& e : bar) items += e.kind == platform::MenuEntry::kItem;
  bar.push_back({platform::MenuEntry::kPopup, 0, "Models", ""});
  for (int k = 0; items < kBarItems; ++k, ++items)
    bar.push_back({platform::MenuEntry::kItem, 30001 + k, "Model " + std::to_string(k + 1), ""});
  bar.push_back({platform::MenuEntry::kEnd, 0, "", ""});
  return bar;
}

int MenuItemCount(const std::vector<platform::MenuEntry>& bar) {
  int items = 0;
  for (const platform::MenuEntry& e : bar) items += e.kind == platform::MenuEntry::kItem;
  return items;
}

void RunMenuRefresh(benchmark::State& state, bool withWindows) {
  RunState().interactiveFlag = 1;
  platform::RecordingWindowSystem system;
  auto app = std::make_unique<ZOLTAppl>();
  const std::vector<platform::MenuEntry> bar = BenchMenuBar();
  if (!app->SetUpMainWindow(&system, bar)) {
    state.SkipWithError("no frame");
    return;
  }
  SPREADREPORT* report = CreateReport(kPoolPermanent, 1);
  report->SetTitle("Kept");
  report->AddInteger(0, 0, kCellRight, 1);
  TheReportHistory().Add(*report);
  ZOLTTextDocument* window = nullptr;
  if (withWindows) {
    (new ZOLTReport(*app, *report, "Kept"))->Activate();
    window = new ZOLTTextDocument(*app);
    window->InitNew();
    window->Activate();
  }
  delete report;
  for (auto _ : state) {
    app->RefreshAfterCommand();
    app->OnInitMenu();
  }
  state.counters["items"] = MenuItemCount(bar);
  // No language runs here for the input window's closing to reset.
  if (window) app->Roles().ReleaseInputRole(*window);
  for (EDocument* d = app->Documents().FirstDocument(); d; d = d->NextDocument()) d->SetTextFlag(0);
  app->Documents().CloseDocuments(nullptr, 0);
  app->ReleaseWindowSystem();
  app.reset();
  TheReportHistory().Clear();
  RunState().interactiveFlag = 0;
}

void BM_MenuRefreshWithWindows(benchmark::State& state) { RunMenuRefresh(state, true); }
void BM_MenuRefreshWithoutWindows(benchmark::State& state) { RunMenuRefresh(state, false); }

BENCHMARK(BM_MenuRefreshWithWindows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuRefreshWithoutWindows)->Unit(benchmark::kMicrosecond);

}  // namespace
