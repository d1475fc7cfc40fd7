// The graph and editor font dialogs over the recording common dialogs.
#include <gtest/gtest.h>

#include "graphics/styles/font_faces.h"
#include "gui/framework/font_choosers.h"
#include "platform/gui_calls.h"
#include "platform/recording_window_system.h"

namespace {

using platform::FontChoice;
using platform::FontDialogAnswer;

// Attaches a recording window system to the shared GuiCalls for each test, so each dialog is
// answered from a script and its request can be read back afterwards.
class FontChooserTest : public testing::Test {
 protected:
  void SetUp() override { platform::GuiCalls::Instance().Attach(&system_); }
  // Detaches while system_ still exists; GuiCalls outlives the fixture and would otherwise keep a
  // pointer to a destroyed object.
  void TearDown() override { platform::GuiCalls::Instance().Attach(nullptr); }
  // The spec the callback receives when the person chooses `font`.
  std::int32_t Choose(std::int32_t spec, const FontChoice& font) {
    system_.Dialogs().Script(FontDialogAnswer{false, font});
    std::int32_t chosen = -1;
    // The callback's 7 has to come back as ChooseGraphFont's own result, while the spec it
    // received is kept for the caller.
    EXPECT_EQ(ChooseGraphFont([&](std::int32_t s) { return chosen = s, 7; }, spec), 7);
    return chosen;
  }
  platform::RecordingWindowSystem system_;
};

TEST_F(FontChooserTest, AGraphFontKeepsItsSizeWithin4And127AndCarriesBits10And11) {
  const int helvetica = FindOrAddFontFace("Helvetica");
  const int courier = FindOrAddFontFace("Courier New");
  // The face index sits from bit 12 up, 0x100 is bold, 0x200 italic, and the low bits hold the
  // size.
  const std::int32_t start = (helvetica << 12) | 0x0C00 | 0x100 | 12;  // bold 12, both carried bits
  EXPECT_EQ(Choose(start, {"Helvetica", 2, 400, false}), (helvetica << 12) | 0x0C00 | 4);
  EXPECT_EQ(Choose(start, {"Helvetica", 200, 400, false}), (helvetica << 12) | 0x0C00 | 127);
  // 10.4 is stored as 10; weight 600 counts as bold and italic is set, which together give 0x300.
  EXPECT_EQ(Choose(start, {"Courier New", 10.4, 600, true}), (courier << 12) | 0x0C00 | 0x300 | 10);
  EXPECT_EQ(Choose(0x0400 | 9, {"Helvetica", 9, 500, false}), (helvetica << 12) | 0x0400 | 9);  // 500 is not bold
  // The dialog starts from the spec's font.
  const platform::FontDialogRequest& r = system_.Dialogs().FontRequests().front();
  EXPECT_EQ(r.font, (FontChoice{"Helvetica", 12, 700, false}));
  EXPECT_FALSE(r.fixedPitchOnly);
  system_.Dialogs().Script(FontDialogAnswer{});
  EXPECT_EQ(ChooseGraphFont([](std::int32_t) { return 7; }, start), 0);  // cancelled
}

TEST_F(FontChooserTest, TheEditorFontIsChosenAmongFixedPitchFonts) {
  FontChoice font{"Courier New", 10, 400, false};
  system_.Dialogs().Script(FontDialogAnswer{false, {"Liberation Mono", 11.5, 400, false}});
  // The result is the size as a whole number: 11.5 gives 12.
  EXPECT_EQ(ChooseEditorFont(font), 12);
  EXPECT_EQ(font.face, "Liberation Mono");
  EXPECT_TRUE(system_.Dialogs().FontRequests().back().fixedPitchOnly);
  EXPECT_EQ(system_.Dialogs().FontRequests().back().font.face, "Courier New");
  system_.Dialogs().Script(FontDialogAnswer{});
  EXPECT_EQ(ChooseEditorFont(font), 0);
  // Cancelling gives 0 and leaves the face from the earlier choice.
  EXPECT_EQ(font.face, "Liberation Mono");
}

}  // namespace
