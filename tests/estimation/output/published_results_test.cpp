// Every estimation instruction publishes what its report prints: each
// case runs one estimator with its report on, then displays the reserved
// variables; the coefficient table must match %BETA (and %STDERRS and
// %TSTATS where the table has them), and each summary row printed once
// must match its reserved variable. A stale or unset %BETA (MAXIMIZE and
// FIND once left it as uninitialised memory) fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 120 entries: a linear model, a binary and a count outcome, an AR(1)
// series, and a series whose variance moves (for GARCH); fixed seed.
const char* kData =
    "ALLOCATE 120\n"
    "SEED 41\n"
    "SET x1 = %RAN(1.0)\n"
    "SET x2 = %RAN(1.0) + 0.4*x1\n"
    "SET y = 1.0 + 0.8*x1 - 0.5*x2 + %RAN(0.6)\n"
    "SET d = %IF(0.3 + x1 - 0.5*x2 + %RAN(1.0) > 0, 1, 0)\n"
    "SET c = %IF(y > 1.5, 2, %IF(y > 0.5, 1, 0))\n"
    "SET e = %RAN(1.0)\n"
    "SET a = 0.0\n"
    "SET a 2 120 = 0.6*a{1} + e\n"
    "SET h = 1.0\n"
    "SET g = 0.0\n"
    "SET h 2 120 = 0.2 + 0.3*g{1}^2 + 0.5*h{1}\n"
    "SET g 2 120 = SQRT(h)*%RAN(1.0)\n";

// Reserved variables shown after each estimate, tag by tag: every
// coefficient (%BETASYS: the regressors and the extra terms), the
// regressors' %BETA, and the standard errors, t-statistics and %XX
// diagonal when the table has them (they are not published otherwise).
std::string ShowLines(bool beta, bool errors) {
  std::string show = "DISPLAY \"nb\" %ROWS(%BETASYS)\nDISPLAY \"all\" *.############ %BETASYS\n";
  if (beta) show += "DISPLAY \"beta\" *.############ %BETA\n";
  if (errors)
    show += "DISPLAY \"se\" *.############ %STDERRS\n"
            "DISPLAY \"ts\" *.############ %TSTATS\n"
            "DISPLAY \"xx\" *.############ %SEESQ %XDIAG(%XX)\n";
  return show + "DISPLAY \"scalars\" *.############ %NOBS %NDF %LOGL %FUNCVAL %RSS %CONVERGED %NREG %DURBIN\n";
}

// What an instruction's publishing leaves out (its flag word has no
// fit statistics, no counts; no convergence flag): those rows are not
// compared.
enum Unpublished : int { kAll = 0, kNoFit = 1, kNoCounts = 2, kNoConverged = 4 };

struct Case {
  const char* name;
  const char* program;
  int unpublished = kAll;
  bool errors = true;  // the table has standard errors
  bool beta = true;    // %BETA is published
};

