#include "gui/text/replace_question.h"

#include <utility>

#include "gui/framework/dialog_template_builder.h"

namespace {

// Control numbers once Cancel and Replace All have swapped ids: Replace
// is OK (Enter presses it) and Cancel the cancelling control.
enum QuestionControl : int {
  kQuestionReplace = 1,
  kQuestionCancel = 2,
  kQuestionSkip = 3,
  kQuestionReplaceAll = 4,
  kQuestionText = 5,
};

}  // namespace

platform::DialogTemplate ReplaceQuestionTemplate(platform::WindowSystem& system) {
  DialogTemplateBuilder b(system.Measurer(), system.PixelsPerInch());
  for (const char* button : {"Replace", "Replace All", "Skip", "Cancel"})
    b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, button);
  b.AddControl(TemplateControlType::kStaticText, 0, 0, "Replace?");
  b.Layout();
  platform::DialogTemplate t = b.BuildTemplate("Replace");
  // The builder gives the second control (Replace All) the cancelling id.
  std::swap(t.controls[1].id, t.controls[3].id);
  return t;
}

ReplaceYNCDialogClass::ReplaceYNCDialogClass(WindowHost& host)
    : EDialog(host, ReplaceQuestionTemplate(*host.System()), kQuestionText) {}

int ReplaceYNCDialogClass::OnControl(int control, int message, int code) {
  if (message != kControlCommand) return 1;
  if (control == kQuestionReplaceAll) chosen_ = kReplaceAll;
  else if (control == kQuestionSkip) chosen_ = kReplaceSkip;
  else return 1;
  return 0;
}

int ReplaceYNCDialogClass::Answer() const {
  if (Result() == 0) return kReplaceCancel;
  return chosen_;
}

int RunReplaceQuestion(WindowHost& host) {
  if (!host.System()) return kReplaceCancel;
  ReplaceYNCDialogClass dialog(host);
  dialog.RunModal();
  return dialog.Answer();
}
