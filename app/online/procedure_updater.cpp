/*
 * Runs the procedure update command from the service's index to the dialog. RunProcedureUpdater
 * first makes sure there is a folder to download into, then builds a list with the service's
 * scheme, has FetchProcedureIndex fill it from the XML index, and opens the dialog only if that
 * worked. The dialog shares that one list: InitDialog shows it and the Update button has it
 * download its own selection.
 */
#include "app/online/procedure_updater.h"

#include "app/application_menu.h"
#include "app/program_commands.h"
#include "core/app/window_requests.h"
#include "core/text/format.h"
#include "gui/progress/progress_reporting.h"

namespace PROCUPDATER {

namespace {

using platform::ControlKind;

// The scheme of the service's address: downloads use it too.
std::string UpdaterScheme(const std::string& address) {
  const std::size_t colon = address.find("://");
  return colon == std::string::npos ? std::string("https") : address.substr(0, colon);
}

// Null both when the child is missing and when it holds no text. The text belongs to the XML
// document, so it has to be copied before the document goes; AddRow does so.
const char* ElementText(const TiXmlElement& entry, const char* name) {
  const TiXmlElement* child = entry.FirstChildElement(name);
  return child ? child->GetText() : nullptr;
}

}  // namespace

platform::DialogTemplate ProcUpdateTemplate() {
  platform::DialogTemplate t;
  t.title = "Procedure Updates";
  t.rect = {0, 0, 320, 200};
  t.controls = {
      {ControlKind::kPushButton, kUpdateButton, "Update", platform::kStyleDefault, {206, 180, 50, 14}},
      {ControlKind::kPushButton, kUpdateExit, "Exit", platform::kStyleNone, {263, 180, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kUpdateListLabel), "Select Procedures", platform::kStyleNone, {7, 7, 120, 8}},
      {ControlKind::kDialogList, platform::DialogControlId(kUpdateList), "", platform::kStyleVScroll, {7, 18, 306, 126}},
      {ControlKind::kStaticText, platform::DialogControlId(kUpdateFolderLabel), "Target Directory", platform::kStyleNone, {7, 152, 70, 8}},
      {ControlKind::kDropDownList, platform::DialogControlId(kUpdateFolders), "", platform::kStyleNone, {80, 150, 233, 80}},
  };
  return t;
}

// The list is held by reference and must outlive the dialog; the folders are the dialog's own.
ProcUpdaterClass::ProcUpdaterClass(WindowHost& host, ProcedureSelectList& list, std::vector<std::string> folders)
    : EDialog(host, ProcUpdateTemplate(), kUpdateControls), list_(list), folders_(std::move(folders)) {}

void ProcUpdaterClass::InitDialog() {
  AttachSelectList(kUpdateList, &list_);
  list_.ResetView();
  ResetCombo(kUpdateFolders);
  // The combo is filled in the order of folders_, since OnControl uses the selected position as an
  // index into it.
  for (const std::string& folder : folders_) AddComboItems(kUpdateFolders, folder.c_str());
  SetComboSelection(kUpdateFolders, 0);
}

int ProcUpdaterClass::OnControl(int control, int message, int code) {
  if (control == kUpdateButton) {
    const int folder = GetComboSelection(kUpdateFolders);
    if (folder >= 0 && folder < static_cast<int>(folders_.size()))
      list_.DownloadSelected(Host(), folders_[static_cast<std::size_t>(folder)]);
  }
  return 1;
}

int ProcUpdaterClass::GetHelpTopic(int* context, const char** topic) {
  return ApplicationCommands().HelpOf(command::kUpdateProcedures, context, topic);
}

bool ReadProcedureIndex(const TiXmlDocument& index, ProcedureSelectList& list) {
  const TiXmlElement* root = index.FirstChildElement("Root");
  if (!root) return false;
  // The walk starts at the first File element and then takes siblings of whatever name, leaving
  // the choice to the tests below.
  for (const TiXmlElement* entry = root->FirstChildElement("File"); entry; entry = entry->NextSiblingElement()) {
    const char* procedure = ElementText(*entry, "Procedure");
    const char* shortName = ElementText(*entry, "Short");
    // A missing short name is tested as "", which IsPlainFileName refuses, so shortName is not
    // null at AddRow. The other texts may be.
    if (!procedure || std::string(procedure) != "TRUE" || !IsPlainFileName(shortName ? shortName : "")) continue;
    list.AddRow(shortName, ElementText(*entry, "Long"), ElementText(*entry, "Description"),
                ElementText(*entry, "Categories"));
  }
  return true;
}

bool FetchProcedureIndex(WindowHost& host, const std::string& serviceAddress, ProcedureSelectList& list) {
  char query[64];
  FormatToBuffer(query, sizeof query, "/cgi-bin/procupdater.cgi?Version=%d", kUpdaterVersion);
  TiXmlWebDocument index;
  ProgressBegin(host, "Checking for updates");
  const bool fetched = index.Fetch(ServiceAddress(serviceAddress, query), 0) != 0;
  // A page that is no XML (or was cut at the limit) has no Root either.
  const bool listed = fetched && index.Load() && ReadProcedureIndex(index, list);
  // Only a page that arrived but could not be used is reported here, as a failed fetch has had its
  // own message.
  if (fetched && !listed) Requests().Alert("Error processing update page");
  ProgressEnd(host);
  // An index with a Root but no accepted entries still counts as listed, and the dialog opens with
  // an empty list.
  return listed;
}

void RunProcedureUpdater(WindowHost& host, const std::string& serviceAddress, const std::vector<std::string>& folders) {
  if (folders.empty()) {
    Requests().Alert("No Target Procedure Directory Available\nFix This in the Directory Tab of the Preferences");
    host.RunFrameCommand(command::kPreferences);
    return;
  }
  // Declared before the dialog, so it is destroyed after the dialog that refers to it.
  ProcedureSelectList list(UpdaterScheme(serviceAddress));
  if (!FetchProcedureIndex(host, serviceAddress, list)) return;
  ProcUpdaterClass dialog(host, list, folders);
  dialog.RunModal();
}

}  // namespace PROCUPDATER
