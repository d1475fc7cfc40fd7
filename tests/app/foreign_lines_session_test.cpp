// Lines of other packages typed in the workbench, where an error does not
// end the session: a line whose word is read as an instruction that would
// replace a series in place, or an IF on a series' number, stops with its
// message and leaves the series as it was; the next line runs.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/interactive_session_fixture.h"
#include "tests/support/program_run.h"

namespace {

using ForeignLinesSessionTest = InteractiveSessionFixture;

TEST_F(ForeignLinesSessionTest, ALineThatWouldReplaceASeriesStopsAndTheSeriesKeepsItsValues) {
  struct Case {
    const char* line;
    const char* message;  // the start of the message
    const char* form;     // what its line must name
  };
  const Case cases[] = {
      {"logs x", "## 3290 LOGS is read as LOG", "SET l_x = log(x)"},
      {"logit x const y", "## 3290 LOGIT is read as LOG", "DDV(DISTRIBUTION=LOGIT)"},
      {"setobs 1 1990:1", "## 3290 SETOBS is read as SET", "CALENDAR(M) 2010:1"},
      {"if x > 1 ; SET x = 0", "## 3430 X is a series: compared with a number", "%AVG(X)"},
      {"WHILE x < 100 { SET x = x*2 }", "## 3430 X is a series: compared with a number", "%MAXVALUE(X)"},
      // y and z (series 1 and 2) read as the range: LOG would write over x.
      {"LOG x y z", "## 3390 LOG reads Y and Z", "LOG x /"},
  };
  ProgramTextDocument* w = OpenWindow("ALLOCATE 5\nSET y = 2*t\nSET z = 3*t\n");
  Run(w, 0, w->TextLength());
  // Types a line at the end of the window and runs it; what it printed.
  const auto enter = [&](const std::string& line) {
    const std::size_t before = Text(w).size();
    w->SetCaret(w->TextLength());
    w->InsertText(line + "\n");
    Run(w, w->LineStartOf(w->TextLength() - 1));
    return Text(w).substr(before);
  };
  for (const Case& c : cases) {
    enter("SET x = t");
    const std::string out = enter(c.line);
    const std::size_t at = out.find(c.message);
    ASSERT_NE(at, std::string::npos) << c.line << "\n" << out;
    EXPECT_NE(out.substr(at, out.find('\n', at) - at).find(c.form), std::string::npos) << c.line << "\n" << out;
    EXPECT_EQ(out.find("## "), at) << c.line << "\n" << out;
    // x is still 1 ... 5: its sum 15, its last entry 5.
    const std::string kept = enter("DISPLAY \"kept\" %SUM(x) x(5)");
    EXPECT_EQ(testsupport::TaggedNumbers(kept, "kept"), (std::vector<double>{15.0, 5.0})) << c.line << "\n" << kept;
  }
  w->SetTextFlag(0);
}

}  // namespace
