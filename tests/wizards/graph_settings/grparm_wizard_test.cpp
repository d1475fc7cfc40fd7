// The graph settings wizard as a person uses it: fonts changed through the
// scripted font dialog, and the GRPARM lines OK writes (that they set
// exactly those fonts: tests/programs/wizards/grparm_wizard_lines.zpf).
#include "wizards/graph_settings/grparm_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/settings/graph_settings.h"
#include "tests/wizards/wizard_driver.h"

namespace {

// A font the person picks: face, points, bold.
struct GrparmPick {
  int row;
  const char* face;
  double points;
  bool bold;
  bool italic;
};

// Row `row` of the font list as it shows it.
std::string GrparmRow(WizardSteps& s, int row) {
  std::string text;
  int selected = 0;
  s.Dialog().AttachedList(kGRPARMFonts)->GetItemText(row, text, &selected);
  return text;
}

class GRPARMWizardTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    saved_ = TheGraphSettings();
    TheGraphSettings() = GraphSettings();
  }
  void TearDown() override {
    TheGraphSettings() = saved_;
    WizardDriverTest::TearDown();
  }
  // Changes each row's font, then OK; the text inserted.
  std::string ChangeAndOk(const std::vector<GrparmPick>& picks) {
    Next([&](WizardSteps& s) {
      for (const GrparmPick& p : picks) {
        s.SelectRows(kGRPARMFonts, {p.row});
        system_.Dialogs().Script(
            platform::FontDialogAnswer{false, {p.face, p.points, p.bold ? 700 : 400, p.italic}});
        s.Press(kGRPARMChange);
      }
      s.Press(platform::kOkId);
    });
    Run([&] { RunGRPARMWizard(*workbench_); });
    return InputText();
  }
  GraphSettings saved_;
};

TEST_F(GRPARMWizardTest, ChangedFontsWriteOneLinePerBoldItalicAndFaceGroup) {
  ASSERT_EQ(TheGraphSettings()[GraphSettings::kHeaderFont], 0x118);  // Helvetica 24 bold
  ASSERT_EQ(TheGraphSettings()[GraphSettings::kFooterFont], 0x12);   // Helvetica 18
  struct Case {
    std::vector<GrparmPick> picks;
    const char* text;
  };
  const Case cases[] = {
      {{{0, "Helvetica", 30, true, false}, {2, "Helvetica", 12, false, false}},
       "GRPARM(BOLD) HEADER 30\nGRPARM FOOTER 12\n"},
      // Sizes out of range are held to 4..127; bold alone keeps the size.
      {{{7, "Helvetica", 14, true, false}, {0, "Helvetica", 200, true, false}, {1, "Helvetica", 2, false, true}},
       "GRPARM(BOLD) HEADER 127 KEYLABELS 14\nGRPARM(ITALIC) SUBHEADER 4\n"},
      // A new face goes on a line of its own after the size changes.
      {{{0, "DejaVu Serif", 24, true, false}, {5, "Helvetica", 10, false, false}, {6, "DejaVu Serif", 9, true, true}},
       "GRPARM AXISLABELS 10\nGRPARM(FONT=\"DejaVu Serif\",BOLD) HEADER 24\n"
       "GRPARM(FONT=\"DejaVu Serif\",BOLD,ITALIC) MONTHLABELS 9\n"},
  };
  for (const Case& c : cases) {
    input_->SelectAllText();
    input_->ReplaceSelection("");
    EXPECT_EQ(ChangeAndOk(c.picks), c.text);
    EXPECT_EQ(InsertedText(), c.text);
  }
}

TEST_F(GRPARMWizardTest, NothingChangedOrCancelledWritesNothingAndChangeNeedsARow) {
  EXPECT_EQ(ChangeAndOk({}), "");
  EXPECT_FALSE(input_->CanUndo());

  Next([&](WizardSteps& s) {
    s.Press(kGRPARMChange);  // no row selected: no font dialog
    s.SelectRows(kGRPARMFonts, {0});
    system_.Dialogs().Script(platform::FontDialogAnswer{false, {"Helvetica", 30, 700, false}});
    s.Press(kGRPARMChange);
    EXPECT_EQ(GrparmRow(s, 0), "Header\tHelvetica,30,Bold");
    s.Press(platform::kCancelId);
  });
  Run([&] { RunGRPARMWizard(*workbench_); });
  EXPECT_EQ(system_.Dialogs().FontRequests().size(), 1u);
  EXPECT_EQ(InputText(), "");
  // The next opening starts again from the graph settings.
  Next([&](WizardSteps& s) {
    EXPECT_EQ(GrparmRow(s, 0), "Header\tHelvetica,24,Bold");
    s.Press(platform::kCancelId);
  });
  Run([&] { RunGRPARMWizard(*workbench_); });
}

}  // namespace
