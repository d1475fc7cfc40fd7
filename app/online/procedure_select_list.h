#pragma once
// The procedures the update service offers, as the list of the
// "Procedure Updates" dialog shows them ("Name\tDescription", several
// selectable), and the download of the selected ones into a folder.
#include <string>
#include <vector>

#include "gui/framework/dialog_controls/dialog_select_list.h"

class WindowHost;

namespace PROCUPDATER {

struct ProcedureRow {
  std::string shortName;  // the file name it is stored under
  std::string longName;   // where it comes from: host and path
  std::string description;
  std::string categories;
};

class ProcedureSelectList : public DialogSelectList {
 public:
  // Downloads use the scheme of the service's address ("http" or
  // "https").
  explicit ProcedureSelectList(std::string scheme);

  // A null text is stored empty; texts are cut to 255 characters.
  void AddRow(const char* shortName, const char* longName, const char* description, const char* categories);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const ProcedureRow& Row(int i) const { return rows_.at(static_cast<std::size_t>(i)); }

  int GetTitleHeight() override { return LineHeight(); }
  void GetTitleText(std::string& text) override { text = "Name\tDescription"; }
  int FormatItem(EList::Value value, std::string& text) override;

  // Fetches each selected row, in list order, into the folder under its
  // short name under the "Updating Procedures" progress box. A file is
  // replaced only once its whole page is written; a row whose page cannot
  // be fetched or written leaves the file as it was and is reported with
  // its name.
  void DownloadSelected(WindowHost& host, const std::string& folder);

 private:
  EList items_;
  std::vector<ProcedureRow> rows_;
  std::string scheme_;
};

// Whether a short name is stored: a plain file name, nothing that would
// leave the chosen folder ("", ".", "..", slashes, backslashes, control
// characters).
bool IsPlainFileName(const std::string& name);

}  // namespace PROCUPDATER
