#pragma once
// The "FolderTabs" control of a dialog with pages: a row of tabs, one per
// page that is not blocked, over a framed body. It draws the tabs (filling
// the set's tab rectangles), a click on a tab other than the current one
// shows that page, and Enter and Escape press OK and Cancel.
#include "gui/framework/dialog_tab_set.h"
#include "platform/painter/painter.h"
#include "platform/window_system.h"

class FolderTabsHandler : public platform::WindowHandler {
 public:
  FolderTabsHandler(platform::WindowSystem& system, EDialog& dialog, DialogTabSet& tabs, PainterFont font);
  long Handle(platform::WindowId window, const platform::WindowEvent& event) override;

  // The height of the caption font's digit 1: page controls sit this much
  // lower than their template places them.
  int CaptionHeight();

 private:
  void Paint(platform::WindowId window, Painter& painter);

  platform::WindowSystem& system_;
  EDialog& dialog_;
  DialogTabSet& tabs_;
  PainterFont font_;
};
