#pragma once
// The question Replace asks at each match: "Replace", "Replace All",
// "Skip" or "Cancel". The Cancel button holds the cancelling id, so Escape
// and the close box cancel too.
#include "gui/framework/dialog.h"

enum ReplaceAnswer : int {
  kReplaceCancel = -1,
  kReplaceSkip = 0,
  kReplaceThis = 1,
  kReplaceAll = 2,
};

class ReplaceYNCDialogClass : public EDialog {
 public:
  explicit ReplaceYNCDialogClass(WindowHost& host);
  int OnControl(int control, int message, int code) override;
  // After the run: what the person chose.
  int Answer() const;

 private:
  int chosen_ = kReplaceThis;  // OK, unless another button ended it
};

// The template, laid out at run time from the window system's fonts.
platform::DialogTemplate ReplaceQuestionTemplate(platform::WindowSystem& system);

// kReplaceCancel when no dialog can be shown.
int RunReplaceQuestion(WindowHost& host);
