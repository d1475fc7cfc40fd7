#pragma once
// The pickers of the wizards' list fields: "Select Variables" over a
// variable list, "Select Regressors" over a regressor list, and "Set
// Lags", which asks for a lag list.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/dialog.h"
#include "wizards/framework/regress_items.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"

// The help of both pickers.
inline constexpr const char* kPickerHelpTopic = "dialogselectvariables";
inline constexpr int kPickerHelpContext = 2710;

// The chosen variables shown by display name.
class DepvarSelectList : public DialogSelectList {
 public:
  explicit DepvarSelectList(DepvarList* list) : DialogSelectList(kWizardListStyle, list) {}
  int FormatItem(EList::Value value, std::string& text) override;
};

// Regressor items shown as their texts.
class RegressItemSelect : public DialogSelectList {
 public:
  explicit RegressItemSelect(RegressItemList* list) : DialogSelectList(kWizardListStyle, list), items_(list) {}
  int FormatItem(EList::Value value, std::string& text) override;

 private:
  RegressItemList* items_;
};

class DepvarDialogClass : public EDialog {
 public:
  // Control numbers.
  DepvarDialogClass(WindowHost& host, DepvarList& list);
  ~DepvarDialogClass() override;
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  DepvarList& chosen_;
  std::unique_ptr<DepvarSelectList> chosenList_;
  std::unique_ptr<SeriesSelectList> available_;
};

class RegressorsDialogClass : public WizardDialogClass {
 public:
  RegressorsDialogClass(WindowHost& host, RegressItemList& list);
  ~RegressorsDialogClass() override;
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  RegressItemList& regressors_;
  std::unique_ptr<SeriesList> series_;
  std::unique_ptr<SeriesSelectList> available_;
  std::unique_ptr<RegressItemSelect> chosenList_;
  std::vector<std::int32_t> lags_;
};

class PickLagsDialogClass : public EDialog {
 public:
  PickLagsDialogClass(WindowHost& host, const std::string& caption, std::vector<std::int32_t>& lags);
  void InitDialog() override;
  int Validate() override;

 private:
  std::string caption_;
  std::vector<std::int32_t>& lags_;
};

// "Set Lags" for the caption; 1 on OK with the lags filled.
int RunPickLagsDialog(WindowHost& host, const std::string& caption, std::vector<std::int32_t>& lags);
// Field n of the dialog as a lag list; else the caret at the fault, 0.
int ReadLagListField(EDialog& dialog, int n, std::vector<std::int32_t>& lags);
