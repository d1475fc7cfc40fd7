// Every instruction that declares ROBUSTERRORS or CLUSTER, found in the
// instruction table, has a row here and runs three times on data whose
// errors spread with a regressor: as it is, with ROBUSTERRORS and with
// CLUSTER alone. The robust and clustered standard errors differ from the
// classic ones and from each other, and each report names its kind in the
// line under the method line (the classic one names neither).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/batch/startup.h"
#include "language/statements/instruction_def.h"
#include "language/statements/option_vocabulary.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

constexpr const char* kWhiteHeading = "With Heteroscedasticity-Consistent (Eicker-White) Standard Errors";
constexpr const char* kAdjustedHeading = "With Heteroscedasticity/Misspecification Adjusted Standard Errors";
constexpr const char* kClusteredHeading = "With Clustered Standard Error Calculations";

// 200 entries: y and w2 linear in x and z with errors whose spread grows
// with x (and z), yb and ycen a binary and a censored view of y, e a
// GARCH(1,1) series with t(5) innovations, g clusters of five entries.
constexpr const char* kData =
    "SEED 29\n"
    "SET x = %RAN(1.0)\n"
    "SET z = %RAN(1.0)\n"
    "SET y = 1.0 + x + 0.5*z + %RAN(1.0)*EXP(0.8*x)\n"
    "SET w2 = 0.5 - x + 0.3*z + %RAN(1.0)*EXP(0.6*z)\n"
    "SET yb = y > 1.0\n"
    "SET ycen = %MAX(y, 0.0)\n"
    "SET g = FIX((t - 1)/5)\n"
    "SET e = %RAN(1.0)\n"
    "SET h = 1.0\n"
    "DO i = 2, 200\n"
    "   COMPUTE h(i) = 0.2 + 0.2*e(i-1)**2 + 0.6*h(i-1)\n"
    "   COMPUTE e(i) = sqrt(0.6*h(i))*%RANT(5.0)\n"
    "END DO\n";

// One instruction: its calendar and set-up, the statement with OPT where
// the option goes (after an option it always takes), the values it shows,
// and the line its ROBUSTERRORS report carries (null: it has no such
// option). Reports: every row but MCOV, which prints only its matrix.
struct Case {
  const char* word;
  const char* calendar;
  const char* setup;
  const char* statement;
  const char* shown;
  const char* robustHeading;
  bool report = true;
};

const char* kPlain = "ALLOCATE 200\n";
const char* kPanel = "CALENDAR(PANELOBS=10)\nALLOCATE 20//10\n";
const char* kThree = "%STDERRS(1) %STDERRS(2) %STDERRS(3)";

const Case kCases[] = {
    {"LINREG", kPlain, "", "LINREG(PRINT OPT) y\n# CONSTANT x z\n", kThree, kWhiteHeading},
    {"STWISE", kPlain, "", "STWISE(PRINT,FORCE=3 OPT) y\n# CONSTANT x z\n", kThree, kWhiteHeading},
    {"PREGRESS", kPanel, "", "PREGRESS(METHOD=FIXED OPT) y\n# x z\n", "%STDERRS(1) %STDERRS(2)", kWhiteHeading},
    {"PRBIT", kPlain, "", "PRBIT(PRINT OPT) yb\n# CONSTANT x z\n", kThree, kAdjustedHeading},
    {"LGT", kPlain, "", "LGT(PRINT OPT) yb\n# CONSTANT x z\n", kThree, kAdjustedHeading},
    {"DDV", kPlain, "", "DDV(DIST=LOGIT OPT) yb\n# CONSTANT x z\n", kThree, kAdjustedHeading},
    {"LDV", kPlain, "", "LDV(CENSOR=LOWER,LOWER=0.0 OPT) ycen\n# CONSTANT x z\n", kThree, kAdjustedHeading},
    {"NLLS", kPlain, "NONLIN b0 b1 b2\nFRML f y = b0 + b1*x + b2*z\n",
     "COMPUTE b0 = 0.0, b1 = 0.0, b2 = 0.0\nNLLS(FRML=f OPT) y\n", kThree, kWhiteHeading},
    {"MAXIMIZE", kPlain,
     "NONLIN b0 b1 b2 s\nFRML logl = -LOG(s) - 0.5*((y - b0 - b1*x - b2*z)/s)**2\n",
     "COMPUTE b0 = 0.0, b1 = 0.0, b2 = 0.0, s = 1.0\nMAXIMIZE(METHOD=BHHH OPT) logl\n", kThree,
     kAdjustedHeading},
    {"SUR", kPlain, "EQUATION e1 y\n# CONSTANT x z\nEQUATION e2 w2\n# CONSTANT x z\n",
     "SUR(PRINT OPT) 2\n# e1\n# e2\n", "%STDERRS(1) %STDERRS(2) %STDERRS(3) %STDERRS(4) %STDERRS(5) %STDERRS(6)",
     kAdjustedHeading},
    {"NLSYSTEM", kPlain,
     "NONLIN a0 a1 a2 c0 c1 c2\nFRML f1 y = a0 + a1*x + a2*z\nFRML f2 w2 = c0 + c1*x + c2*z\n",
     "COMPUTE a0 = 0.0, a1 = 0.0, a2 = 0.0, c0 = 0.0, c1 = 0.0, c2 = 0.0\nNLSYSTEM(PRINT OPT) / f1 f2\n",
     "%STDERRS(1) %STDERRS(2) %STDERRS(3) %STDERRS(4) %STDERRS(5) %STDERRS(6)", kAdjustedHeading},
    {"GARCH", kPlain, "", "GARCH(P=1,Q=1,METHOD=BHHH OPT) / e\n", "%STDERRS(1) %STDERRS(2) %STDERRS(3) %STDERRS(4)",
     kAdjustedHeading},
    {"MCOV", kPlain, "LINREG(NOPRINT) y\n# CONSTANT x z\nSET u = %RESIDS\n",
     "MCOV(MATRIX=m OPT) / u\n# CONSTANT x\n", "m(1,1) m(2,1) m(2,2)", nullptr, false},
};

