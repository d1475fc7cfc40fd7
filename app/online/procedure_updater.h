#pragma once
// Help/Update Procedures: the update service's index of procedure files,
// listed in the "Procedure Updates" dialog, whose Update button downloads
// the selected ones into one of the user's procedure folders.
#include <string>
#include <vector>

#include "app/online/procedure_select_list.h"
#include "gui/framework/dialog.h"
#include "gui/online/url_xml_document.h"

class TiXmlDocument;

namespace PROCUPDATER {

// Control numbers of "ProcUpdateDialog".
enum ProcUpdateControl : int {
  kUpdateButton = 1,
  kUpdateExit = 2,
  kUpdateListLabel = 3,
  kUpdateList = 4,
  kUpdateFolderLabel = 5,
  kUpdateFolders = 6,
  kUpdateControls = kUpdateFolders,
};

// The program's version the index is asked for, and the most of the
// index read.
inline constexpr int kUpdaterVersion = 920;
inline constexpr long kMostIndexBytes = 100000;

// An id no control has.
inline constexpr int kNoOkButton = -9999;

// The index, read from the service's page.
class TiXmlWebDocument : public TiXmlURLDocument {
 public:
  // At most kMostIndexBytes of the page; 1 when they parsed.
  int Load() { return LoadFromPage(kMostIndexBytes); }
};

platform::DialogTemplate ProcUpdateTemplate();

class ProcUpdaterClass : public EDialog {
 public:
  ProcUpdaterClass(WindowHost& host, ProcedureSelectList& list, std::vector<std::string> folders);
  // Update (id 1) is no OK: it downloads and keeps the dialog.
  int OkId() override { return kNoOkButton; }
  void InitDialog() override;
  // Update downloads the selection into the chosen folder; the dialog
  // stays open until Exit.
  int OnControl(int control, int message, int code) override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  ProcedureSelectList& list_;
  std::vector<std::string> folders_;
};

// The rows of the index's procedure entries (Procedure exactly "TRUE",
// a plain file name); false when the index has no Root.
bool ReadProcedureIndex(const TiXmlDocument& index, ProcedureSelectList& list);

// Fetches the index from the service under the "Checking for updates"
// progress box and lists its procedures; false after the page fetcher's
// message or "Error processing update page".
bool FetchProcedureIndex(WindowHost& host, const std::string& serviceAddress, ProcedureSelectList& list);

// The command, with the service's base address and the procedure folders.
void RunProcedureUpdater(WindowHost& host, const std::string& serviceAddress, const std::vector<std::string>& folders);

}  // namespace PROCUPDATER
