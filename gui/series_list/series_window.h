#pragma once
// The one series window of the workbench: opening it, telling it that the
// series set changed, and the selection that %SELSERIES and the wizards
// read.
#include <cstdint>
#include <vector>

#include "gui/framework/window_host.h"

class ZOLTSeriesList;

// The notice every document hears when a series was made or released.
inline constexpr int kSeriesChangedNotice = 516;

// View/Series Window: the series window, made when there is none, active.
ZOLTSeriesList* OpenSeriesWindow(WindowHost& host);
// Notice 516 to every document of the host; from another thread it is
// posted to the GUI thread, once until it has been delivered.
void NotifyWindowsSeriesChanged(WindowHost& host);

// The series numbers of the selected lines in list order (their count);
// none without a series window.
int SelectedSeriesList(std::vector<std::int32_t>& out);
std::vector<std::int32_t> SelectedSeriesNumbers();
// The row of the (n+1)-th selected line of the series window; -1 when there
// is none.
int NthSelectedSeriesRow(int n);
