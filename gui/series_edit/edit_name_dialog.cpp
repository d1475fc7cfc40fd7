/*
 * Edits a name and two comment lines in a record owned by the caller. InitDialog copies the record
 * into the fields, and Validate both checks the name and writes the record, so nothing is left to
 * apply afterwards. Until the name is accepted the record stays untouched.
 */
#include "gui/series_edit/edit_name_dialog.h"

#include <cstring>

namespace {

using platform::ControlKind;
using platform::DialogControlId;
using platform::kStyleNone;

}  // namespace

EditNameDialogClass::EditNameDialogClass(WindowHost& host, NameAndComments* record)
    : EDialog(host, Template(), kControls), record_(record) {}

platform::DialogTemplate EditNameDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "Rename";
  t.rect = {0, 0, 260, 102};
  t.controls = {
      {ControlKind::kPushButton, DialogControlId(kOk), "OK", platform::kStyleDefault, {74, 82, 50, 14}},
      {ControlKind::kPushButton, DialogControlId(kCancel), "Cancel", kStyleNone, {136, 82, 50, 14}},
      {ControlKind::kStaticText, DialogControlId(kNameLabel), "Name", kStyleNone, {8, 10, 60, 8}},
      {ControlKind::kEdit, DialogControlId(kName), "", kStyleNone, {72, 8, 90, 12}},
      {ControlKind::kStaticText, DialogControlId(kComment1Label), "Comment Line 1", kStyleNone, {8, 30, 60, 8}},
      {ControlKind::kEdit, DialogControlId(kComment1), "", kStyleNone, {72, 28, 180, 12}},
      {ControlKind::kStaticText, DialogControlId(kComment2Label), "Comment Line 2", kStyleNone, {8, 50, 60, 8}},
      {ControlKind::kEdit, DialogControlId(kComment2), "", kStyleNone, {72, 48, 180, 12}},
  };
  return t;
}

void EditNameDialogClass::InitDialog() {
  const NameAndComments* r = record_;
  SetFieldText(kName, r ? r->name : "");
  SetFieldText(kComment1, r && r->commentCount >= 1 ? r->comment1 : "");
  SetFieldText(kComment2, r && r->commentCount == 2 ? r->comment2 : "");
  FocusControl(kName);
  // The end lies far beyond a 16-character name, so the whole name is selected and typing replaces
  // it.
  SelectFieldText(kName, 0, 32767);
}

int EditNameDialogClass::Validate() {
  // Has the size of the record's field, so the copy below can take the whole array, terminator
  // included.
  char name[sizeof NameAndComments::name];
  // A refused name is selected and keeps the focus.
  if (GetNameField(kName, name, true) != 0) return 0;
  // Without a record a valid name still closes the dialog with success.
  if (!record_) return 1;
  std::memcpy(record_->name, name, sizeof name);
  GetFieldText(kComment1, record_->comment1, NameAndComments::kCommentLength);
  GetFieldText(kComment2, record_->comment2, NameAndComments::kCommentLength);
  // The second line is tested first: if only it is filled the count is 2, and the empty first line
  // keeps its place.
  record_->commentCount = record_->comment2[0] ? 2 : record_->comment1[0] ? 1 : 0;
  return 1;
}

int RunNameDialog(WindowHost& host, NameAndComments* record) {
  EditNameDialogClass dialog(host, record);
  return dialog.RunModal();
}
