#pragma once
// The common dialogs on Qt's own widgets (never the desktop's native
// dialogs, so that tests can drive them like any other window).
#include <QWidget>
#include <functional>

#include "platform/common_dialogs.h"

namespace platform {

class QtCommonDialogs : public CommonDialogs {
 public:
  // owner gives the widget of a window id (null for none).
  explicit QtCommonDialogs(std::function<QWidget*(WindowId)> owner) : owner_(std::move(owner)) {}
  FileDialogAnswer ChooseFile(const FileDialogRequest& request) override;
  FolderDialogAnswer ChooseFolder(const FolderDialogRequest& request) override;
  FontDialogAnswer ChooseFont(const FontDialogRequest& request) override;
  PrintDialogAnswer ChoosePrinter(const PrintDialogRequest& request) override;
  PageSetupAnswer PageSetup(const PageSetupRequest& request) override;

 private:
  std::function<QWidget*(WindowId)> owner_;
};

}  // namespace platform
