// Data files opened at start-up, by a drop on the frame and from the
// recent files.
#include <string>

#include "core/app/command_line_switch.h"
#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/text/string_helpers.h"
#include "datamanager/zolt_data_appl.h"
#include "datamanager/zolt_file_document.h"
#include "gui/framework/file_types.h"
#include "gui/framework/openable_file.h"

int ZOLTDataAppl::OpenStartupFiles(const std::vector<std::string>& words) {
  // The option table is empty: every option is unrecognizable.
  for (const std::string& word : words) {
    if (!IsCommandLineSwitch(word)) continue;
    const std::string text = "Unrecognizable Option " + UpperCaseCopy(word.c_str() + 1) + "\n";
    Requests().Alert(text.c_str());
  }
  for (const std::string& word : words)
    if (!word.empty() && !IsCommandLineSwitch(word)) OpenDocumentFile(word, filetype::kNativeDataFiles, 1);
  if (EDocument* last = Documents().GetActiveDocument()) last->Activate();
  return 0;
}

int ZOLTDataAppl::OpenDocumentFile(const std::string& path, int type, int activate) {
  if (!CheckOpenableFile(path)) return 0;
  auto* window = new ZOLTFileDocument(*this);
  int opened = 0;
  try {
    opened = window->OpenPath(path);
  } catch (const InterruptException&) {
    // The reader told the person why; no window stays.
    opened = 0;
  }
  if (!opened) {
    window->DestroyDocument();
    return 0;
  }
  if (activate) window->Activate();
  return 1;
}

void ZOLTDataAppl::DropFiles(const std::vector<std::string>& files) {
  for (const std::string& path : files) OpenDocumentFile(path, filetype::kNativeDataFiles, 1);
}

void ZOLTDataAppl::OpenRecent(const std::string& path, int type) {
  OpenDocumentFile(path, type, 1);
  AddItem(path, type);
}
