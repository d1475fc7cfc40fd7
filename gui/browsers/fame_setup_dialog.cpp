/*
 * Lays out and runs the modal dialog that picks a FAME database. The fields are filled from the
 * caller's source, a working choice follows the radio buttons and decides which controls are
 * enabled, and the source is written only when the results are applied, so a cancelled dialog
 * leaves it as it was.
 */
#include "gui/browsers/fame_setup_dialog.h"

#include "dataio/format_registry.h"
#include "gui/framework/dialog.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/file_types.h"

platform::DialogTemplate FameSetupTemplate() {
  using K = platform::ControlKind;
  using platform::DialogControlId;
  platform::DialogTemplate t;
  t.title = "Fame Browser Source";
  t.rect = {0, 0, 330, 68};
  // The ids run from 1 to 9 in this order, and the last one is also the count handed to EDialog,
  // so a control added here needs kFameSetupControls to follow.
  t.controls = {
      {K::kPushButton, DialogControlId(kFameSetupOk), "OK", platform::kStyleDefault, {216, 48, 50, 14}},
      {K::kPushButton, DialogControlId(kFameSetupCancel), "Cancel", platform::kStyleNone, {272, 48, 50, 14}},
      {K::kRadioButton, DialogControlId(kFameSetupLocal), "Local File", platform::kStyleAuto, {8, 9, 60, 10}},
      {K::kRadioButton, DialogControlId(kFameSetupServer), "Server File", platform::kStyleAuto, {8, 27, 60, 10}},
      {K::kPushButton, DialogControlId(kFameSetupBrowse), "Browse", platform::kStyleNone, {72, 8, 42, 12}},
      {K::kStaticText, DialogControlId(kFameSetupLocalFile), "", platform::kStyleNone, {120, 10, 202, 10}},
      {K::kEdit, DialogControlId(kFameSetupServerFile), "", platform::kStyleNone, {72, 26, 110, 12}},
      {K::kStaticText, DialogControlId(kFameSetupOn), "on", platform::kStyleNone, {188, 28, 12, 10}},
      {K::kEdit, DialogControlId(kFameSetupConnection), "", platform::kStyleNone, {202, 26, 120, 12}},
  };
  return t;
}

namespace {

// Counts bytes: a text of 300 keeps its first 255, a shorter one comes back whole.
std::string Cut(std::string text) {
  if (text.size() > kFameSourceTextLength) text.resize(kFameSourceTextLength);
  return text;
}

}  // namespace

class FameSetupDialogClass : public EDialog {
 public:
  FameSetupDialogClass(WindowHost& host, FameBrowserSource& source)
      : EDialog(host, FameSetupTemplate(), kFameSetupControls), source_(source), choice_(source.choice) {}

  void InitDialog() override {
    SetRadioGroup(kFameSetupLocal, 2, choice_ == kFameServerChoice ? 1 : 0);
    SetFieldText(kFameSetupLocalFile, source_.localFile.c_str());
    SetFieldText(kFameSetupServerFile, source_.serverFile.c_str());
    SetFieldText(kFameSetupConnection, source_.connection.c_str());
    EnableForChoice();
  }

  int OnControl(int control, int message, int code) override {
    if (control == kFameSetupLocal || control == kFameSetupServer) {
      choice_ = control == kFameSetupServer ? kFameServerChoice : kFameLocalChoice;
      // The choice doubles as the button's position in the group, which holds only while local is
      // 0 and server is 1.
      SetRadioGroup(kFameSetupLocal, 2, choice_);
    } else if (control == kFameSetupBrowse) {
      std::string path = GetFieldString(kFameSetupLocalFile);
      // A result of 0 means a path was chosen; with any other the field keeps its text.
      if (ChooseFileName(path, "FAME Database", LookupFileTypeForFormat(kFormatFAME), kFormatFAME, 0) == 0)
        SetFieldText(kFameSetupLocalFile, path.c_str());
    }
    EnableForChoice();
    return 1;
  }

  void ApplyResults() override {
    source_.choice = choice_;
    // Only the chosen side is stored: text typed for the server is dropped when Local File is
    // selected at the end.
    if (choice_ == kFameLocalChoice) {
      source_.localFile = Cut(GetFieldString(kFameSetupLocalFile));
    } else {
      source_.connection = Cut(GetFieldString(kFameSetupConnection));
      source_.serverFile = Cut(GetFieldString(kFameSetupServerFile));
    }
  }

 private:
  // The local file's controls for the local choice, the server's for the
  // server choice.
  void EnableForChoice() {
    const bool local = choice_ == kFameLocalChoice;
    EnableControl(kFameSetupBrowse, local);
    EnableControl(kFameSetupLocalFile, local);
    EnableControl(kFameSetupServerFile, !local);
    EnableControl(kFameSetupConnection, !local);
  }

  // The caller's object, not a copy, so it must outlive the dialog.
  FameBrowserSource& source_;
  int choice_;
};

int RunFameSetupDialog(WindowHost& host, FameBrowserSource& source) {
  FameSetupDialogClass dialog(host, source);
  return dialog.RunModal();
}
