#pragma once
// The Window menu's report history: "Restore Report" becomes the popup
// "Report Windows", newest report first, and its items open the reports
// again.
#include <string>
#include <vector>

#include "platform/window_system.h"

class WindowHost;

// The popup's items for the titles of the history, oldest first: item p
// (from 0) reads "&<p + 1> <title>" for entry newest - p, whose command id
// is the first report window id + that index.
std::vector<platform::MenuEntry> ReportHistoryMenuItems(const std::vector<std::string>& titles);
// Item 10707 becomes the "Report Windows" popup over the program's
// report history; while the history is empty the menu stays as it is.
void RebuildReportMenu(WindowHost& host);
// A report window on a copy of history entry `index` (an empty one when
// the entry is none), active and in front.
void ReopenReport(WindowHost& host, int index);

// The Window menu's item and the popup's.
namespace command {
inline constexpr int kRestoreReport = 10707;  // Window/Restore Report (the Report Windows popup once a report exists)
// Report history entry n is the first id + n.
inline constexpr int kFirstReportWindow = 27000;
inline constexpr int kLastReportWindow = 27014;
}  // namespace command
