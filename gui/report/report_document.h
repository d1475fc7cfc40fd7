#pragma once
// The report window: a spreadsheet window over its own copy of a
// finished report (or an empty grid that its maker fills), titled by the
// report, with the report's toolbar and context menu, Copy in every
// clipboard format at once, Copy->TeX, "Save Report As", "Export Report"
// and Print.
#include <string>

#include "core/report/spread_report.h"
#include "gui/report/spreadsheet_document.h"

class EReport : public ESpreadSheetDocument {
 public:
  // The toolbar's buttons.
  enum Button { kExportButton = 1, kPrintButton = 2, kSelectAllButton = 3, kCopyButton = 4, kTeXButton = 5,
                kExportButton2 = 6, kReformatButton = 7 };

  // An empty grid.
  explicit EReport(WindowHost& host);
  // A copy of the report under the report's own title.
  EReport(WindowHost& host, const SPREADREPORT& report);
  // A copy of the report under the given title.
  EReport(WindowHost& host, const SPREADREPORT& report, const std::string& title);

  const SPREADREPORT& Report() const { return Grid(); }

  int DoToolbarCommand(int button) override;
  int ShowContextMenu(int x, int y) override;
  int SaveAs() override;
  int Export() override;
  void Copy() override;
  void UpdateDocumentMenus() override;
  int GetWindowKind(ToolbarButton** buttons, const char** name) override;
};
