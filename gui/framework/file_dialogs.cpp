#include "gui/framework/file_dialogs.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "core/app/eapplication.h"
#include "core/app/window_requests.h"
#include "core/text/disk_file.h"
#include "core/text/paths.h"
#include "core/text/string_helpers.h"
#include "gui/framework/common_dialog_call.h"
#include "gui/framework/file_types.h"
#include "gui/framework/message_boxes.h"
#include "core/messages/numbered_alert.h"
#include "gui/framework/openable_file.h"
#include "gui/framework/windowed_application.h"
#include "gui/framework/working_folder.h"

namespace {

constexpr const char* kFolderDialogTitle = "Directory";
// A saved name whose extension is another type's than those written.
constexpr int kOtherTypesExtensionMessage = 3280;

int lastFileType = filetype::kAnyFiles;
std::string lastFilePath;

// While instructions run, a dialog of theirs pauses the run so the
// program's windows may close meanwhile.
class PauseForDialog {
 public:
  PauseForDialog() {
    auto* application = dynamic_cast<EWindowedApplication*>(EApplication::Instance());
    if (application && application->IsBusy()) {
      pause_ = &application->PauseWord();
      pause_->store(1);
    }
  }
  ~PauseForDialog() {
    if (pause_) pause_->store(0);
  }

 private:
  std::atomic<int>* pause_ = nullptr;
};

// Whether a typed name fits the chosen type: no extension, the type's own,
// one its patterns match, or a text name for a text type.
bool ExtensionFitsType(const std::string& extension, int ownType, int chosenType) {
  if (extension.empty() || ownType == chosenType || !ExtensionIsNonStandard(chosenType, extension)) return true;
  const FileTypeRow* chosen = FindFileType(chosenType);
  const FileTypeRow* own = FindFileType(ownType);
  return chosen && own && chosen->textKind && own->textKind;
}

// The place in the list of the first type whose own extension the name
// has, or -1.
int ListedTypeOfExtension(const std::string& extension, const std::vector<int>& codes) {
  if (extension.empty()) return -1;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const FileTypeRow* row = FindFileType(codes[i]);
    if (row && row->extension && CompareNoCase(extension.c_str(), row->extension) == 0) return static_cast<int>(i);
  }
  return -1;
}

// A saved file takes the format of the type chosen, or under "Any Files"
// that of the other types listed: the place in the list of one of them
// that a name with a known type's extension fits (its own extension, or
// text in a text format), or -1.
int WrittenTypeFitting(const std::string& extension, int ownType, const std::vector<int>& codes, int chosenIndex) {
  const FileTypeRow* own = FindFileType(ownType);
  const auto fits = [&](int code) {
    const FileTypeRow* row = FindFileType(code);
    if (!row || code == filetype::kAnyFiles) return false;
    if (code == ownType || (row->extension && CompareNoCase(extension.c_str(), row->extension) == 0)) return true;
    return own && row->textKind && own->textKind;
  };
  const int chosen = codes[static_cast<std::size_t>(chosenIndex)];
  if (chosen != filetype::kAnyFiles) return fits(chosen) ? chosenIndex : -1;
  bool othersListed = false;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == filetype::kAnyFiles) continue;
    othersListed = true;
    if (fits(codes[i])) return static_cast<int>(i);
  }
  return othersListed ? -1 : chosenIndex;
}

// The descriptions of the types a Save dialog writes, for the refusal.
std::string WrittenTypesText(const std::vector<int>& codes) {
  std::string text;
  for (const int code : codes) {
    const FileTypeRow* row = FindFileType(code);
    if (!row || code == filetype::kAnyFiles) continue;
    if (!text.empty()) text += ", ";
    text += row->description;
  }
  return text;
}

void WarnNonStandardExtension(const std::string& extension) {
  const std::size_t size = std::strlen(kNonStandardExtensionText) + extension.size();
  std::unique_ptr<char[]> text(new char[size]);
  std::snprintf(text.get(), size, kNonStandardExtensionText, extension.c_str());
  Requests().Alert(text.get());
}

}  // namespace

