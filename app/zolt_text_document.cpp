#include "app/zolt_text_document.h"

#include "app/zolt_application.h"
#include "core/app/window_requests.h"
#include "gui/framework/file_types.h"
#include "language/interpreter/run_state.h"

namespace {

constexpr const char* kTextWindowsHelpTopic = "textwindows";
constexpr int kTextWindowHelpContext = 11660;

}  // namespace

ZOLTTextDocument::ZOLTTextDocument(ZOLTAppl& application, int selfContained)
    : EWindow(application),
      EDocument(application),
      ProgramTextDocument(application, selfContained),
      application_(application) {}

std::vector<int> ZOLTTextDocument::GetEditorSettings() {
  return {filetype::kProgramFiles, filetype::kSourceFiles, filetype::kPrgFiles, filetype::kTextFiles, 0};
}

int ZOLTTextDocument::GetHelpTopic(int* context, const char** topic) {
  *context = kTextWindowHelpContext;
  *topic = kTextWindowsHelpTopic;
  return 1;
}

void ZOLTTextDocument::OnOpened() {
  ProgramTextDocument::OnOpened();
  const std::string& path = FilePath();
  const std::size_t slash = path.rfind('/');
  if (IsUntitled() || slash == std::string::npos) return;
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  if (application_.Roles().InputWindow() == this) application_.SetWorkingDirectory(folder);
  else application_.AddDirectory(folder, -1);
}

bool ZOLTTextDocument::MayRunLines() {
  const InterpreterRunState& run = RunState();
  if (!run.interactiveFlag) return false;
  return application_.Roles().InputWindow() == this || SelfContained();
}

int ZOLTTextDocument::OnEditKey(int key, int isKeyDown) {
  if (key == kModeKey) {
    application_.Roles().ToggleLocalMode(*this);
    return 1;
  }
  if (key != kEnterKey || !MayRunLines()) return 0;
  if (Ready() && RunState().interactiveWaitCount.load() > 0) {
    // While the program waits for the person, Enter types a line break, so
    // that lines typed meanwhile stay lines; the status line says why none
    // ran.
    if (isKeyDown) application_.ExecuteInputLines(*this);
    enterRanOnKeyDown_ = false;
    return 0;
  }
  if (Ready()) {
    // The lines run once: on the key-down, whose character (when the
    // control reports one after it) is swallowed; a character alone (the
    // Execute button) runs them too.
    if (isKeyDown || !enterRanOnKeyDown_) application_.ExecuteInputLines(*this);
    enterRanOnKeyDown_ = isKeyDown;
    return 1;
  }
  if (!HasSelection()) return 0;
  if (isKeyDown) swallowLocalEnter_ = Requests().AskYesNo(kLocalEditQuestion, 0) ? 0 : 1;
  return swallowLocalEnter_;
}
