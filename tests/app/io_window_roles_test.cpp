// The roles of program windows: the first is input and output ("io"), a
// second takes none; Split I/O gives the output role to a new window in
// the other cell; closing the output window makes the input window "io";
// a unit opened as a window gets its output until the window closes.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/interactive_session_fixture.h"

namespace {

using IOWindowRolesTest = InteractiveSessionFixture;

TEST_F(IOWindowRolesTest, TheFirstWindowIsInputAndOutputAndASecondTakesNoRole) {
  ProgramTextDocument* first = OpenWindow("");
  ProgramTextDocument* second = OpenWindow("");
  EXPECT_EQ(first->ComposeTitle().substr(first->GetName().size()), "{io}");
  EXPECT_EQ(second->ComposeTitle(), second->GetName());
  EXPECT_EQ(first->InputRole(), ProgramTextDocument::kInputReady);
  EXPECT_EQ(second->InputRole(), ProgramTextDocument::kNoInputRole);
  EXPECT_EQ(app_->ExecuteInputLines(*second), 0) << "a window without a role runs nothing";
}

TEST_F(IOWindowRolesTest, SplitIOWindowsPlacesANewOutputWindowInTheOtherCell) {
  struct Case {
    int arrangement;
    bool sideBySide;
  };
  for (const Case c : {Case{IOWindowRoles::kSideBySide, true}, Case{IOWindowRoles::kStacked, false}}) {
    ProgramTextDocument* io = OpenWindow("");
    app_->Roles().SetCurrentTextWindow(io);
    app_->Roles().SplitIOWindows(c.arrangement);
    ProgramTextDocument* out = app_->Roles().OutputWindow();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(out, io);
    EXPECT_EQ(io->ComposeTitle().substr(io->GetName().size()), "{i}");
    EXPECT_EQ(out->ComposeTitle().substr(out->GetName().size()), "{o}");
    const platform::Rect in = system_.Get(io->GetFrameWindow()).frameRect;
    const platform::Rect o = system_.Get(out->GetFrameWindow()).frameRect;
    if (c.sideBySide) {
      EXPECT_EQ(in.y, o.y);
      EXPECT_GT(o.x, in.x + in.width - 2);
    } else {
      EXPECT_EQ(in.x, o.x);
      EXPECT_GT(o.y, in.y + in.height - 2);
    }
    // Output of the input window's lines goes to the new window.
    io->InsertText("DISPLAY 6*7");
    Run(io, 0);
    EXPECT_NE(Text(out).find("42"), std::string::npos) << Text(out);
    EXPECT_EQ(Text(io).find("42"), std::string::npos);
    // Closing the output window makes the input window "io" again.
    out->SetTextFlag(0);
    out->Close();
    EXPECT_EQ(app_->Roles().OutputWindow(), io);
    EXPECT_EQ(io->ComposeTitle().substr(io->GetName().size()), "{io}");
    io->SetTextFlag(0);
    io->Close();
    EXPECT_EQ(app_->Roles().InputWindow(), nullptr);
  }
}

TEST_F(IOWindowRolesTest, ClosingTheInputWindowResetsTheLanguage) {
  ProgramTextDocument* w = OpenWindow("COMPUTE kept = 3");
  Run(w, 0);
  w->SetTextFlag(0);
  w->Close();
  ProgramTextDocument* next = OpenWindow("DISPLAY kept");
  Run(next, 0);
  EXPECT_NE(Text(next).find("##"), std::string::npos) << "kept is gone: " << Text(next);
}

TEST_F(IOWindowRolesTest, AUnitOpenedAsAWindowGetsItsOutputUntilTheWindowCloses) {
  ProgramTextDocument* w = OpenWindow("OPEN(WINDOW) LOG results.log\nDISPLAY(UNIT=LOG) \"logged\"\nDISPLAY \"here\"\n");
  Run(w, 0, w->TextLength());
  ProgramTextDocument* unitWindow = nullptr;
  for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument())
    if (auto* p = dynamic_cast<ProgramTextDocument*>(d); p && p->UnitWindow()) unitWindow = p;
  ASSERT_NE(unitWindow, nullptr);
  EXPECT_EQ(unitWindow->GetName(), "results.log");
  EXPECT_NE(Text(unitWindow).find("logged"), std::string::npos) << Text(unitWindow);
  EXPECT_EQ(Text(w).find("\nlogged"), std::string::npos) << Text(w);
  EXPECT_NE(Text(w).find("\nhere"), std::string::npos) << Text(w);
  EXPECT_EQ(unitWindow->InputRole(), ProgramTextDocument::kNoInputRole);
  // A unit window closes without asking.
  unitWindow->Close();
  // The device forgot the window: the unit's lines go to the output target.
  w->SetCaret(w->TextLength());
  w->InsertText("DISPLAY(UNIT=LOG) \"later\"");
  Run(w, w->LineStartOf(w->TextLength()));
  EXPECT_NE(Text(w).find("\nlater\n"), std::string::npos) << Text(w);
}

}  // namespace
