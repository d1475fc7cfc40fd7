#pragma once
// The transfer-function (intervention) inputs of the Box-Jenkins wizard:
// each input's series with its numerator lags s, denominator lags r and
// delay b, the list of those not removed, the list control that shows them,
// and the "Transfer/Intervention Item" dialog that describes one.
#include <cstdint>
#include <string>
#include <vector>

#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/elist.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"

class SERIES;

struct TransferItem {
  SERIES* series = nullptr;
  std::int32_t r = 0;  // denominator lags
  std::int32_t s = 0;  // numerator lags
  std::int32_t b = 0;  // delay
  int deleted = 0;     // set by Remove; records are only appended
};

// One row per record not deleted, valued by its record number, in the
// order added.
class TransferItemList : public EList {
 public:
  explicit TransferItemList(std::vector<TransferItem>& records) : records_(records) {}
  void Rebuild();
  // Marks the records of the selected rows deleted and rebuilds.
  void RemoveSelected();
  // A row as the list shows it: series, s, r and b separated by tabs.
  std::string RowText(int row) const;

 private:
  std::vector<TransferItem>& records_;
};

// Four columns under the heading "Series\ts\tr\tb".
class TransferItemSelectList : public DialogSelectList {
 public:
  explicit TransferItemSelectList(TransferItemList* list);
  int GetTitleHeight() override { return LineHeight(); }
  void GetTitleText(std::string& text) override { text = "Series\ts\tr\tb"; }
  int FormatItem(EList::Value value, std::string& text) override;

 private:
  TransferItemList* items_;
};

class BJTransferDialogClass : public WizardDialogClass {
 public:
  BJTransferDialogClass(WindowHost& host, TransferItem& item);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;

 private:
  TransferItem& item_;
};

// "Transfer/Intervention Item" on the item; 1 on OK (the item filled), 0
// on Cancel (the item untouched).
int RunBJTransferDialog(WindowHost& host, TransferItem& item);
