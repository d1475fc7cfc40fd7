/*
 * Holds a reader's choice of sheet and date order, and finds the target entry of the file's last
 * observation. A sheet name is only stored when set; FindSheet looks it up in the list on each
 * call, so the name may be set before the list is filled.
 */
#include "dataio/base_read.h"

#include <strings.h>

#include "core/calendar/calendar_conversion.h"
#include "dataio/cell_text.h"
#include "dataio/shared_text.h"

EBaseRead::EBaseRead() = default;

EBaseRead::~EBaseRead() = default;

void EBaseRead::ClearSheetName() { SetSheetName(nullptr); }

void EBaseRead::SetSheetName(const char* name) {
  // An empty name still selects by name; only null means the first sheet.
  selectByName = name != nullptr;
  sheetName = name ? name : "";
}

int EBaseRead::FindSheet() const {
  if (sheets.empty()) return -1;
  if (!selectByName) return 0;
  // The name as written first: a file may hold A and a.
  for (std::size_t i = 0; i < sheets.size(); ++i)
    if (sheets[i].name == sheetName) return static_cast<int>(i);
  for (std::size_t i = 0; i < sheets.size(); ++i)
    if (strcasecmp(sheets[i].name.c_str(), sheetName.c_str()) == 0) return static_cast<int>(i);
  return -1;
}

void EBaseRead::SetDateOrderText(const char* text) { SetDateOrderTextBuffer(text ? text : ""); }

void EBaseRead::ParseDateOrder() {
  DateOrder order;
  // The text "mdy" gives year rank 3, period rank 1 and day rank 2.
  dateOrderSet = ParseDateOrderText(DateOrderText(), order);
  yearRank = order.year;
  periodRank = order.period;
  dayRank = order.day;
}

int EBaseRead::LastTargetEntry() const {
  int last = observations;
  if (!targetDates.IsUndated() && targetDates.panelKind == kPanelNone) last += emptyEntries;
  return ConvertEntry(last, fileDates, targetDates, false);
}
