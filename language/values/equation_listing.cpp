// The listing of an equation: its dependent variable, then one row per
// term with the term's label and coefficient.
#include <cstdio>
#include <string>

#include "core/io/unit_table.h"
#include "core/memory/ememory.h"
#include "core/text/format.h"
#include "core/memory/ememory.h"
#include "core/text/format.h"
#include "core/report/spread_report.h"
#include "language/values/equation_value.h"

// Builds a three-column report (term number, label, coefficient) at the current temporary level,
// prints it to the output unit and deletes it. An undefined equation, with term count -1, gets the
// headings and no term rows.
void EQUATION::PrintListing() const {
  UNIT* output = UnitTable::FindUnit("Output", UnitTable::kMustExist);
  SPREADREPORT* report = CreateReport(MemCurrentTempLevel(), 1);
  char text[64];
  if (dependent) {
    // The first cell spans the table rather than widening its column.
    report->AddTextF(0, 0, 2, kCellSpans | kCellLeft, "Dependent Variable %s", dependent->DisplayName());
    report->SetTitle((std::string("Equation: ") + dependent->DisplayName()).c_str());
  } else {
    report->AddText(0, 0, kCellSpans | kCellLeft, "No dependent variable", 2);
    report->SetTitle("Equation Listing");
  }
  report->AddText(1, 1, kCellLeft, "Variable", kReportNoSpan);
  report->AddText(1, 2, kCellRight, "Coeff", kReportNoSpan);
  // Asked for only when there are terms; a linked VECTOR that has changed its storage raises an
  // error here, before a row is filled.
  const double* c = termCount > 0 ? Coefficients() : nullptr;
  for (std::int32_t i = 0; i < termCount; ++i) {
    // Rows 0 and 1 hold the dependent variable and the column headings, so the first term goes to
    // row 2.
    const std::int32_t row = i + 2;
    report->AddTextF(row, 0, kReportNoSpan, kCellLeft, "%ld.", static_cast<long>(i + 1));
    TermLabel(terms[i], text, sizeof text);
    report->AddText(row, 1, kCellLeft, text, kReportNoSpan);
    report->AddNumber(row, 2, kCellRight, c ? c[i] : 0.0);
  }
  // The coefficients of 3 terms stand in rows 2 to 4, hence the last row termCount + 1.
  if (termCount > 0) report->FormatBlock(2, termCount + 1, 2, 2, 12);
  report->SetMinimumWidth(0, 0, 4);
  report->SetMinimumWidth(1, 1, 16);
  report->FitColumns(0, 2);
  report->PrintToUnit(output);
  PrintToUnit(output, "\n");
  delete report;
}
