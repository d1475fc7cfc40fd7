// %LAGRANGE has one meaning in every instruction that sets it, LQPROG's:
// the derivative of the optimum of the function the instruction reports
// with respect to each constraint's right-hand side. Checked against the
// change of the optimum when the program moves that right-hand side either
// way and estimates again, for maxima and minima, bounds from above and
// below, a general and an equality constraint; the report names the
// constraints that bind (warning 3323), and warning 3321 gives the reason
// that applies to a standard error of 0.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

struct LagrangeCase {
  const char* name;
  const char* parameters;  // the NONLIN list before the constraint
  const char* constraint;  // with {c} for its right-hand side
  double c;
  const char* fit;         // starting values and the estimation
  const char* value;       // the reported optimum
};

const LagrangeCase kCases[] = {
    {"MAXIMIZE, upper bound", "a b s2", "a<={c}", 0.8, "COMPUTE a = 0.0, b = 0.0, s2 = 1.0\nMAXIMIZE(NOPRINT) logl",
     "%FUNCVAL"},
    {"MAXIMIZE, lower bound", "a b s2", "a>={c}", 1.3, "COMPUTE a = 2.0, b = 0.0, s2 = 1.0\nMAXIMIZE(NOPRINT) logl",
     "%FUNCVAL"},
    {"FIND MIN, lower bound", "a b", "b>={c}", 0.7,
     "COMPUTE a = 0.0, b = 1.0\nFIND(METHOD=BFGS,NOPRINT) MIN (a-1)**2+(b-0.5)**2+a*b\nEND FIND", "%FUNCVAL"},
    {"FIND MAX, lower bound", "a b", "b>={c}", 0.7,
     "COMPUTE a = 0.0, b = 1.0\nFIND(METHOD=BFGS,NOPRINT) MAX -(a-1)**2-(b-0.5)**2-a*b\nEND FIND", "%FUNCVAL"},
    {"NLLS, general constraint", "a b", "a+b<={c}", 1.2, "COMPUTE a = 0.0, b = 0.0\nNLLS(FRML=line,NOPRINT) y",
     "%RSS"},
    {"NLLS, equality", "a b", "a=={c}", 0.9, "COMPUTE a = 0.0, b = 0.0\nNLLS(FRML=line,NOPRINT) y", "%RSS"},
    {"DLM, variance bound", "sw sv", "sw>={c}", 0.5,
     "COMPUTE sw = 1.0, sv = 1.0\nDLM(A=1.0,C=1.0,SW=sw,SV=sv,Y=y,PRESAMPLE=DIFFUSE,METHOD=BFGS,NOPRINT)", "%LOGL"},
};

TEST(LagrangeConvention, MultipliersAreTheOptimumsDerivativeInTheRightHandSide) {
  constexpr double kStep = 1e-3;
  std::string program =
      "ALLOCATE 200\nSEED 9\nSET x = %RAN(1.0)\nSET y = 1.0 + 0.5*x + %RAN(0.8)\nNONLIN a b s2\n"
      "FRML logl = -0.5*LOG(2*%PI*s2) - 0.5*(y - a - b*x)**2/s2\nFRML line y = a + b*x\n";
  for (std::size_t k = 0; k < std::size(kCases); ++k) {
    const LagrangeCase& c = kCases[k];
    for (const double shift : {0.0, kStep, -kStep}) {
      std::string constraint = c.constraint;
      constraint.replace(constraint.find("{c}"), 3, testsupport::PythonList({c.c + shift}));
      program += std::string("NONLIN ") + c.parameters + " " + constraint + "\n" + c.fit + "\n";
      program += "DISPLAY \"case" + std::to_string(k) + "\" *.################ %CONVERGED " + c.value +
                 (shift == 0.0 ? " %LAGRANGE(1)" : "") + "\n";
    }
  }
  ProgramFolder folder;
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  for (std::size_t k = 0; k < std::size(kCases); ++k) {
    SCOPED_TRACE(kCases[k].name);
    const std::vector<double> v = TaggedNumbers(r.output, "case" + std::to_string(k));
    ASSERT_EQ(v.size(), 7u) << r.output;
    EXPECT_EQ(v[0], 1.0);
    EXPECT_EQ(v[3], 1.0);
    EXPECT_EQ(v[5], 1.0);
    const double derivative = (v[4] - v[6]) / (2.0 * kStep);
    ExpectAllNear({v[2]}, {derivative}, 1e-4, 1e-5, "multiplier against the moved optimum");
  }
}

// A general constraint that binds is named, and each standard error of 0
// is told by its own reason.
TEST(LagrangeConvention, BindingConstraintsAreNamedAndZeroErrorsTheirReason) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "ALLOCATE 200\nSEED 9\nSET x = %RAN(1.0)\nSET y = 1.0 + 0.5*x + %RAN(0.8)\n"
      "NONLIN a b c a+b<=1.2\nFRML f y = a + b*x + 0.0*c\nCOMPUTE a = 0.0, b = 0.0, c = 1.0\nNLLS(FRML=f) y\n"
      "NONLIN a b s2 a<=0.8\nFRML logl = -0.5*LOG(2*%PI*s2) - 0.5*(y - a - b*x)**2/s2\n"
      "COMPUTE a = 0.0, b = 0.0, s2 = 1.0\nMAXIMIZE logl\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  for (const char* text : {"## 3323 The constraints a+b<=1.2 bind at the estimates",
                           "because the residual series does not change with c (it drops out)",
                           "## 3323 The constraints a<=0.8 bind at the estimates",
                           "because a sits on its bound a<=0.8 (a bound its NONLIN constraint sets)"})
    EXPECT_NE(r.output.find(text), std::string::npos) << text << "\n" << r.output;
}

}  // namespace
