/*
 * Supplies the restriction dialogs with a list of the last regression's coefficient labels and an
 * editable grid of numbers. The grid takes its shape from the coefficient count when it is built,
 * while labels are read from the regression image each time a title or item is asked for. Typed
 * text goes through CellValue twice, first to accept or refuse it and then to store it in values_,
 * so both steps read it alike.
 */
#include "wizards/regression_tests/restriction_tables.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/app/window_requests.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/output/last_regression.h"
#include "gui/framework/dialog_field_rules.h"
#include "wizards/framework/series_lists.h"

int LastRegressionCoefficientCount() {
  // With no regression, or a negative count, the result is 0: the list is then empty and the table
  // has no cells.
  return LastRegressionExists() ? std::max(0, LastRegressionImage().regressorCount) : 0;
}

std::string LastRegressionLabel(int j) {
  const RegWork& w = LastRegressionImage();
  if (!w.labels) return {};
  const char* label = LabelAt(w, j);
  // The copy ends at the terminator or after kLabelBytes - 1 characters, so an unterminated label
  // is not read past that length.
  return std::string(label, strnlen(label, kLabelBytes - 1));
}

LastRegressList::LastRegressList() : EList(LastRegressionCoefficientCount()) {}

LastRegressSelectList::LastRegressSelectList(LastRegressList* list) : DialogSelectList(kWizardListStyle, list) {}

int LastRegressSelectList::FormatItem(EList::Value value, std::string& text) {
  text = LastRegressionLabel(static_cast<int>(value));
  return 1;
}

LastRegressRestrict::LastRegressRestrict(int general)
    : general_(general), coefficients_(LastRegressionCoefficientCount()) {
  // With 3 coefficients the general table has 3 rows and 4 columns, the last for the value after
  // the equals sign; the test-value table is 1 by 3. Cells lie row by row, so general row 1,
  // column 2 is at 1 * 4 + 2 = 6.
  rows_ = general_ ? coefficients_ : 1;
  columns_ = general_ ? coefficients_ + 1 : coefficients_;
  values_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), general_ ? 0.0 : NAValue);
  // The editor sits over the cell it edits: a box in an edit line would be
  // placed before the table inside the dialog has its sizes.
  SetInPlace(1);
  editor_ = std::make_unique<CellEditBox>(*this, false);
}

LastRegressRestrict::~LastRegressRestrict() = default;

bool LastRegressRestrict::CellValue(const std::string& text, double* value) const {
  // A digit rules out the missing reading: "NA" and "." are missing, while "0.5" goes on to the
  // number parser.
  const bool digit = std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  const bool missingMark = std::any_of(text.begin(), text.end(), [](char c) { return c == '.' || c == 'N' || c == 'n'; });
  if (!digit && missingMark) {
    *value = NAValue;
    return true;
  }
  switch (ParseBoundedNumber(text.c_str(), value, false, kNoNumberBound, kNoNumberBound)) {
    case kNumberRead: return true;
    case kNumberEmpty:
      // An empty weight is no weight; an empty test value is no test.
      *value = general_ ? 0.0 : NAValue;
      return true;
    default: return false;
  }
}

int LastRegressRestrict::AcceptEditText(const std::string& text) {
  double value = 0;
  if (CellValue(text, &value)) return 1;
  Requests().Alert("Bad number");
  return 0;
}

void LastRegressRestrict::StoreEditText(const std::string& text) {
  double value = 0;
  // AcceptEditText keeps only its verdict, so the text is parsed again; one that fails leaves the
  // cell as it was.
  if (!CellValue(text, &value)) return;
  const int row = EditedRow(), column = EditedColumn();
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return;
  values_[static_cast<std::size_t>(row * columns_ + column)] = value;
  RedrawCell(row, column);
}

void LastRegressRestrict::OnUserMessage() {
  DialogTable::OnUserMessage();
  if (!EditOpen() && rows_ > 0 && columns_ > 0) BeginEditCell(CurrentRow(), CurrentColumn(), 0);
}

int LastRegressRestrict::GetTableSize(int* rows, int* columns) {
  *rows = rows_;
  *columns = columns_;
  return 1;
}

int LastRegressRestrict::GetCellText(int row, int column, std::string& text, CellInfo* info) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return BlankCellText(text, info);
  char buffer[64];
  FormatToBuffer(buffer, sizeof buffer, "%15lf", Value(row, column));
  text = buffer;
  info->selected = 0;
  info->alignment = 1;
  info->spanEnd = CellInfo::kOwnColumn;
  return kCellText;
}

int LastRegressRestrict::GetColumnTitle(int column, std::string& text, int* alignment) {
  text = column < coefficients_ ? LastRegressionLabel(column) : "=";
  *alignment = 2;
  return 1;
}

int LastRegressRestrict::GetColumnWidth(int column) { return RepeatedCharWidth(15, '0'); }

int LastRegressRestrict::GetRowTitle(int row, std::string& text, int* alignment) {
  char buffer[32];
  if (general_) FormatToBuffer(buffer, sizeof buffer, "Restr %d", row + 1);
  else FormatToBuffer(buffer, sizeof buffer, "Test Value");
  text = buffer;
  *alignment = 0;
  return 1;
}

int LastRegressRestrict::GetRowTitleWidth(int row) { return RepeatedCharWidth(16, 'O'); }
