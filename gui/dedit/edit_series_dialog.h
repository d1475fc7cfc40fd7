#pragma once
// "Edit Series": the name of a series of the file open for editing, typed
// or picked from the list of the file's series (a pick fills the name; a
// double click, or Enter in the list, takes it at once).
#include <string>

#include "gui/dedit/dedit_series_list.h"
#include "gui/framework/dialog.h"
#include "gui/framework/dialog_controls/dialog_select_list.h"

// The dialog's list: the file's names, one selected at a time; it tells
// the dialog whether the pick it reported was meant as the choice.
class EditSeriesSelector : public ChoosingTextSelector {
 public:
  explicit EditSeriesSelector(EList* list) : ChoosingTextSelector(kFlags, list) {}

 private:
  // Double clicks and Enter activate.
  static constexpr int kFlags = 2;
};

class EditSeriesClass : public EDialog {
 public:
  enum Control : int { kOk = 1, kCancel = 2, kLabel = 3, kName = 4, kList = 5 };
  static constexpr int kControls = kList;

  EditSeriesClass(WindowHost& host, Dedit& dedit);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  // The name field must hold a valid name.
  int Validate() override;

  // The accepted name, upper case.
  const std::string& Name() const { return name_; }

 private:
  DeditSeriesList series_;
  EditSeriesSelector list_;
  std::string name_;
};

// Runs the dialog over the file's series: true with the name on OK.
bool AskSeriesToEdit(WindowHost& host, Dedit& dedit, std::string& name);
