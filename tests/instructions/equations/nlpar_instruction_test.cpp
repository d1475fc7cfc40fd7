// NLPAR stores each option that is written into the process-wide
// optimiser settings and leaves the others as they were.
#include <gtest/gtest.h>

#include "estimation/optimization/nlpar_settings.h"
#include "instructions/equations/equation_instructions.h"
#include "tests/language/interpreter/interpreter_fixture.h"
#include "tests/support/data_families.h"

namespace {

// Runs NLPAR statements and reads the result straight from the global nlparSettings. That object
// outlives a test, so SetUp keeps a copy and puts fresh defaults in its place, and TearDown
// restores the copy. Each test therefore starts from the defaults and leaves nothing behind for
// others.
class NlparInstruction : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    RegisterDataFamilies();
    RegisterEquationInstructions();
    saved_ = nlparSettings;
    nlparSettings = NLPARSettings{};
  }
  void TearDown() override {
    nlparSettings = saved_;
    InterpreterTest::TearDown();
  }

 private:
  NLPARSettings saved_;
};

TEST_F(NlparInstruction, EveryOptionReachesItsField) {
  // Options are given by shortened names. Those that take a word are stored as a number: VAL
  // becomes 1, BES 3 and FOU 3.
  RunProgram(
      "NLPAR(CRI=VAL,CVCRIT=0.001,SUB=40,ALPHA=0.002,DEL=0.2,CRO=0.3,SCA=0.5,MUT=BES,POP=4,EXACTLINE,MAR,"
      "JIG=20,THE=0.02,DERIVES=FOU,PEN=0.6,ASC=0.8,AIN=10,AOU=2.5,AVA=1.5)\n");
  const NLPARSettings& s = nlparSettings;
  EXPECT_EQ(s.criterionOnValue, 1);
  EXPECT_EQ(s.cvCrit, 0.001);
  EXPECT_EQ(s.subiterations, 40);
  EXPECT_EQ(s.alpha, 0.002);
  EXPECT_EQ(s.delta, 0.2);
  EXPECT_EQ(s.crossover, 0.3);
  EXPECT_EQ(s.scaleFactor, 0.5);
  EXPECT_EQ(s.mutate, 3);
  EXPECT_EQ(s.population, 4);
  EXPECT_EQ(s.exactLine, 1);
  EXPECT_EQ(s.marquardt, 1);
  EXPECT_EQ(s.jiggle, 20);
  EXPECT_EQ(s.theta, 0.02);
  EXPECT_EQ(s.derives, 3);
  EXPECT_EQ(s.penalty, 0.6);
  EXPECT_EQ(s.annealScale, 0.8);
  EXPECT_EQ(s.annealInner, 10);
  EXPECT_EQ(s.annealOuter, 2.5);
  EXPECT_EQ(s.annealAdjust, 1.5);
  // Not settable by NLPAR.
  EXPECT_EQ(s.iterations, 100);
  EXPECT_EQ(s.marquardtFactor, 10.0);
}

TEST_F(NlparInstruction, OptionsLeftOutKeepTheirValues) {
  // SUB=50 has to survive two later statements that do not name it, while NOMAR in the second
  // undoes the MAR of the first.
  RunProgram("NLPAR(SUB=50,MAR)\nNLPAR(CRI=COE,NOMAR)\nNLPAR(DEL=0.3)\n");
  const NLPARSettings& s = nlparSettings;
  EXPECT_EQ(s.subiterations, 50);
  EXPECT_EQ(s.marquardt, 0);
  EXPECT_EQ(s.criterionOnValue, 0);
  EXPECT_EQ(s.delta, 0.3);
  // None of the three statements names these last fields, so they still show the defaults SetUp
  // put in.
  EXPECT_EQ(s.cvCrit, 0.00001);
  EXPECT_EQ(s.mutate, 2);
  EXPECT_EQ(s.derives, 1);
}

}  // namespace
