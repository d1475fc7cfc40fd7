/*
 * Searches the files of a folder and shows the matching lines in a list window. Search fills
 * results_, and GetItemText and OpenLine use a row number directly as an index into its records,
 * so rows and records must keep the same order. RunFindInFiles ties the steps together: the dialog
 * first, then the search on the settings shared with it, and the window stays only when something
 * was found.
 */
#include "app/online/examples_browser.h"

#include "app/online/find_in_files_dialog.h"
#include "core/app/window_requests.h"
#include "gui/framework/file_types.h"
#include "gui/progress/progress_reporting.h"
#include "gui/framework/recent_lists.h"
#include "gui/text/text_document.h"
#include "gui/text/text_search.h"

namespace {

// The list's scroll flags, as the other list windows take them.
constexpr int kExamplesListFlags = 7;
// Columns: the file and line, the context, at 40 and 80 characters.
constexpr int kExamplesColumnWidth = 40;

}  // namespace

ExamplesBrowser::ExamplesBrowser(WindowHost& host, EMRUManager& recent)
    : EWindow(host), EDocument(host), EListDocument(host, kExamplesListFlags, nullptr), recent_(recent) {
  AddTabStop(kExamplesColumnWidth, 0, '0');
  AddTabStop(kExamplesColumnWidth, 0, '0');
  AddTabStop(static_cast<int>(kSearchContextLength), 0, '0');
}

int ExamplesBrowser::Search(const FindInFilesSettings& settings) {
  WindowHost& host = Host();
  ProgressBegin(host, "File Search");
  ProgressText(host, "Building file list");
  ExamplesListGenerator files(settings);
  files.Scan(settings.folder, settings.subfolders != 0);
  if (files.Count() == 0) {
    Requests().Alert("No matching files");
    ProgressEnd(host);
    return 0;
  }
  const TextSearch search(settings.text, FindInFilesSearchFlags(settings.caseSensitive, settings.regularExpressions));
  ProgressRange(host, 0, files.Count());
  for (int i = 0; i < files.Count(); ++i) {
    ProgressStep(host, i);
    ProgressText(host, files.GetName(i).c_str());
    // A file that cannot be opened adds no records and the loop goes on, since the result is not
    // looked at.
    SearchFile(files.GetName(i), search, results_);
  }
  ProgressEnd(host);
  if (results_.records.empty()) return 0;
  const int count = static_cast<int>(results_.records.size());
  Items().Resize(count, 0);
  for (int i = 0; i < count; ++i) Items().SetValue(i, i);
  RefreshLines();
  SetTitleFromPath("Search Results: " + settings.text);
  return 1;
}

// A row outside the records gives 0 and leaves text and selected untouched.
int ExamplesBrowser::GetItemText(int row, std::string& text, int* selected) {
  if (row < 0 || row >= static_cast<int>(results_.records.size())) return 0;
  const SearchRecord& r = results_.records[static_cast<std::size_t>(row)];
  text = Place(r).file + "(" + std::to_string(r.line) + ")\t" + r.context;
  *selected = 0;
  return 1;
}

void ExamplesBrowser::OpenLine(int row) {
  if (row < 0 || row >= static_cast<int>(results_.records.size())) return;
  const SearchRecord& r = results_.records[static_cast<std::size_t>(row)];
  const SearchPlace& place = Place(r);
  const std::string path = place.folder.empty() ? place.file : place.folder + "/" + place.file;
  ETextDocument* editor = OpenTextWindow(Host(), path);
  if (!editor) return;
  platform::EditingControl* control = editor->Control();
  const platform::TextPosition lineStart = control ? control->PositionFromLine(r.line - 1) : 0;
  if (lineStart >= 0) editor->SetCaret(lineStart + r.column - 1);
  editor->Activate();
  editor->RefreshView(1);
  recent_.AddItem(path, filetype::kTextFiles);
}

void RunFindInFiles(WindowHost& host, EMRUManager& recent, const std::vector<std::string>& procedureFolders) {
  FileExamplesClass dialog(host, procedureFolders);
  if (!dialog.RunModal()) return;
  auto* browser = new ExamplesBrowser(host, recent);
  if (browser->Search(SharedFindInFilesSettings())) {
    browser->Activate();
    return;
  }
  Requests().Alert("Not found");
  // The window exists before the search runs, so one that found nothing has to be destroyed here.
  browser->DestroyDocument();
}