const Case kCases[] = {
    {"LINREG", "LINREG y\n# CONSTANT x1 x2\n"},
    {"LINREG instruments", "INSTRUMENTS CONSTANT x1 x2 a\nLINREG(INST) y\n# CONSTANT x1\n"},
    {"AR1", "AR1 y\n# CONSTANT x1 x2\n"},
    {"RREG", "RREG y\n# CONSTANT x1 x2\n", kNoFit | kNoConverged},
    {"STWISE", "STWISE y\n# CONSTANT x1 x2\n"},
    {"RLS", "RLS y\n# CONSTANT x1 x2\n"},
    {"NLLS", "NONLIN b0 b1 b2\nFRML f y = b0 + b1*x1 + b2*x2\nNLLS(FRML=f) y\n"},
    {"MAXIMIZE BFGS",
     "NONLIN m s\nCOMPUTE m = 0.0, s = 1.0\nFRML ll = -0.5*LOG(s^2) - 0.5*(y-m)^2/s^2\n"
     "MAXIMIZE(METHOD=BFGS) ll\n", kNoFit},
    {"MAXIMIZE BHHH",
     "NONLIN m s\nCOMPUTE m = 0.0, s = 1.0\nFRML ll = -0.5*LOG(s^2) - 0.5*(y-m)^2/s^2\n"
     "MAXIMIZE(METHOD=BHHH) ll\n", kNoFit},
    {"MAXIMIZE simplex",
     "NONLIN m s\nCOMPUTE m = 0.0, s = 1.0\nFRML ll = -0.5*LOG(s^2) - 0.5*(y-m)^2/s^2\n"
     "MAXIMIZE(METHOD=SIMPLEX,ITERS=400) ll\n", kNoFit, false},
    {"FIND", "NONLIN u v\nCOMPUTE u = 0.0, v = 0.0\nFIND(METHOD=BFGS,STDERRS) MIN (u-1)^2 + (v+2)^2 + u*v\nEND FIND\n",
     kNoFit | kNoCounts},
    {"NLSYSTEM", "NONLIN b0 b1 g0\nFRML f1 y = b0 + b1*x1\nFRML f2 x2 = g0 + b1*x1\nNLSYSTEM / f1 f2\n", kNoFit},
    {"SUR", "EQUATION e1 y\n# CONSTANT x1\nEQUATION e2 x2\n# CONSTANT x1\nSUR 2\n# e1\n# e2\n", kNoFit},
    {"DDV logit", "DDV(DIST=LOGIT) d\n# CONSTANT x1 x2\n", kNoFit},
    {"DDV probit", "DDV(DIST=PROBIT) d\n# CONSTANT x1 x2\n", kNoFit},
    {"DDV ordered", "DDV(TYPE=ORDERED) c\n# x1 x2\n", kNoFit},
    {"DDV count", "DDV(TYPE=COUNT) c\n# CONSTANT x1\n", kNoFit},
    {"LGT", "LGT d\n# CONSTANT x1 x2\n", kNoFit},
    {"LDV", "LDV(CENSOR=LOWER,LOWER=0.0) y\n# CONSTANT x1 x2\n", kNoFit},
    {"BOXJENK", "BOXJENK(AR=1,CONSTANT) a\n"},
    {"BOXJENK maximum likelihood", "BOXJENK(AR=1,MA=1,MAXL) a\n"},
    // g's 120 entries give GARCH no maximum (it stops with A < 0, B > 1):
    // a sample it converges on.
    {"GARCH",
     "SEED 11\nSET hh = 1.0\nSET gg = 0.0\nSET hh 2 120 = 0.1 + 0.2*gg{1}^2 + 0.7*hh{1}\n"
     "SET gg 2 120 = SQRT(hh)*%RAN(1.0)\nGARCH(P=1,Q=1) / gg\n",
     kNoFit},
    {"ESTIMATE", "SYSTEM 1\nVARIABLES y\nLAGS 1\nDET CONSTANT x1\nEND(SYSTEM)\nESTIMATE\n", kNoFit, false, false},
    {"ITERATE", "EQUATION ei y\n# CONSTANT x1 y{1}\nITERATE ei\n"},
    {"CVMODEL",
     "LINREG(NOPRINT) y\n# CONSTANT x1 x2\nVCV(MATRIX=s)\n# y x2\nNONLIN b1 b2 b3\nCOMPUTE b1 = 1.0, b2 = 0.0, b3 = 1.0\n"
     "CVMODEL(B=||b1,0.0|b2,b3||,DMATRIX=IDENTITY,OBS=120) s\n", kNoFit | kNoCounts},
    // After a regression, so that its saved coefficients are at hand.
    {"DLM",
     "LINREG(NOPRINT) y\n# CONSTANT x1 x2\nNONLIN lsw lsv\nCOMPUTE lsw = 0.0, lsv = 0.0\n"
     "DLM(A=1.0,C=1.0,SW=EXP(lsw),SV=EXP(lsv),Y=a,PRESAMPLE=X0,X0=0.0,SX0=4.0,METHOD=BFGS)\n",
     kNoFit | kNoCounts},
};

