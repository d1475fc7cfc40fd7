// The data manager's Help/About: the maker's box both programs show, with
// this program's line in it.
#include <string>
#include <vector>

#include "gui/framework/command_ids.h"
#include "gui/window_dialogs/maker_about.h"
#include "tests/datamanager/data_manager_fixture.h"

namespace {

using DataManagerAboutTest = DataManagerTest;

TEST_F(DataManagerAboutTest, TheAboutBoxIsTheMakersBoxWithThisProgramsLine) {
  struct Line {
    int control;
    const char* text;
  };
  // Each text must equal its control's text exactly, so a new version number has to be changed
  // here too.
  const std::vector<Line> lines = {
      {MakerAbout::kVersionLine, "ZOLTData for Windows (v. 9.20e)"},
      {MakerAbout::kLogo, "ZOLT"},
      {MakerAbout::kMaker, "Quenmark Software"},
      {MakerAbout::kStreet, "12 Harbour Lane"},
      {MakerAbout::kMail, "support@quenmark.example"},
  };
  bool shown = false;
  // The script is queued ahead of the command because the box is modal and is answered while the
  // command is still running.
  system_.RecordedDialogs().ScriptModal([&](platform::RecordingDialogs& r, platform::WindowId w) {
    shown = true;
    EXPECT_EQ(r.Get(w).title, "About ZOLTData");
    for (const Line& line : lines) EXPECT_EQ(r.GetControl(w, platform::DialogControlId(line.control)).text, line.text);
    r.PressEnter(w);
  });
  Command(command::kAbout);
  // The checks on the box run only inside the script, so without this flag a box that never came
  // up would go unnoticed.
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Alerts().empty());
}

}  // namespace
