#pragma once
// The grid of a spreadsheet window: a report in the locked pool (it
// survives END and memory clears) whose column widths are measured in the
// window's table font.
#include <cstdint>

#include "core/report/spread_report.h"

class ESpreadSheetDocument;

class SpreadSheetGrid : public SPREADREPORT_LOCKED {
 public:
  explicit SpreadSheetGrid(ESpreadSheetDocument& owner) : SPREADREPORT_LOCKED(1), owner_(owner) {}
  SpreadSheetGrid(ESpreadSheetDocument& owner, const SPREADREPORT& report)
      : SPREADREPORT_LOCKED(report), owner_(owner) {}

  std::int32_t ResolveAttribute(std::int32_t width, std::int32_t kindCharacter) override;

 private:
  ESpreadSheetDocument& owner_;
};
