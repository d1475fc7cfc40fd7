#include "gui/report/report_history_menu.h"

#include "core/report/report_history.h"
#include "core/text/format.h"
#include "gui/command_ids.h"
#include "gui/report/zolt_report.h"
#include "gui/window_host.h"

static_assert(command::kLastReportWindow - command::kFirstReportWindow + 1 == ReportHistory::kCapacity,
              "one command id per history entry");

namespace {

constexpr const char* kReportWindowsCaption = "Report Windows";

}  // namespace

std::vector<platform::MenuEntry> ReportHistoryMenuItems(const std::vector<std::string>& titles) {
  std::vector<platform::MenuEntry> items;
  const int newest = static_cast<int>(titles.size()) - 1;
  for (int p = 0; p <= newest; ++p) {
    const int index = newest - p;
    char caption[300];
    FormatToBuffer(caption, sizeof caption, "&%d %s", p + 1, titles[static_cast<std::size_t>(index)].c_str());
    items.push_back({platform::MenuEntry::kItem, command::kFirstReportWindow + index, caption, ""});
  }
  return items;
}

void RebuildReportMenu(WindowHost& host) {
  platform::WindowSystem* system = host.System();
  if (!system) return;
  const std::vector<std::string> titles = TheReportHistory().Titles();
  if (titles.empty()) return;
  system->SetMenuItemPopup(host.OwnerFrame(), command::kRestoreReport, kReportWindowsCaption,
                           ReportHistoryMenuItems(titles));
  system->EnableMenuItem(host.OwnerFrame(), command::kRestoreReport, true);
}

void ReopenReport(WindowHost& host, int index) {
  ZOLTReport* window = nullptr;
  TheReportHistory().WithEntry(index, [&](const SPREADREPORT* report) {
    window = report ? new ZOLTReport(host, *report, report->Title()) : new ZOLTReport(host);
  });
  window->Activate();
}
