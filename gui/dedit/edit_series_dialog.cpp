/*
 * Asks for one series name in a modal dialog. Picks from the list are copied into the name field,
 * and Validate reads that field alone, so typed and picked names pass the same check.
 */
#include "gui/dedit/edit_series_dialog.h"

// series_ is declared before list_, so the model is constructed by the time list_ receives its
// address.
EditSeriesClass::EditSeriesClass(WindowHost& host, Dedit& dedit)
    : EDialog(host, Template(), kControls), series_(dedit), list_(&series_) {}

platform::DialogTemplate EditSeriesClass::Template() {
  using platform::ControlKind;
  using platform::kStyleNone;
  platform::DialogTemplate t;
  t.title = "Edit Series";
  t.rect = {0, 0, 180, 150};
  t.controls = {
      {ControlKind::kPushButton, kOk, "OK", platform::kStyleDefault, {124, 8, 50, 14}},
      {ControlKind::kPushButton, kCancel, "Cancel", kStyleNone, {124, 26, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kLabel), "Series To Edit", kStyleNone, {8, 8, 100, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kName), "", kStyleNone, {8, 18, 100, 12}},
      {ControlKind::kDialogList, platform::DialogControlId(kList), "", platform::kStyleVScroll, {8, 36, 100, 106}},
  };
  return t;
}

void EditSeriesClass::InitDialog() {
  series_.Fill();
  AttachSelectList(kList, &list_);
  list_.ResetView();
  ClearFieldText(kName);
  SelectFieldText(kName, 0, 32767);
  FocusControl(kName);
}

// Returns 0 only for a pick meant as the choice whose name also validates; everything else returns
// 1.
int EditSeriesClass::OnControl(int control, int message, int code) {
  if (control != kList || message != kControlCommand) return 1;
  const EList::Value picked = FirstSelectedListItem(kList);
  if (!picked) return 1;
  SetFieldText(kName, reinterpret_cast<const char*>(picked));
  FocusControl(kList);
  // A double click takes the pick as the answer, as OK would.
  if (list_.Chosen() && Validate()) return 0;
  return 1;
}

// A refused name leaves name_ unchanged. The buffer holds 16 characters and the terminator.
int EditSeriesClass::Validate() {
  char name[17];
  if (GetNameField(kName, name, true) != 0) return 0;
  name_ = name;
  return 1;
}

bool AskSeriesToEdit(WindowHost& host, Dedit& dedit, std::string& name) {
  EditSeriesClass dialog(host, dedit);
  if (!dialog.RunModal()) return false;
  name = dialog.Name();
  return true;
}
