/*
 * Lets the user choose the folder for the OECD download and hands it back through a string held by
 * reference. InitDialog copies that string into the edit field, Browse may replace the field's
 * text, and ApplyResults alone writes the field back. Validate guards that last step: it returns
 * 0, with an alert, for a folder the download could not use.
 */
#include "gui/browsers/oecd_dialog.h"

#include "core/app/window_requests.h"
#include "dataio/sources/oecd/oecd_download.h"
#include "gui/framework/file_dialogs.h"

namespace {

constexpr int kOecdDownloadHelpContext = 13080;

using platform::ControlKind;

constexpr int kOECDWholeText = 32767;  // a selection end past any field's text

}  // namespace

platform::DialogTemplate OECDDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "OECD MEI Download";
  t.rect = {0, 0, 250, 86};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {136, 66, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", platform::kStyleNone, {193, 66, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kOECDFolderLabel), "To Directory", platform::kStyleNone, {7, 10, 50, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kOECDFolderEdit), "", platform::kStyleNone, {60, 8, 132, 12}},
      {ControlKind::kPushButton, platform::DialogControlId(kOECDBrowse), "Browse", platform::kStyleNone, {197, 7, 46, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kOECDNote),
       "Note that this can take 20-40 minutes depending upon your Internet connection", platform::kStyleNone,
       {7, 30, 236, 20}},
  };
  return t;
}

OECDDialogClass::OECDDialogClass(WindowHost& host, std::string& folder)
    : EDialog(host, OECDDialogTemplate(), kOECDDialogControls), folder_(folder) {}

void OECDDialogClass::InitDialog() {
  SetFieldText(kOECDFolderEdit, folder_.c_str());
  FocusControl(kOECDFolderEdit);
}

// The picker starts from the text now in the field, not from the folder the dialog opened with.
// When BrowseForFolder returns false, the field stays as typed.
int OECDDialogClass::OnControl(int control, int message, int code) {
  if (control == kOECDBrowse) {
    std::string folder = GetFieldString(kOECDFolderEdit);
    if (BrowseForFolder(folder)) SetFieldText(kOECDFolderEdit, folder.c_str());
  }
  return 1;
}

int OECDDialogClass::Validate() {
  // A longer folder would be cut to another one: it is refused.
  const std::string folder = GetFieldString(kOECDFolderEdit);
  // A folder of 255 characters passes the length test and one of 256 fails it.
  if (folder.size() <= static_cast<std::size_t>(kOECDFolderLimit) && OECDFolderIsValid(folder)) return 1;
  // The refused text stays in the field, selected, so that typing replaces it.
  SelectFieldText(kOECDFolderEdit, 0, kOECDWholeText);
  FocusControl(kOECDFolderEdit);
  Requests().Alert("Please provide a valid directory/folder");
  return 0;
}

// Copies the field without any check of its own, so it counts on Validate having passed.
void OECDDialogClass::ApplyResults() { folder_ = GetFieldString(kOECDFolderEdit); }

int OECDDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kOecdDownloadHelpContext;
  *topic = "oecddownload";
  return 1;
}
