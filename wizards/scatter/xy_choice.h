#pragma once
// "Choose X-Y": which of two series is the X of a scatter pair.
#include "gui/framework/dialog.h"

class XYChoiceClass : public EDialog {
 public:
  // *choice becomes 1 for X = first, Y = second; 0 for the reverse.
  XYChoiceClass(WindowHost& host, const char* first, const char* second, int* choice);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;

 private:
  int* choice_;
};

// 1 OK with the choice in *choice, 0 cancelled.
int RunXYChoice(WindowHost& host, const char* first, const char* second, int* choice);
