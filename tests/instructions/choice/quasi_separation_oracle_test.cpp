// Quasi-separation on labour-force participation (Mroz 1987; gretl's
// mroz87 sample file): the dummy KIDS3 (three children under six) is 1
// only for three women out of the labour force, so its coefficient heads
// for minus infinity and no finite maximum exists. Each binary model names
// it (warning 3480), and the rest of its estimates are those of the same
// model fitted without those rows and without KIDS3 (statsmodels' Logit
// and Probit to full precision): the fit the warning tells the user to
// make, which the observations KIDS3 separates no longer move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::PythonInFolder;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

TEST(QuasiSeparationOracle, TheSeparatingDummyIsNamedAndTheRestIsTheFitWithoutIt) {
  if (!testsupport::PythonHas({"numpy", "pandas", "statsmodels"})) GTEST_SKIP() << "statsmodels missing";
  struct Case {
    const char* instruction;
    const char* options;
    const char* model;  // statsmodels' class
  };
  const Case cases[] = {
      {"LGT", "", "Logit"}, {"PRB", "", "Probit"}, {"DDV", "DISTRIBUTION=LOGIT,", "Logit"}, {"DDV", "", "Probit"}};
  ProgramFolder folder;
  folder.Write("mroz87.csv",
               testsupport::ReadFile(testsupport::SourceDir() + "/tests/programs/choice/mroz87.csv"));
  for (const Case& c : cases) {
    const ProgramResult r = folder.Run(std::string("ALLOCATE 753\nOPEN DATA mroz87.csv\n"
                                                   "DATA(FORMAT=CDF,ORG=COL) 1 753 LFP WA WE KL6 AX\n"
                                                   "SET KIDS3 = KL6 >= 3\nSET WE17 = WE >= 17\n") +
                                       c.instruction + "(" + c.options +
                                       "NOPRINT) LFP\n# CONSTANT WA WE17 KIDS3\n"
                                       "DISPLAY \"b\" *.############ %BETA(1) %BETA(2) %BETA(3) %BETA(4)\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("## 3480 KIDS3 predicts the outcome: at each of the 3 observations where it is 1 the "
                            "dependent variable is 0"),
              std::string::npos)
        << c.instruction << r.output;
    const std::vector<double> got = TaggedNumbers(r.output, "b");
    ASSERT_EQ(got.size(), 4u) << r.output;
    EXPECT_LT(got[3], -5.0) << c.instruction;
    const std::vector<double> want = PythonInFolder(
        folder, std::string("import warnings; warnings.simplefilter('ignore')\n"
                            "import pandas as pd, statsmodels.api as sm\n"
                            "d = pd.read_csv('mroz87.csv'); d = d[d.KL6 < 3]\n"
                            "X = np.column_stack([np.ones(len(d)), d.WA, (d.WE >= 17).astype(float)])\n"
                            "print(*sm.") +
                    c.model + "(d.LFP, X).fit(disp=0, tol=1e-12, maxiter=100).params)\n");
    ExpectAllNear({got[0], got[1], got[2]}, want, 1e-7, 1e-9, c.instruction);
  }
}

}  // namespace
