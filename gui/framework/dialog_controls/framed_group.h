#pragma once
// A framed group: an ordinary control of a dialog whose painting the
// framework takes over (EDialog::SubclassFramedGroup). It draws a raised
// ridge around the control, lowered by half a letter's height, with the
// control's text on the ridge's top edge in the dialog's font.
#include "platform/painter/painter.h"
#include "platform/window_system.h"

class EDialog;

class FramedGroupControl : public platform::WindowHandler {
 public:
  FramedGroupControl(EDialog& dialog, int control, platform::WindowSystem& system, PainterFont font)
      : dialog_(dialog), control_(control), system_(system), font_(std::move(font)) {}
  long Handle(platform::WindowId window, const platform::WindowEvent& event) override;

 private:
  EDialog& dialog_;
  int control_;
  platform::WindowSystem& system_;
  PainterFont font_;
};