struct TableRow {
  double coefficient = 0.0;
  bool withErrors = false;
  double stdError = 0.0, tStat = 0.0;
};

double Number(const std::string& word) {
  if (word == "NA") return std::nan("");
  return std::stod(word);
}

bool IsNumber(const std::string& word) {
  if (word == "NA") return true;
  std::istringstream in(word);
  double v;
  in >> v;
  return !in.fail() && in.eof();
}

// The coefficient rows of every table ("N." first, then a label and
// numbers), in order.
std::vector<TableRow> CoefficientRows(const std::string& output) {
  std::vector<TableRow> rows;
  std::istringstream in(output);
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    if (line.find("*****") != std::string::npos) {
      inTable = true;
      continue;
    }
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (!inTable || w.size() < 3 || w[0].back() != '.' || !IsNumber(w[0].substr(0, w[0].size() - 1))) {
      if (w.empty()) inTable = false;
      continue;
    }
    // Label, then one number or four.
    std::size_t numbers = 0;
    while (numbers < w.size() - 2 && IsNumber(w[w.size() - 1 - numbers])) ++numbers;
    TableRow r;
    if (numbers >= 4) {
      r.coefficient = Number(w[w.size() - 4]);
      r.stdError = Number(w[w.size() - 3]);
      r.tStat = Number(w[w.size() - 2]);
      r.withErrors = true;
    } else {
      r.coefficient = Number(w.back());
    }
    rows.push_back(r);
  }
  return rows;
}

// The number on the one report row that starts with label; false when the
// row is missing or printed more than once.
bool SummaryValue(const std::string& output, const std::string& label, double& value) {
  std::istringstream in(output);
  std::string line;
  int found = 0;
  while (std::getline(in, line)) {
    const std::size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos || line.compare(at, label.size(), label) != 0) continue;
    const std::string rest = line.substr(at + label.size());
    std::istringstream words(rest);
    std::string word;
    if (!(words >> word) || !IsNumber(word)) continue;
    value = Number(word);
    ++found;
  }
  return found == 1;
}

void ExpectPublishedClose(double published, double printed, const std::string& what) {
  if (std::isnan(printed)) {
    EXPECT_TRUE(std::isnan(published)) << what << ": printed NA, published " << published;
    return;
  }
  // Printed values carry at least 5 significant digits.
  EXPECT_NEAR(published, printed, 1e-4 * std::max(1.0, std::fabs(printed)) + 1e-9) << what;
}

class PublishedResultsTest : public testing::TestWithParam<Case> {};

// An earlier model whose %LOGL no estimator may leave standing.
const char* kPlanted = "LINREG(NOPRINT) e\n# CONSTANT\nDISPLAY \"planted\" *.############ %LOGL\n";

