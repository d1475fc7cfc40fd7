/*
 * Builds the popup that lists the report history and opens a window on a chosen entry.
 * RebuildReportMenu reads the titles, ReportHistoryMenuItems turns them into captions and command
 * ids, and ReopenReport takes a history index. Captions count from the newest report while ids
 * follow the history index, so the two run in opposite directions.
 */
#include "gui/report/report_history_menu.h"

#include <memory>
#include <string>

#include "core/report/report_history.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"
#include "gui/report/zolt_report.h"
#include "gui/framework/window_host.h"

// The ids 27000 to 27014 cover 15 entries; a larger history would give ids past the last one.
static_assert(command::kLastReportWindow - command::kFirstReportWindow + 1 == ReportHistory::kCapacity,
              "one command id per history entry");

namespace {

constexpr const char* kReportWindowsCaption = "Report Windows";

}  // namespace

// With three titles the first item shows number 1, the title at index 2 and id 27002; the third
// shows the title at index 0 and id 27000.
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
  // The window is made once the history is unlocked again: a new window
  // refreshes the menus, which read the history.
  std::unique_ptr<SPREADREPORT_PERM> copy;
  std::string title;
  TheReportHistory().WithEntry(index, [&](const SPREADREPORT* report) {
    if (!report) return;
    copy = std::make_unique<SPREADREPORT_PERM>(*report);
    title = report->Title();
  });
  // An index without an entry leaves copy null and gives an empty window.
  ZOLTReport* window = copy ? new ZOLTReport(host, *copy, title) : new ZOLTReport(host);
  window->Activate();
}
