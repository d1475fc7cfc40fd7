// The graph font list of the Preferences dialog's Graphics page and the
// GRPARM wizard: its nine rows read from the graph settings, and a row's
// font changed through the scripted font dialog (sizes kept within 4 to
// 127 points), cancelled, or not asked for without a selected row.
#include "wizards/graph_settings/graph_font_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/settings/graph_settings.h"
#include "graphics/styles/font_faces.h"
#include "platform/recording_window_system.h"
#include "tests/gui/recording_app_test.h"

namespace {

class GraphFontListTest : public RecordingAppTest {
 protected:
  void SetUp() override {
    RecordingAppTest::SetUp();
    saved_ = TheGraphSettings();
  }
  void TearDown() override {
    TheGraphSettings() = saved_;
    RecordingAppTest::TearDown();
  }
  static std::string Row(GraphFontSelectList& list, int row) {
    std::string text;
    int selected = 0;
    return list.GetItemText(row, text, &selected) ? text : "(none)";
  }
  GraphSettings saved_;
};

TEST_F(GraphFontListTest, TheRowsShowEachKindsLabelAndItsCurrentFont) {
  // Fonts as the graph settings pack them: the size in the low byte, bold
  // 0x100, italic 0x200, the face index (0 is Helvetica) in bits 12-15.
  TheGraphSettings()[GraphSettings::kFooterFont] = 0x30C;      // 12 points, bold, italic
  TheGraphSettings()[GraphSettings::kMatrixFont] = 0x0000 | 9;  // 9 points
  GraphFontSelectList list;
  const std::vector<std::string> expected = {
      "Header\tHelvetica,24,Bold",  "Subheader\tHelvetica,18,Italic", "Footer\tHelvetica,12,Bold,Italic",
      "Horizontal Axis\tHelvetica,20,Bold", "Vertical Axis\tHelvetica,20,Bold", "Axis Values\tHelvetica,18",
      "Month/Day Labels\tHelvetica,14", "Key Labels\tHelvetica,14", "SPGRAPH X/Y Labels\tHelvetica,9"};
  ASSERT_EQ(list.GetItemCount(), 9);
  for (int row = 0; row < 9; ++row) EXPECT_EQ(Row(list, row), expected[row]);
  EXPECT_EQ(Row(list, 9), "(none)");
  EXPECT_EQ(list.TabStopCount(), 2);
}

TEST_F(GraphFontListTest, TheFontDialogChangesTheFirstSelectedRowOnlyOnOk) {
  GraphFontSelectList list;
  auto& dialogs = system_.Dialogs();
  EXPECT_EQ(list.ChangeSelectedFont(), 0);  // no row selected: no dialog
  EXPECT_TRUE(dialogs.FontRequests().empty());

  list.Fonts().SelectRange(2, 3, 1);  // Footer and Horizontal Axis
  dialogs.Script(platform::FontDialogAnswer{true, {}});
  EXPECT_EQ(list.ChangeSelectedFont(), 0);
  EXPECT_FALSE(list.Fonts().Changed(2));

  const struct {
    double points;
    int weight;
    bool italic;
    std::string shown;
  } cases[] = {
      {200, 700, true, "Footer\tDejaVu Serif,127,Bold,Italic"},
      {2, 400, false, "Footer\tDejaVu Serif,4"},
      {11, 400, false, "Footer\tDejaVu Serif,11"},
  };
  for (const auto& c : cases) {
    dialogs.Script(platform::FontDialogAnswer{false, {"DejaVu Serif", c.points, c.weight, c.italic}});
    EXPECT_EQ(list.ChangeSelectedFont(), 1);
    EXPECT_EQ(Row(list, 2), c.shown);
  }
  // The dialog started from the row's font.
  EXPECT_EQ(dialogs.FontRequests().back().font.face, "DejaVu Serif");
  EXPECT_EQ(dialogs.FontRequests().front().font.face, "Helvetica");
  EXPECT_TRUE(list.Fonts().Changed(2));
  EXPECT_FALSE(list.Fonts().Changed(3));
  EXPECT_EQ(list.Fonts().Spec(2) >> 12, FindOrAddFontFace("DejaVu Serif"));
  // The graph settings themselves are not changed by the list.
  EXPECT_EQ(TheGraphSettings()[GraphSettings::kFooterFont], saved_[GraphSettings::kFooterFont]);
}

}  // namespace
