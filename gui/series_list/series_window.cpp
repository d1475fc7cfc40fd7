/*
 * Apart from the notice, these calls go through ZOLTSeriesList::Current(), so opening reuses a
 * live window, and the selection readers give an empty list or -1 when it is null.
 */
#include "gui/series_list/series_window.h"

#include "gui/framework/notice_broadcast.h"
#include "gui/series_list/zolt_series_list.h"

namespace {

// A notice posted by another thread and not delivered yet: a program
// that makes many series posts one.
std::atomic<bool> seriesNoticePosted{false};

}  // namespace

ZOLTSeriesList* OpenSeriesWindow(WindowHost& host) {
  ZOLTSeriesList* list = ZOLTSeriesList::Current();
  if (!list) list = new ZOLTSeriesList(host);
  list->Activate();
  list->ActivateFrame();
  return list;
}

void NotifyWindowsSeriesChanged(WindowHost& host) {
  BroadcastFromAnyThread(host, kSeriesChangedNotice, &seriesNoticePosted);
}

int SelectedSeriesList(std::vector<std::int32_t>& out) {
  ZOLTSeriesList* list = ZOLTSeriesList::Current();
  out = list ? list->SelectedSeriesNumbers() : std::vector<std::int32_t>();
  return static_cast<int>(out.size());
}

std::vector<std::int32_t> SelectedSeriesNumbers() {
  std::vector<std::int32_t> numbers;
  SelectedSeriesList(numbers);
  return numbers;
}

int NthSelectedSeriesRow(int n) {
  ZOLTSeriesList* list = ZOLTSeriesList::Current();
  if (!list || n < 0) return -1;
  const EList& rows = list->Items();
  // n counts down on selected rows only, as IsSelected is tested first: with rows 2 and 5
  // selected, n = 1 passes row 2 and returns 5.
  for (int row = 0; row < rows.Count(); ++row)
    if (rows.IsSelected(row) && n-- == 0) return row;
  return -1;
}
