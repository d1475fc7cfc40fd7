// Data written to the unit OUTPUT in the workbench reach the window the
// output goes to, as they reach the output file in batch: COPY in a table
// and in the free format, PRT of the edited file, REPORT in a table
// format; a binary format is refused with the unit's mode (1802).
#include <gtest/gtest.h>

#include <string>

#include "tests/app/interactive_session_fixture.h"

namespace {

class DataToOutputWindowTest : public InteractiveSessionFixture {
 protected:
  // The writers show a progress box, which lets the frame count as not
  // busy while it is up: the run has ended when its window is idle again.
  void RunAll(ProgramTextDocument* w) {
    Run(w, 0, w->TextLength());
    platform::GuiCalls::Instance().ServeUntil(
        [&] { return w->CurrentRunState() == ProgramTextDocument::kIdle && !app_->IsBusy(); });
    system_.Dispatch(false);
  }
};

TEST_F(DataToOutputWindowTest, EveryTextWriterReachesTheOutputWindow) {
  const std::string edited = dir_.path() + "/x.zol";
  ProgramTextDocument* w = OpenWindow(
      "ALLOCATE 3\nSET a = t*1.5\n"
      "COPY(FORMAT=CDF,UNIT=OUTPUT) / a\n"
      "COPY(FORMAT=FREE,UNIT=OUTPUT) / a\n"
      "REPORT(ACTION=DEFINE)\nREPORT(ACTION=MODIFY,ATROW=1,ATCOL=1) 7 8\n"
      "REPORT(ACTION=SHOW,FORMAT=CDF,UNIT=OUTPUT)\n"
      "DEDIT(NEW) \"" + edited + "\"\nSTORE a\nPRT a\nPRT(FORMAT=CDF,UNIT=OUTPUT) a\n"
      "DISPLAY \"done\"\n");
  RunAll(w);
  const std::string text = Text(w);
  EXPECT_EQ(text.find("## "), std::string::npos) << text;
  for (const char* line : {"\n\"A\",1.500000,3.000000,4.500000\n", "\n1.500000 3.000000 4.500000\n", "\n7,8\n",
                           "\n         1      1.50000      3.00000      4.50000\n", "\n\"\",\"000001\",\"000002\",\"000003\"\n",
                           "\ndone\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(DataToOutputWindowTest, ABinaryFormatIsRefusedByTheOutputsMode) {
  ProgramTextDocument* w = OpenWindow("ALLOCATE 3\nSET a = t\nCOPY(FORMAT=XLSX,UNIT=OUTPUT) / a\n");
  RunAll(w);
  EXPECT_NE(Text(w).find("## 1802 Unit SCREEN is already open: Writing In Text Mode"), std::string::npos) << Text(w);
}

}  // namespace
