// The window dialogs' templates on the Qt back end, offscreen: every
// control lies inside the dialog's client area and no two controls other
// than a group's frame share a pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/framework/dialog.h"
#include "gui/window_dialogs/date_dialog.h"
#include "gui/window_dialogs/export_dialog.h"
#include "gui/window_dialogs/panel_dialog.h"
#include "gui/window_dialogs/properties_dialog.h"
#include "gui/window_dialogs/report_format_dialog.h"
#include "gui/window_dialogs/value_find_dialog.h"
#include "gui/framework/windowed_application.h"
#include "tests/support/offscreen_qt.h"

namespace {

// The constructor only hands a title to the base class, so the test's frame has a caption and no
// further behaviour of its own.
class WindowDialogsApplication : public EWindowedApplication {
 public:
  WindowDialogsApplication() : EWindowedApplication("Window dialogs") {}
};

class QtWindowDialogsTest : public OffscreenFrameTest<WindowDialogsApplication> {
 protected:
  // The frame opens with an empty menu list, since the test drives the dialogs directly and runs
  // no menu command.
  void SetUp() override { OpenFrame({}); }
  void TearDown() override { CloseFrame(); }
};

// The comparisons are strict, so rectangles that only touch do not overlap. With a at x 0 and
// width 10, and b at x 10, the second test asks 10 < 10 and fails.
bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(QtWindowDialogsTest, EveryControlLiesInsideTheDialogAndApartFromTheOthers) {
  // Each template with its control count: check boxes and radio buttons
  // fit their texts as in the dialog itself.
  const std::vector<std::pair<platform::DialogTemplate, int>> templates = {
      {DateDialogClass::Template(), DateDialogClass::kControls},
      {ValueFindDialogClass::Template(), ValueFindDialogClass::kControls},
      {ExportDialogClass::Template(), ExportDialogClass::kControls},
      {ReportFormatDialogClass::Template(), ReportFormatDialogClass::kControls},
      {PropertiesDialogClass::Template(), PropertiesDialogClass::kControls},
      {PanelDialogClass::Template(), PanelDialogClass::kControls}};
  for (const auto& [t, count] : templates) {
    // One dialog per pass, built from the template and its count. It is shown modeless so that the
    // loop can go on and measure its controls while the window exists.
    EDialog d(*app_, t, count);
    d.ShowModeless();
    const platform::WindowId w = d.Window();
    ASSERT_NE(w, platform::kNoWindow) << t.title;
    platform::DialogSystem& dialogs = system_->TemplateDialogs();
    const platform::Rect client = system_->ClientRect(w);
    std::vector<std::pair<const platform::DialogControl*, platform::Rect>> placed;
    for (const platform::DialogControl& c : t.controls) {
      const platform::Rect r = dialogs.ControlRect(w, c.id);
      EXPECT_GE(r.x, 0) << t.title << " " << c.id;
      EXPECT_GE(r.y, 0) << t.title << " " << c.id;
      EXPECT_LE(r.x + r.width, client.width) << t.title << " " << c.id;
      EXPECT_LE(r.y + r.height, client.height) << t.title << " " << c.id;
      // A group's frame must still lie inside the client area, but it surrounds other controls, so
      // it is left out of the pairwise test. The stored pointers stay valid because t refers to an
      // element of the const vector above.
      if (c.kind != platform::ControlKind::kGroupBox) placed.push_back({&c, r});
    }
    // Starting k at i + 1 compares each pair once and no control with itself: three controls give
    // the pairs 0-1, 0-2 and 1-2.
    for (std::size_t i = 0; i < placed.size(); ++i)
      for (std::size_t k = i + 1; k < placed.size(); ++k)
        EXPECT_FALSE(Overlap(placed[i].second, placed[k].second))
            << t.title << ": " << placed[i].first->id << " and " << placed[k].first->id;
    d.Finish();
  }
}

}  // namespace
