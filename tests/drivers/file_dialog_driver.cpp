// Test driver: shows the Qt back end's Open dialog, titled "Open Program",
// on the folder given and prints the chosen path (or "cancelled"), so a
// script can answer the dialog as a person would under Xvfb.
// Usage: file_dialog_driver FOLDER
#include <cstdio>
#include <memory>
#include <string>

#include "platform/common_dialogs.h"
#include "platform/qt_module.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: file_dialog_driver FOLDER\n");
    return 2;
  }
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system) {
    std::fprintf(stderr, "no window system: %s\n", reason.c_str());
    return 2;
  }
  platform::FileDialogRequest request;
  request.kind = platform::FileDialogRequest::kOpen;
  request.title = "Open Program";
  request.folder = argv[1];
  request.filters = {{"ZOLT Program Files(*.ZPF,*.PRG)", "*.ZPF;*.PRG", "ZPF"}, {"Any Files(*.*)", "", ""}};
  request.defaultExtension = "ZPF";
  const platform::FileDialogAnswer answer = system->Dialogs().ChooseFile(request);
  if (answer.cancelled) std::puts("cancelled");
  for (const std::string& path : answer.paths) std::printf("%s (type %d)\n", path.c_str(), answer.filterIndex);
  return 0;
}
