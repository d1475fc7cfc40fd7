/*
 * Asks which of two series is X by offering both orders as radio buttons in a modal dialog. Each
 * click writes the answer straight through the caller's pointer, so the pointer must stay valid
 * while the dialog runs, and the modal result decides whether the answer counts.
 */
#include "wizards/scatter/xy_choice.h"

#include <string>

#include "gui/framework/dialog_template_builder.h"

namespace {

constexpr int kFirstRadio = 3, kSecondRadio = 4;

platform::DialogTemplate XYChoiceTemplate(WindowHost& host, const char* first, const char* second) {
  platform::WindowSystem& system = *host.System();
  DialogTemplateBuilder b(system.Measurer(), system.PixelsPerInch());
  // The buttons are added first so that the radio buttons become controls 3 and 4, the numbers
  // OnControl compares with.
  for (const char* button : {"OK", "Cancel"}) b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, button);
  // Names are cut to 16 characters; shorter ones are taken whole.
  const std::string x(first, 0, 16), y(second, 0, 16);
  b.AddControl(TemplateControlType::kRadioButton, 0, 0, ("X=" + x + " v Y=" + y).c_str());
  b.AddControl(TemplateControlType::kRadioButton, 0, 0, ("X=" + y + " v Y=" + x).c_str());
  b.Layout();
  return b.BuildTemplate("Choose X-Y");
}

}  // namespace

XYChoiceClass::XYChoiceClass(WindowHost& host, const char* first, const char* second, int* choice)
    : EDialog(host, XYChoiceTemplate(host, first, second), kSecondRadio), choice_(choice) {}

void XYChoiceClass::InitDialog() {
  *choice_ = 1;
  SetRadioGroup(kFirstRadio, 2, 0);
  FocusControl(kFirstRadio);
}

int XYChoiceClass::OnControl(int control, int message, int code) {
  if (control == kFirstRadio || control == kSecondRadio) {
    // kSecondRadio gives position 4 - 3 = 1 in the group, but a choice of 0, the swapped order.
    SetRadioGroup(kFirstRadio, 2, control - kFirstRadio);
    *choice_ = control == kFirstRadio ? 1 : 0;
  }
  return 1;
}

int RunXYChoice(WindowHost& host, const char* first, const char* second, int* choice) {
  if (!host.System()) return 0;
  XYChoiceClass dialog(host, first, second, choice);
  return dialog.RunModal();
}
