#pragma once
// Common dialogs answered from a script, for tests: each dialog takes the
// next scripted answer, which must be of its kind; a dialog nobody
// scripted is a test failure (it throws). File dialogs behave as the real
// one does after the user typed the scripted names: relative names are
// taken in the starting folder, a name without an extension gets the
// chosen type's (or the request's default one), and the request's check
// may refuse an OK, after which the next scripted answer is the user's
// next try.
#include <deque>
#include <variant>
#include <vector>

#include "platform/common_dialogs.h"

namespace platform {

class RecordingCommonDialogs : public CommonDialogs {
 public:
  using Answer = std::variant<FileDialogAnswer, FolderDialogAnswer, FontDialogAnswer, PrintDialogAnswer, PageSetupAnswer>;

  FileDialogAnswer ChooseFile(const FileDialogRequest& request) override;
  FolderDialogAnswer ChooseFolder(const FolderDialogRequest& request) override;
  FontDialogAnswer ChooseFont(const FontDialogRequest& request) override;
  PrintDialogAnswer ChoosePrinter(const PrintDialogRequest& request) override;
  PageSetupAnswer PageSetup(const PageSetupRequest& request) override;

  // Test side.
  void Script(Answer answer) { script_.push_back(std::move(answer)); }
  bool AllAnswered() const { return script_.empty(); }
  const std::vector<FileDialogRequest>& FileRequests() const { return files_; }
  const std::vector<FolderDialogRequest>& FolderRequests() const { return folders_; }
  const std::vector<FontDialogRequest>& FontRequests() const { return fonts_; }
  const std::vector<PrintDialogRequest>& PrintRequests() const { return prints_; }
  const std::vector<PageSetupRequest>& PageSetupRequests() const { return pages_; }

 private:
  template <class T>
  T Next(const char* dialog);
  std::deque<Answer> script_;
  std::vector<FileDialogRequest> files_;
  std::vector<FolderDialogRequest> folders_;
  std::vector<FontDialogRequest> fonts_;
  std::vector<PrintDialogRequest> prints_;
  std::vector<PageSetupRequest> pages_;
};

}  // namespace platform
