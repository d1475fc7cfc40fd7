/*
 * Shows three texts in read-only fields with OK as the one button. The constructor copies the
 * texts, and InitDialog writes them into the fields and hides the path's line when there is no
 * path. Nothing is handed back but the result of the modal run.
 */
#include "gui/window_dialogs/properties_dialog.h"

namespace {

using platform::ControlKind;
using platform::kStyleNone;
using platform::kStyleReadOnly;

// A label the dialog never addresses.
constexpr int kUnnumberedLabel = -1;

}  // namespace

// A null text becomes an empty one, since a std::string can't be built from null. Whether a path
// was given is kept apart in hasPath_, so an empty path that isn't null still shows its line.
PropertiesDialogClass::PropertiesDialogClass(WindowHost& host, const char* name, const char* description,
                                             const char* fullPath)
    : EDialog(host, Template(), kControls),
      name_(name ? name : ""),
      description_(description ? description : ""),
      path_(fullPath ? fullPath : ""),
      hasPath_(fullPath != nullptr) {}

platform::DialogTemplate PropertiesDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "File/Window Properties";
  t.rect = {0, 0, 260, 84};
  // The path's label has a number because InitDialog may hide it; the name's label is never
  // addressed and goes without.
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {105, 64, 50, 14}},
      {ControlKind::kStaticText, kUnnumberedLabel, "Name", kStyleNone, {8, 10, 50, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kName), "", kStyleReadOnly, {60, 8, 192, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kDescriptionLabel), "Description", kStyleNone, {8, 26, 50, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kDescription), "", kStyleReadOnly, {60, 24, 192, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kPathLabel), "Full Path", kStyleNone, {8, 42, 50, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kPath), "", kStyleReadOnly, {60, 40, 192, 12}},
  };
  return t;
}

void PropertiesDialogClass::InitDialog() {
  SetFieldText(kName, name_.c_str());
  SetFieldText(kDescription, description_.c_str());
  SetFieldText(kPath, path_.c_str());
  // Label and field are hidden together, or a caption would stand beside nothing.
  if (!hasPath_) {
    SetControlShown(kPathLabel, false);
    SetControlShown(kPath, false);
  }
}

int RunPropertiesDialog(WindowHost& host, const char* name, const char* description, const char* fullPath) {
  PropertiesDialogClass dialog(host, name, description, fullPath);
  return dialog.RunModal();
}