TEST_P(PublishedResultsTest, ReservedVariablesEqualTheReport) {
  const Case& c = GetParam();
  ProgramFolder folder;
  const ProgramResult r = folder.Run(std::string(kData) + kPlanted + c.program + ShowLines(c.beta, c.errors));
  ASSERT_EQ(r.status, 0) << c.name << "\n" << r.output;
  const std::size_t shown = r.output.find("DISPLAY \"nb\"");
  ASSERT_NE(shown, std::string::npos);
  const std::size_t own = r.output.find('\n', r.output.find("\nplanted")) + 1;
  ASSERT_GT(own, 0u) << r.output;
  const std::string report = r.output.substr(own, shown - own);
  const std::string name = c.name;

  const std::vector<TableRow> rows = CoefficientRows(report);
  const std::vector<double> nb = TaggedNumbers(r.output, "nb");
  ASSERT_EQ(nb.size(), 1u) << r.output;
  const auto k = static_cast<std::size_t>(nb[0]);
  ASSERT_GT(k, 0u) << name;
  ASSERT_EQ(rows.size(), k) << name << ": table rows against %BETASYS\n" << report;
  const std::vector<double> all = TaggedNumbers(r.output, "all");
  ASSERT_EQ(all.size(), k) << r.output;
  for (std::size_t i = 0; i < k; ++i)
    ExpectPublishedClose(all[i], rows[i].coefficient, name + " %BETASYS(" + std::to_string(i + 1) + ")");

  const std::vector<double> scalars = TaggedNumbers(r.output, "scalars");
  ASSERT_EQ(scalars.size(), 8u) << r.output;
  std::size_t regressors = k;
  if (c.beta) {
    const std::vector<double> beta = TaggedNumbers(r.output, "beta");
    regressors = beta.size();
    ASSERT_GT(regressors, 0u) << r.output;
    ASSERT_LE(regressors, k) << r.output;
    for (std::size_t i = 0; i < regressors; ++i)
      ExpectPublishedClose(beta[i], rows[i].coefficient, name + " %BETA(" + std::to_string(i + 1) + ")");
    EXPECT_EQ(scalars[6], static_cast<double>(regressors)) << name << " %NREG";
  }

  if (c.errors) {
    const std::vector<double> se = TaggedNumbers(r.output, "se"), ts = TaggedNumbers(r.output, "ts");
    const std::vector<double> xx = TaggedNumbers(r.output, "xx");
    ASSERT_EQ(se.size(), regressors) << r.output;
    ASSERT_EQ(ts.size(), regressors) << r.output;
    ASSERT_EQ(xx.size(), regressors + 1) << r.output;
    for (std::size_t i = 0; i < regressors; ++i) {
      ASSERT_TRUE(rows[i].withErrors) << name << " row " << i + 1;
      ExpectPublishedClose(se[i], rows[i].stdError, name + " %STDERRS(" + std::to_string(i + 1) + ")");
      ExpectPublishedClose(ts[i], rows[i].tStat, name + " %TSTATS(" + std::to_string(i + 1) + ")");
      // %XX is the covariance the standard errors come from, scaled by
      // %SEESQ for small-sample statistics (where %SEESQ is published).
      const double v = xx[i + 1], se2 = rows[i].stdError * rows[i].stdError;
      if (se2 == 0.0 || std::isnan(xx[0])) continue;
      const bool plain = std::fabs(v - se2) <= 1e-3 * se2, scaled = std::fabs(v * xx[0] - se2) <= 1e-3 * se2;
      EXPECT_TRUE(plain || scaled) << name << " %XX(" << i + 1 << ") " << v << " against se^2 " << se2;
    }
  }

  const struct {
    const char* label;
    std::size_t index;
    int needs;
  } summary[] = {
      {"Usable Observations", 0, kNoCounts}, {"Degrees of Freedom", 1, kNoFit},
      {"Log Likelihood", 2, kAll},           {"Function Value", 3, kAll},
      {"Sum of Squared Residuals", 4, kNoFit}, {"Durbin-Watson Statistic", 7, kAll},
  };
  for (const auto& s : summary) {
    double printed = 0.0;
    if ((c.unpublished & s.needs) == 0 && SummaryValue(report, s.label, printed))
      ExpectPublishedClose(scalars[s.index], printed, name + " " + s.label);
  }
  // Each estimator sets or clears the %LOGL it owns.
  const std::vector<double> planted = TaggedNumbers(r.output, "planted");
  ASSERT_EQ(planted.size(), 1u) << r.output;
  EXPECT_NE(scalars[2], planted[0]) << name << " left the earlier model's %LOGL";
  const bool converged = report.find("Convergence in") != std::string::npos;
  const bool notConverged = report.find("NO CONVERGENCE") != std::string::npos;
  if ((c.unpublished & kNoConverged) == 0 && (converged || notConverged)) {
    EXPECT_EQ(scalars[5], converged ? 1.0 : 0.0) << name << " %CONVERGED";
  }
}

INSTANTIATE_TEST_SUITE_P(Estimators, PublishedResultsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace
