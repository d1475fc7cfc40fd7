/*
 * Keeps the transfer inputs as records that are marked deleted rather than erased, and shows the
 * remaining ones in a list. Each row holds a record number, which stays valid because records
 * never move to another index. A separate dialog fills one item, and its caller adds that item to
 * the records and rebuilds the rows.
 */
#include "wizards/box_jenkins/transfer_items.h"

#include "core/text/format.h"
#include "language/values/series_value.h"
#include "wizards/box_jenkins/box_jenkins_templates.h"
#include "wizards/framework/series_lists.h"

namespace {
// s, r and b are short counts in the list's rows.
constexpr double kTransferCountLimit = 32767;
// Column widths in characters: the series name, then s, r and b.
constexpr int kTransferNameColumn = 8;
constexpr int kTransferNumberColumn = 3;
}  // namespace

// Counts the live records first to size the list, then stores their indexes. With records 0, 1 and
// 2 and record 1 deleted, the two rows hold 0 and 2.
void TransferItemList::Rebuild() {
  int rows = 0;
  for (const TransferItem& item : records_) rows += item.deleted ? 0 : 1;
  Resize(rows, 0);
  int row = 0;
  for (std::size_t k = 0; k < records_.size(); ++k)
    if (!records_[k].deleted) SetItem(row++, static_cast<EList::Value>(k));
}

// Marks every selected record before rebuilding, because Rebuild reassigns the rows that this loop
// reads.
void TransferItemList::RemoveSelected() {
  for (int i = 0; i < Count(); ++i)
    if (IsSelected(i)) records_[static_cast<std::size_t>(GetValue(i))].deleted = 1;
  Rebuild();
}

// The order is s, r, b, unlike the struct's, and the wizard writes its supplementary lines from
// this same text. A missing series gives an empty name.
std::string TransferItemList::RowText(int row) const {
  const TransferItem& item = records_[static_cast<std::size_t>(GetValue(row))];
  char text[256];
  FormatToBuffer(text, sizeof text, "%s\t%d\t%d\t%d", item.series ? item.series->DisplayName() : "", item.s, item.r,
                 item.b);
  return text;
}

TransferItemSelectList::TransferItemSelectList(TransferItemList* list)
    : DialogSelectList(kWizardListStyle, list), items_(list) {
  AddTabStop(kTransferNameColumn, 0, '0');
  for (int k = 0; k < 3; ++k) AddTabStop(kTransferNumberColumn, 0, '0');
}

// The value is a record number, so its row is looked up first; a value no longer in the list gives
// empty text.
int TransferItemSelectList::FormatItem(EList::Value value, std::string& text) {
  const int row = items_->Find(value);
  text = row >= 0 ? items_->RowText(row) : "";
  return 1;
}

BJTransferDialogClass::BJTransferDialogClass(WindowHost& host, TransferItem& item)
    : WizardDialogClass(host, BJTransferDialogTemplate(), kBJTransferControls), item_(item) {}

void BJTransferDialogClass::InitDialog() {
  FillComboFromEnumerator(kBJTransferSeries, SeriesNameEnumerator, nullptr);
  SetFieldText(kBJTransferDenominator, "0");
  SetFieldText(kBJTransferNumerator, "0");
  SetFieldText(kBJTransferDelay, "0");
  FocusControl(kBJTransferSeries);
}

// Each spin is numbered one above its field, so the delay spin 13 steps field 12.
int BJTransferDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kBJTransferNumeratorSpin || control == kBJTransferDenominatorSpin || control == kBJTransferDelaySpin))
    StepIntegerField(control - 1, code, 0, kNoIntegerBound, 0);
  return 1;
}

int BJTransferDialogClass::Validate() {
  if (!RequireSelection(kBJTransferSeries)) return 0;
  double value = 0;
  for (const int n : {kBJTransferDenominator, kBJTransferNumerator, kBJTransferDelay})
    if (GetRealField(n, &value, kTransferCountLimit, false, 0) < 0) return 0;
  return 1;
}

void BJTransferDialogClass::ApplyResults() {
  // Blank reads 0; Validate has refused anything else but a count.
  auto count = [this](int n) {
    double value = 0;
    return GetRealField(n, &value, kTransferCountLimit, false, 0) == 0 ? static_cast<std::int32_t>(value) : 0;
  };
  item_.r = count(kBJTransferDenominator);
  item_.s = count(kBJTransferNumerator);
  item_.b = count(kBJTransferDelay);
  item_.series = SelectedSeries(kBJTransferSeries);
}

int RunBJTransferDialog(WindowHost& host, TransferItem& item) {
  // The dialog holds a reference to this copy, which is why a cancel cannot change the caller's
  // item.
  TransferItem filled = item;
  BJTransferDialogClass dialog(host, filled);
  if (!dialog.RunModal()) return 0;
  item = filled;
  return 1;
}
