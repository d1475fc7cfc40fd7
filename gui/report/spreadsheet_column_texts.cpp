// The widest text of a spreadsheet column in the table font: its heading
// and the cells of its own (spanning ones run over their neighbours and
// make the window wider instead), placed as the table draws them.
#include <cmath>
#include <cstring>
#include <string_view>

#include "gui/report/spreadsheet_document.h"
#include "platform/window_system.h"

int ESpreadSheetDocument::WidestColumnText(int column) {
  platform::WindowSystem* system = Host().System();
  if (!system) return 0;
  if (!advances_) advances_ = std::make_unique<TextAdvances>(system->Measurer(), TableFont());
  TextAdvances& advances = *advances_;
  ReportAttribute record;
  double widest = grid_->GetAttributeRecord(column, record) ? advances.Width(record.header) : 0;
  // The table places decimals in whole pixels of a digit.
  const double digit = std::round(advances.Width("0"));
  std::int32_t rows = 0, columns = 0;
  grid_->GetExtent(rows, columns);
  char text[SPREADREPORT::kDisplayBytes];
  for (std::int32_t r = 0; r < rows; ++r) {
    if (grid_->CellOffset(r, column) < 0) continue;
    double value = 0;
    CellDisplay display;
    std::int32_t kind = 0;
    if (!grid_->FormatCell(r, column, text, value, display, kind) || !text[0]) continue;
    if (display.spanEnd != kReportNoSpan && display.spanEnd != column) continue;
    const std::string_view shown(text);
    const std::size_t point = shown.find('.');
    // On the decimal point: the whole part left of the column's decimals.
    const double width = display.alignment == CellDisplay::kDecimal && point != std::string_view::npos
                             ? advances.Width(shown.substr(0, point)) + display.decimalWidth * digit
                             : advances.Width(shown);
    if (width > widest) widest = width;
  }
  // Rounded as the table rounds a text it places.
  return static_cast<int>(std::lround(widest));
}
