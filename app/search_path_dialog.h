#pragma once
// "Procedure Search Directories": the procedure folders in a list that
// folders are added to, removed from, edited in and moved up and down in;
// OK writes them back in the order shown.
#include <string>
#include <vector>

#include "gui/framework/dialog.h"
#include "gui/framework/dialog_controls/dialog_select_list.h"

// The folders as rows: each row's value is a folder's index in the list
// it was made over, so moving rows reorders the indexes only.
class SearchPathSelectList : public DialogSelectList {
 public:
  explicit SearchPathSelectList(const std::vector<std::string>& folders);

  // The row's folder.
  int GetItemText(int row, std::string& text, int* selected) override;
  // A new unselected row at the end.
  void Append(const std::string& folder);
  // The folder of the row's entry, changed in place.
  std::string& FolderAt(int row);
  // The folders in the order shown.
  void CopyToList(std::vector<std::string>& list) const;

 private:
  EList rows_;
  std::vector<std::string> folders_;
};

class SearchPathClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kListLabel = 3,
    kList = 4,
    kAdd = 5,
    kRemove = 6,
    kEdit = 7,
    kMoveUp = 8,
    kMoveDown = 9,
    kControls = kMoveDown
  };

  SearchPathClass(WindowHost& host, SearchPathSelectList& list);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;

 private:
  void AddPath();
  void RemovePaths();
  void EditPath();

  SearchPathSelectList& list_;
};

// Runs the dialog over the folders: 1 with them in their new order on OK,
// 0 cancelled (the folders as they were).
int EditSearchPathList(WindowHost& host, std::vector<std::string>& folders);
