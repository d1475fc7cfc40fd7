/*
 * Lets the person edit a copy of a folder list and copies the result back when the dialog is
 * accepted. The strings sit in one vector and the rows hold indexes into it, so moving or removing
 * rows leaves the strings alone. The buttons work on the list object that dialog and caller share,
 * and after a change the dialog is told that the list's contents differ. EditSearchPathList joins
 * the steps: copy in, run, copy out in row order.
 */
#include "app/search_path_dialog.h"

#include "core/app/window_requests.h"
#include "gui/framework/file_dialogs.h"

namespace {

using platform::ControlKind;
using platform::kStyleNone;

// A list of several selected rows, scrolled by its own bar.
constexpr int kSearchPathListFlags = 1;

}  // namespace

SearchPathSelectList::SearchPathSelectList(const std::vector<std::string>& folders)
    : DialogSelectList(kSearchPathListFlags, &rows_), folders_(folders) {
  rows_.Resize(static_cast<int>(folders_.size()), 0);
  // Row i starts out pointing at folder i; from here on the order shown lives in the rows alone.
  for (std::size_t i = 0; i < folders_.size(); ++i) rows_.SetItem(static_cast<int>(i), static_cast<EList::Value>(i));
}

int SearchPathSelectList::GetItemText(int row, std::string& text, int* selected) {
  // A row outside the list gives 0 and leaves text and *selected untouched.
  if (row < 0 || row >= rows_.Count()) return 0;
  *selected = rows_.IsSelected(row);
  text = folders_[static_cast<std::size_t>(rows_.GetValue(row))];
  return 1;
}

void SearchPathSelectList::Append(const std::string& folder) {
  folders_.push_back(folder);
  const int row = rows_.Count();
  rows_.Resize(row + 1, 1);
  // The new string is the last one, whatever the row's number: with three folders and one row
  // removed, the new row is row 2 but its value is 3.
  rows_.SetItem(row, static_cast<EList::Value>(folders_.size() - 1));
}

std::string& SearchPathSelectList::FolderAt(int row) {
  // The row is not checked, so the caller passes an existing one. The reference lasts only until
  // the next Append, which may move the strings.
  return folders_[static_cast<std::size_t>(rows_.GetValue(row))];
}

void SearchPathSelectList::CopyToList(std::vector<std::string>& list) const {
  list.clear();
  // Walking the rows, not the strings, gives the new order and skips removed folders: rows 2, 0
  // over A, B, C give C, A.
  for (int row = 0; row < rows_.Count(); ++row) list.push_back(folders_[static_cast<std::size_t>(rows_.GetValue(row))]);
}

SearchPathClass::SearchPathClass(WindowHost& host, SearchPathSelectList& list)
    : EDialog(host, Template(), kControls), list_(list) {}

// Static, because the constructor needs the result before the base class exists. The nine controls
// stand in the order of their dialog numbers, and kControls is that count.
platform::DialogTemplate SearchPathClass::Template() {
  platform::DialogTemplate t;
  t.title = "Procedure Search Directories";
  t.rect = {0, 0, 280, 130};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {220, 10, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {220, 28, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kListLabel), "Directories", kStyleNone, {10, 6, 100, 8}},
      {ControlKind::kDialogList, platform::DialogControlId(kList), "", platform::kStyleVScroll | platform::kStyleHScroll,
       {10, 16, 200, 104}},
      {ControlKind::kPushButton, platform::DialogControlId(kAdd), "Add", kStyleNone, {220, 52, 50, 12}},
      {ControlKind::kPushButton, platform::DialogControlId(kRemove), "Remove", kStyleNone, {220, 66, 50, 12}},
      {ControlKind::kPushButton, platform::DialogControlId(kEdit), "Edit", kStyleNone, {220, 80, 50, 12}},
      {ControlKind::kPushButton, platform::DialogControlId(kMoveUp), "Move Up", kStyleNone, {220, 94, 50, 12}},
      {ControlKind::kPushButton, platform::DialogControlId(kMoveDown), "Move Down", kStyleNone, {220, 108, 50, 12}},
  };
  return t;
}

void SearchPathClass::InitDialog() {
  AttachSelectList(kList, &list_);
  list_.ResetView();
}

int SearchPathClass::OnControl(int control, int message, int code) {
  if (message != kControlCommand) return 1;
  EList& rows = *list_.List();
  switch (control) {
    case kAdd:
      AddPath();
      break;
    case kRemove:
      RemovePaths();
      break;
    case kEdit:
      EditPath();
      break;
    case kMoveUp:
      if (rows.MoveSelectedUp()) ListContentsChanged(kList);
      break;
    case kMoveDown:
      if (rows.MoveSelectedDown()) ListContentsChanged(kList);
      break;
    default:
      break;
  }
  // The dialog stays open after each button here; changes reach the caller's folders only through
  // OK.
  return 1;
}

void SearchPathClass::AddPath() {
  std::string folder;
  if (!BrowseForFolder(folder)) return;
  list_.Append(folder);
  ListContentsChanged(kList);
}

void SearchPathClass::RemovePaths() {
  EList& rows = *list_.List();
  if (rows.SelectedCount() == 0) {
    Requests().Alert("Select path to drop");
    FocusControl(kList);
    return;
  }
  // Only rows go. The strings stay in the vector, so the indexes held by the remaining rows are
  // still right.
  rows.RemoveSelected();
  ListContentsChanged(kList);
}

void SearchPathClass::EditPath() {
  EList& rows = *list_.List();
  const int row = rows.SelectedCount() ? rows.FirstSelected() : -1;
  if (row < 0) {
    Requests().Alert("Select path to edit");
    FocusControl(kList);
    return;
  }
  // Browsing works on a copy, so giving up the folder choice leaves the entry as it was.
  std::string folder = list_.FolderAt(row);
  if (!BrowseForFolder(folder)) return;
  list_.FolderAt(row) = folder;
  ListContentsChanged(kList);
}

int EditSearchPathList(WindowHost& host, std::vector<std::string>& folders) {
  // Declared before the dialog, which keeps a reference to it, so the list is destroyed after the
  // dialog.
  SearchPathSelectList list(folders);
  SearchPathClass dialog(host, list);
  if (!dialog.RunModal()) return 0;
  list.CopyToList(folders);
  return 1;
}