// The instructions whose declared (and applied) options include `token`.
std::set<std::string> Declaring(const char* token) {
  std::set<std::string> words;
  const InstructionDef* table = ::InstructionTable();
  for (int i = 0; i < InstructionCount(); ++i) {
    const std::int32_t* d = OptionDescriptorStream() + table[i].firstOption;
    for (int k = 0; k < table[i].optionCount; ++k, d += DescriptorLength(d))
      if (std::string(OptionTokenTable()[d[kDescToken]].text) == token && !OptionUnapplied(d))
        words.insert(InstructionWord(i + 1));
  }
  return words;
}

std::string WithOption(std::string statement, const std::string& option) {
  statement.replace(statement.find(" OPT"), 4, option);
  return statement;
}

// The largest |a_i / b_i - 1|.
double LargestGap(const std::vector<double>& a, const std::vector<double>& b) {
  double gap = 0.0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) gap = std::max(gap, std::fabs(a[i] / b[i] - 1.0));
  return gap;
}

bool Has(const ProgramResult& r, const char* text) { return r.output.find(text) != std::string::npos; }

TEST(RobustErrorsTable, EveryInstructionWithTheOptionsHasARow) {
  InstallInterpreter();
  std::set<std::string> robust, clustered;
  for (const Case& c : kCases) {
    if (c.robustHeading) robust.insert(c.word);
    clustered.insert(c.word);
  }
  EXPECT_EQ(Declaring("ROB"), robust);
  EXPECT_EQ(Declaring("CLU"), clustered);
}

TEST(RobustErrorsTable, RobustAndClusteredErrorsDifferFromClassicAndAreNamed) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    ProgramFolder folder;
    const auto run = [&](const std::string& option) {
      const ProgramResult r = folder.Run(std::string(c.calendar) + kData + c.setup + WithOption(c.statement, option) +
                                         "DISPLAY \"shown\" *.############ " + c.shown + "\n");
      EXPECT_EQ(r.status, 0) << r.errors << r.output;
      return r;
    };
    const ProgramResult classic = run("");
    const ProgramResult clustered = run(",CLUSTER=g");
    const std::vector<double> base = TaggedNumbers(classic.output, "shown");
    const std::vector<double> byCluster = TaggedNumbers(clustered.output, "shown");
    ASSERT_FALSE(base.empty()) << classic.output;
    ASSERT_EQ(byCluster.size(), base.size()) << clustered.output;
    EXPECT_GT(LargestGap(byCluster, base), 0.01) << clustered.output;
    if (c.report) {
      EXPECT_FALSE(Has(classic, c.robustHeading ? c.robustHeading : kWhiteHeading)) << classic.output;
      EXPECT_FALSE(Has(classic, kClusteredHeading)) << classic.output;
      EXPECT_TRUE(Has(clustered, kClusteredHeading)) << clustered.output;
    }
    if (!c.robustHeading) continue;
    const ProgramResult robust = run(",ROBUSTERRORS");
    const std::vector<double> byRobust = TaggedNumbers(robust.output, "shown");
    ASSERT_EQ(byRobust.size(), base.size()) << robust.output;
    EXPECT_GT(LargestGap(byRobust, base), 0.01) << robust.output;
    EXPECT_GT(LargestGap(byRobust, byCluster), 0.01) << robust.output;
    EXPECT_TRUE(Has(robust, c.robustHeading)) << robust.output;
  }
}

}  // namespace
