/*
 * Every dialog method stores its request and then takes its answer through Next, which checks the
 * kind against the front of the script. The request is stored first, so a test can still inspect
 * it when Next throws. Only the file dialog works on the answer and may take several.
 */
#include "platform/recording_common_dialogs.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace platform {

namespace {

// The names follow the order of the alternatives in Answer: index 2 is a font answer. A new
// alternative needs its name at the same place.
const char* KindName(std::size_t index) {
  static const char* names[] = {"file", "folder", "font", "print", "page setup"};
  return names[index];
}

// The cast to unsigned char is needed because tolower is undefined for negative values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

template <class T>
T RecordingCommonDialogs::Next(const char* dialog) {
  // Both checks come before the pop, so a mismatch leaves the script as it was.
  if (script_.empty()) throw std::logic_error(std::string("unscripted ") + dialog + " dialog");
  if (!std::holds_alternative<T>(script_.front()))
    throw std::logic_error(std::string("a ") + dialog + " dialog met a scripted " + KindName(script_.front().index()) +
                           " answer");
  T answer = std::get<T>(script_.front());
  script_.pop_front();
  return answer;
}

FileDialogAnswer RecordingCommonDialogs::ChooseFile(const FileDialogRequest& request) {
  files_.push_back(request);
  for (;;) {
    FileDialogAnswer answer = Next<FileDialogAnswer>("file");
    // Cancelling skips the check and drops any scripted paths.
    if (answer.cancelled) return {true, {}, request.filterIndex};
    // A type other than the first one chosen brings its own extension.
    std::string extension = request.defaultExtension;
    // An index outside the filters keeps the default extension.
    if (answer.filterIndex != request.filterIndex && answer.filterIndex >= 0 &&
        answer.filterIndex < static_cast<int>(request.filters.size()))
      extension = request.filters[answer.filterIndex].extension;
    for (std::string& path : answer.paths) {
      std::filesystem::path p(path);
      if (p.is_relative() && !request.folder.empty()) p = std::filesystem::path(request.folder) / p;
      // With folder "/tmp" and extension "TXT", "report" becomes "/tmp/report.txt", while "a.b"
      // stays "/tmp/a.b".
      if (!p.has_extension() && !extension.empty())
        p += "." + Lower(extension);
      path = p.string();
    }
    if (!request.check || request.check(answer.paths, answer.filterIndex)) return answer;
  }
}

FolderDialogAnswer RecordingCommonDialogs::ChooseFolder(const FolderDialogRequest& request) {
  folders_.push_back(request);
  return Next<FolderDialogAnswer>("folder");
}

FontDialogAnswer RecordingCommonDialogs::ChooseFont(const FontDialogRequest& request) {
  fonts_.push_back(request);
  return Next<FontDialogAnswer>("font");
}

PrintDialogAnswer RecordingCommonDialogs::ChoosePrinter(const PrintDialogRequest& request) {
  prints_.push_back(request);
  return Next<PrintDialogAnswer>("print");
}

PageSetupAnswer RecordingCommonDialogs::PageSetup(const PageSetupRequest& request) {
  pages_.push_back(request);
  return Next<PageSetupAnswer>("page setup");
}

}  // namespace platform
