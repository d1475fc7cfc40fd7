/*
 * Asks how an export is laid out and hands the answer back through the caller's CopyOptions. The
 * constructor takes the starting choice from a store that lives as long as the program, InitDialog
 * shows it, and OnControl keeps the two members in step with the radios and the check box.
 * ApplyResults is the one place that writes the options and the store.
 */
#include "gui/window_dialogs/export_dialog.h"


namespace {

constexpr int kDataExportHelpContext = 11710;

using platform::ControlKind;

// What the last accepted run chose; down the page with dates at first.
struct ExportChoice {
  int organization = kCopyColumns;
  int dateLabels = 1;
};

// A function static handed out by reference: what ApplyResults assigns here is what the next
// dialog's constructor reads.
ExportChoice& RememberedExportChoice() {
  static ExportChoice choice;
  return choice;
}

}  // namespace

// The options are kept by reference, so they have to outlive the dialog. The values they come in
// with are not shown; the remembered choice is.
ExportDialogClass::ExportDialogClass(WindowHost& host, CopyOptions& options)
    : EDialog(host, Template(), kControls),
      options_(options),
      organization_(RememberedExportChoice().organization),
      dateLabels_(RememberedExportChoice().dateLabels) {}

platform::DialogTemplate ExportDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "Export Organization";
  t.rect = {0, 0, 170, 104};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {30, 84, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", platform::kStyleNone, {90, 84, 50, 14}},
      {ControlKind::kGroupBox, platform::DialogControlId(kSeriesGroup), "Series", platform::kStyleNone, {8, 6, 154, 44}},
      {ControlKind::kStaticText, platform::DialogControlId(kWriteLabel), "Write each series:", platform::kStyleNone, {16, 18, 80, 8}},
      {ControlKind::kRadioButton, platform::DialogControlId(kDownPage), "Down Page?", platform::kStyleNone, {16, 32, 64, 10}},
      {ControlKind::kRadioButton, platform::DialogControlId(kAcrossPage), "Across Page?", platform::kStyleNone, {86, 32, 70, 10}},
      {ControlKind::kCheckBox, platform::DialogControlId(kDateLabels), "Label Observations with Dates?", platform::kStyleNone,
       {16, 60, 140, 10}},
  };
  return t;
}

void ExportDialogClass::InitDialog() {
  // The stored value picks the radio, so kCopyColumns and kCopyRows must run in the order of the
  // two radios, numbers 5 and 6.
  SetRadioGroup(kDownPage, 2, organization_);
  SetCheck(kDateLabels, dateLabels_);
}

int ExportDialogClass::OnControl(int control, int message, int code) {
  if (control == kDownPage || control == kAcrossPage) {
    organization_ = control == kDownPage ? kCopyColumns : kCopyRows;
    SetRadioGroup(kDownPage, 2, organization_);
  } else if (control == kDateLabels) {
    // Toggled first and read second, so the member takes the box's new state.
    ToggleCheck(kDateLabels);
    dateLabels_ = IsChecked(kDateLabels);
  }
  return 1;
}

void ExportDialogClass::ApplyResults() {
  options_.organization = organization_;
  options_.withDates = dateLabels_;
  RememberedExportChoice() = {organization_, dateLabels_};
}

int ExportDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kDataExportHelpContext;
  *topic = "dialogdataexport";
  return 1;
}

int RunExportDialog(WindowHost& host, CopyOptions& options) {
  ExportDialogClass dialog(host, options);
  return dialog.RunModal();
}