int ChooseFileName(std::string& path, const std::string& title, const std::vector<int>& types, int defaultType,
                   int flags, std::function<void()> help) {
  std::vector<int> codes;
  for (int code : types) {
    if (code < 1) break;
    if (FindFileType(code)) codes.push_back(code);
  }
  if (codes.empty()) codes.push_back(FindFileType(defaultType) ? defaultType : filetype::kAnyFiles);

  platform::FileDialogRequest request;
  request.kind = (flags & kFileWrite) ? platform::FileDialogRequest::kSave : platform::FileDialogRequest::kOpen;
  request.owner = CurrentDialogWindow();
  request.title = title;
  request.folder = WorkingFolder();
  request.name = path;
  request.help = help ? std::move(help) : [] {
    if (auto* application = dynamic_cast<EWindowedApplication*>(EApplication::Instance()))
      application->ShowActiveWindowHelp();
  };
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const FileTypeRow& row = *FindFileType(codes[i]);
    request.filters.push_back({row.description, row.patterns ? row.patterns : "*.*", row.extension ? row.extension : ""});
    if (codes[i] == defaultType) request.filterIndex = static_cast<int>(i);
  }
  // A name typed without extension takes the chosen type's.
  request.defaultExtension = request.filters[static_cast<std::size_t>(request.filterIndex)].extension;
  const bool saving = (flags & kFileWrite) != 0;
  bool warned = false;    // once per dialog: a second OK accepts the name
  int namedIndex = -1;    // a saved name's extension chose this type
  request.check = [&](const std::vector<std::string>& paths, int filterIndex) {
    namedIndex = -1;
    if (paths.empty() || filterIndex < 0 || filterIndex >= static_cast<int>(codes.size())) return true;
    std::string extension;
    SplitPath(nullptr, paths.front(), &extension, 2);
    const int ownType = TypeCodeForExtension(paths.front());
    if (saving && !extension.empty() && ownType != filetype::kAnyFiles) {
      // The extension of a known type: the file written must be of that
      // type, or be refused every time (a file named for another format
      // opens in no reader).
      const int fitting = WrittenTypeFitting(extension, ownType, codes, filterIndex);
      if (fitting >= 0) {
        if (fitting != filterIndex) namedIndex = fitting;
        return true;
      }
      const int listed = ListedTypeOfExtension(extension, codes);
      if (listed < 0) {
        ShowNumberedAlert(kOtherTypesExtensionMessage, extension, WrittenTypesText(codes));
        return false;
      }
      // Another listed type's name is written in that type, but not
      // unsaid: the first OK is refused with the warning.
      if (!warned) {
        WarnNonStandardExtension(extension);
        warned = true;
        return false;
      }
      namedIndex = listed;
      return true;
    }
    if (warned || ExtensionFitsType(extension, ownType, codes[filterIndex])) return true;
    // The extension of another listed type: saved, the name chooses that
    // type; opened, the file is one the dialog offers, which its caller
    // tells by the extension (macro.zol under the program files' type).
    const int listed = ListedTypeOfExtension(extension, codes);
    if (listed >= 0) {
      if (saving) namedIndex = listed;
      return true;
    }
    WarnNonStandardExtension(extension);
    warned = true;
    return false;
  };

  platform::FileDialogAnswer answer;
  {
    PauseForDialog pause;
    answer = RunCommonDialog(&platform::CommonDialogs::ChooseFile, request);
  }
  if (answer.cancelled || answer.paths.empty()) return -1;
  if (namedIndex >= 0) lastFileType = codes[static_cast<std::size_t>(namedIndex)];
  else if (answer.filterIndex >= 0 && answer.filterIndex < static_cast<int>(codes.size()))
    lastFileType = codes[answer.filterIndex];
  lastFilePath = answer.paths.front();
  path = lastFilePath;
  return 0;
}

namespace {

// The reason the last open failed, shown.
void ShowOpenFailure() { Requests().Alert(FileErrorText()); }

}  // namespace

int RunFileDialog(std::FILE*& slot, std::string& path, const std::string& title, const std::vector<int>& types,
                  int defaultType, int flags, std::function<void()> help) {
  if (ChooseFileName(path, title, types, defaultType, flags, std::move(help)) < 0) return -1;
  return OpenFileChecked(slot, path, "", flags);
}

int OpenFileChecked(std::FILE*& slot, const std::string& name, const std::string& folder, int flags) {
  if (slot) {
    std::fclose(slot);
    slot = nullptr;
  }
  // An absolute name is kept; a relative one, folders and all, follows the folder.
  const bool absolute = !name.empty() && name[0] == '/';
  lastFilePath = folder.empty() || absolute ? name : BuildPath(name, folder, -1);
  const bool writing = (flags & kFileWrite) != 0;
  // Reading a FIFO or a device would block or never end.
  if (!writing && !CheckOpenableFile(lastFilePath)) return -1;
  if (std::FILE* probe = OpenDiskFile(lastFilePath.c_str(), kFileUpdate)) {
    std::fclose(probe);
    slot = OpenDiskFile(lastFilePath.c_str(), flags);
    if (slot) return writing ? 3 : ((flags & kFileUpdate) ? 2 : 1);
  } else {
    slot = OpenDiskFile(lastFilePath.c_str(), flags & ~kFileUpdate);
    if (slot) return writing ? 3 : 1;
  }
  ShowOpenFailure();
  return writing ? 0 : -1;
}

int GetLastFileType() { return lastFileType; }
const std::string& GetLastFilePath() { return lastFilePath; }
void SetLastFilePath(const std::string& path) { lastFilePath = path; }

int QueryFileForFormat(const char* name, char* pathBuffer, int pathBufferSize, int flags, int formatCode) {
  std::string path = pathBuffer ? pathBuffer : "";
  const std::string title = std::string("File for ") + (name ? name : "");
  const std::vector<int> types =
      (flags & kFileWrite) ? LookupFileTypeForFormat(formatCode) : FileTypesToReadFormat(formatCode);
  if (ChooseFileName(path, title, types, 0, flags) < 0) return -1;
  int result = 3;
  if (!(flags & kFileWrite)) {
    std::FILE* file = nullptr;
    result = OpenFileChecked(file, path, "", flags);
    if (file) std::fclose(file);
  }
  if (result > 0 && pathBuffer && pathBufferSize > 0) std::snprintf(pathBuffer, pathBufferSize, "%s", path.c_str());
  return result;
}

int BrowseForFolder(std::string& path) {
  platform::FolderDialogRequest request;
  request.title = kFolderDialogTitle;
  request.folder = path;
  for (;;) {
    const platform::FolderDialogAnswer answer =
        RunCommonDialog(&platform::CommonDialogs::ChooseFolder, request);
    if (answer.cancelled) return 0;
    struct stat info;
    if (stat(answer.folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      path = answer.folder;
      return 1;
    }
    Requests().Alert("Directory does not exist");
    request.folder = answer.folder;
  }
}
