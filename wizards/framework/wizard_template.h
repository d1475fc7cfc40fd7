#pragma once
// The controls of a wizard's dialog template in dialog units, numbered as
// EDialog numbers them (control n has the id 1000 + n), and the template
// itself with OK and Cancel in its bottom right corner.
#include <vector>

#include "platform/dialogs.h"

namespace wizardtemplate {

platform::DialogControl Label(int n, const char* text, int x, int y, int w);
platform::DialogControl Edit(int n, int x, int y, int w);
platform::DialogControl MultiLineEdit(int n, int x, int y, int w, int h);
platform::DialogControl Spin(int n, int x, int y);
// Height of a combo box: its dropped list included.
platform::DialogControl DropDown(int n, int x, int y, int w);
platform::DialogControl EditCombo(int n, int x, int y, int w);
platform::DialogControl Check(int n, const char* text, int x, int y, int w);
platform::DialogControl Radio(int n, const char* text, int x, int y, int w);
platform::DialogControl Group(int n, const char* text, int x, int y, int w, int h);
platform::DialogControl Button(int n, const char* text, int x, int y, int w);

// The sample block at (x, y): controls n and n+1 the statics "Sample Start
// and End" and "(Leave Blank for Full Range)", n+2 the start date, n+3 its
// spin, n+4 the end date, n+5 its spin.
void AddSampleRange(std::vector<platform::DialogControl>& controls, int n, int x, int y);

}  // namespace wizardtemplate

// The template of width by height dialog units with the controls after
// OK (platform::kOkId) and Cancel (platform::kCancelId).
platform::DialogTemplate WizardDialogTemplate(const char* title, int width, int height,
                                              std::vector<platform::DialogControl> controls);
