// Test driver of the wizard framework, never installed: the frame "Wizard
// Driver" with an input window holding one line, a session with the
// quarterly series X (1990:1 to 1992:4), and the framework's sample wizard
// open over it with its HEADER field focused. It says "painted" when the
// wizard is up and, once it closed, the text it inserted and what is left
// selected ("inserted ...", "selected ..."). Exit (Alt+F X) ends it with 0.
#include <cstdio>
#include <memory>
#include <string>

#include "app/application_menu.h"
#include "app/batch/batch_run.h"
#include "app/batch/standard_units.h"
#include "app/batch/startup.h"
#include "core/app/window_requests.h"
#include "core/messages/message_file.h"
#include "gui/text/text_document.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "platform/qt_module.h"
#include "tests/wizards/framework/sample_wizard.h"

namespace {

void Say(std::string line) {
  for (char& c : line)
    if (c == '\n') c = '|';
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class DriverWizard : public SampleWizard {
 public:
  using SampleWizard::SampleWizard;
  void InitDialog() override {
    SampleWizard::InitDialog();
    FocusControl(kSampleHeader);
    Say("painted");
  }
};

}  // namespace

int main() {
  EWindowedApplication app("Wizard Driver");
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system || !app.SetUpMainWindow(system.get(), ApplicationMenu())) {
    std::fprintf(stderr, "no frame: %s\n", reason.c_str());
    return 2;
  }
  WindowedRequests requests(app);
  InstallWindowRequests(&requests);
  OpenMessageFile();
  BuildUnitTable();
  InstallInterpreter();
  std::FILE* program = std::fopen("session.zpf", "w");
  if (!program) return 2;
  std::fputs("CALENDAR(Q) 1990:1\nALLOCATE 1992:4\nSET X = T\n", program);
  std::fclose(program);
  if (RunBatchFile("session.zpf") != BatchResult::kCompleted) {
    std::fprintf(stderr, "the session's lines failed\n");
    return 2;
  }
  auto* input = new ETextDocument(app);
  input->InitNew();
  input->InsertText("* the wizard writes below\n");
  input->Activate();
  input->Maximize();
  {
    DriverWizard wizard(app);
    const int ok = wizard.RunModal();
    Say(ok ? "ok" : "cancelled");
  }
  std::string all = input->GetTextRange(0, input->TextLength());
  Say("inserted " + all);
  Say("selected " + input->GetSelectedText());
  // Exit closes the window without asking to save it.
  input->SetTextFlag(0);
  app.Run();
  InstallWindowRequests(nullptr);
  app.ReleaseWindowSystem();
  return 0;
}
