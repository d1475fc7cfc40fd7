/*
 * Keeps the rows of downloadable procedure files, shows them as a selectable list and fetches the
 * selected ones into a folder. AddRow keeps rows_ and items_ in step: the list holds row indices,
 * which FormatItem and DownloadSelected turn back into rows. A download passes an opened URLPage
 * in chunks through WriteReplacing to its target. AddRow does not test short names itself, so its
 * caller applies IsPlainFileName first.
 */
#include "app/online/procedure_select_list.h"

#include <cerrno>

#include "core/io/durable_file.h"
#include "core/io/replacing_write.h"
#include "dataio/sources/url_page.h"
#include "core/messages/numbered_alert.h"
#include "gui/progress/progress_reporting.h"

namespace PROCUPDATER {

namespace {

// The list's scroll flags: several rows selectable, Escape left to the
// dialog.
constexpr int kProcedureListFlags = 1 | 32;
constexpr std::size_t kProcedureTextLength = 255;
constexpr long kProcedureWriteChunk = 4096;
// A procedure file that could not be fetched, or not written.
constexpr int kProcedureNotFetchedMessage = 1970;
constexpr int kProcedureNotWrittenMessage = 1971;

std::string ProcedureText(const char* text) {
  std::string s = text ? text : "";
  if (s.size() > kProcedureTextLength) s.resize(kProcedureTextLength);
  return s;
}

// The page into the file beside the target, in chunks.
WriteOutcome WriteProcedurePage(URLPage& page, std::FILE* file) {
  char chunk[kProcedureWriteChunk];
  std::int64_t offset = 0;
  // The offset goes with each write, so the chunks join without gaps: with full reads, 5000 bytes
  // go out as 4096 at 0 and 904 at 4096.
  for (long got; (got = page.Read(chunk, kProcedureWriteChunk)) > 0; offset += got)
    if (!WriteFileAt(fileno(file), chunk, static_cast<std::size_t>(got), offset)) return WriteOutcome::kFailed;
  return WriteOutcome::kWritten;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The cast keeps bytes from 128 up, as in UTF-8 names, from counting as negative, and so as
  // below 32, where char is signed.
  for (const char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127) return false;
  return true;
}

ProcedureSelectList::ProcedureSelectList(std::string scheme)
    : DialogSelectList(kProcedureListFlags, &items_), scheme_(std::move(scheme)) {
  AddTabStop(16, 0, '0');
  AddTabStop(60, 0, '0');
}

void ProcedureSelectList::AddRow(const char* shortName, const char* longName, const char* description,
                                 const char* categories) {
  rows_.push_back(
      {ProcedureText(shortName), ProcedureText(longName), ProcedureText(description), ProcedureText(categories)});
  const int n = static_cast<int>(rows_.size());
  items_.Resize(n, 1);
  // The third row gives n = 3, so element 2 gets the value 2, its index in rows_.
  items_.SetValue(n - 1, n - 1);
}

int ProcedureSelectList::FormatItem(EList::Value value, std::string& text) {
  if (value < 0 || value >= static_cast<EList::Value>(rows_.size())) return 0;
  const ProcedureRow& row = rows_[static_cast<std::size_t>(value)];
  text = row.shortName + "\t" + row.description;
  return 1;
}

void ProcedureSelectList::DownloadSelected(WindowHost& host, const std::string& folder) {
  // With nothing selected, no progress box appears.
  if (items_.SelectedCount() == 0) return;
  ProgressBegin(host, "Updating Procedures");
  for (int i = 0; i < items_.Count(); ++i) {
    if (!items_.IsSelected(i)) continue;
    const ProcedureRow& row = rows_[static_cast<std::size_t>(items_.GetValue(i))];
    const std::string target = folder + "/" + row.shortName;
    const std::string address = scheme_ + "://" + row.longName;
    URLPage page;
    if (!page.Open(address, 1)) {
      ShowNumberedAlert(kProcedureNotFetchedMessage, row.shortName.c_str(), AddressForMessages(address).c_str(),
                        page.FailureReason().c_str());
      // A failed fetch ends this row only; the later selected rows are still tried.
      continue;
    }
    ProgressText(host, row.shortName.c_str());
    std::string reason;
    const WriteOutcome outcome = WriteReplacing(
        target, true, [&](std::FILE* file, const std::string&) { return WriteProcedurePage(page, file); }, reason);
    if (outcome != WriteOutcome::kWritten)
      ShowNumberedAlert(kProcedureNotWrittenMessage, target.c_str(), reason.c_str());
  }
  ProgressEnd(host);
}

}  // namespace PROCUPDATER
