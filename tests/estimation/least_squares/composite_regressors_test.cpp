// Restating a fit on encoded series in their components, on records small
// enough to check A b and A V A' by hand: a component named twice, a term
// shared by a plain regressor and a component, a trailing parameter that
// passes through with its label, an encoding of no terms, and a record
// without encoded regressors left alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "estimation/least_squares/composite_regressors.h"
#include "estimation/output/reg_work.h"
#include "estimation/regressors/term_data.h"
#include "language/values/equation_value.h"
#include "language/values/series_encoding.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"
#include "language/values/value_factory.h"
#include "numerics/matrix/sym_packed.h"
#include "tests/language/values/series_fixture.h"

namespace {

class CompositeRegressorsTest : public SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    MemPushTemp();
  }
  void TearDown() override {
    MemPopTemp();
    SeriesTest::TearDown();
  }
  static SERIES* Series(const char* name) {
    auto* s = static_cast<SERIES*>(CreateValueOfType(kPoolPermanent, typeid_::kSeriesReal));
    s->SetName(name);
    return s;
  }
  // A record of the terms plus `extra` trailing rows, with coefficients b
  // and the packed covariance V over all of them.
  static RegWork Record(const std::vector<RegressorTerm>& terms, std::int32_t extra, const std::vector<double>& b,
                        const std::vector<double>& V) {
    RegWork w;
    InitRegWork(w);
    w.regressorCount = static_cast<std::int32_t>(terms.size());
    AllocRegWork(w, extra);
    for (std::size_t i = 0; i < terms.size(); ++i) w.terms[i] = terms[i];
    for (std::size_t i = 0; i < b.size(); ++i) w.coefficients[i] = b[i];
    for (std::size_t i = 0; i < V.size(); ++i) w.covariance[i] = V[i];
    w.leastSquaresFit = 1;
    w.robustRequested = 1;
    return w;
  }
};

TEST_F(CompositeRegressorsTest, CoefficientsAndCovarianceAreMappedThroughTheComponents) {
  SERIES* x = Series("X");
  SERIES* z = Series("Z");
  SERIES* e = Series("E");
  // E = X + 2 X (the same component twice adds up) - 0.5 Z{1}.
  const RegressorTerm parts[] = {{x, 0}, {x, 0}, {z, 1}};
  const double weights[] = {1.0, 2.0, -0.5};
  SetSeriesEncoding(e, parts, weights, 3, false);
  // Regressors E{1} and X{1}, then rho. New terms X{1} (shared), Z{2}:
  // A = |3 1 0|, b = (2, 5, 0.4).
  //     |-.5 0 0|
  //     |0 0 1|
  const std::vector<double> V = {4.0,           // (0,0)
                                 1.0, 9.0,      // (1,0) (1,1)
                                 0.5, 0.2, 0.25};
  RegWork w = Record({{e, 1}, {x, 1}}, 1, {2.0, 5.0, 0.4}, V);
  std::strcpy(LabelAt(w, 2), "RHO");
  ASSERT_TRUE(ExpandCompositeRegressors(w));

  ASSERT_EQ(w.regressorCount, 2);
  EXPECT_EQ(w.extra, 1);
  EXPECT_TRUE(SameTerm(w.terms[0], {x, 1}));
  EXPECT_TRUE(SameTerm(w.terms[1], {z, 2}));
  EXPECT_EQ(std::string(LabelAt(w, 0)), "X{1}");
  EXPECT_EQ(std::string(LabelAt(w, 1)), "Z{2}");
  EXPECT_EQ(std::string(LabelAt(w, 2)), "RHO");
  EXPECT_DOUBLE_EQ(w.coefficients[0], 3 * 2.0 + 5.0);
  EXPECT_DOUBLE_EQ(w.coefficients[1], -0.5 * 2.0);
  EXPECT_DOUBLE_EQ(w.coefficients[2], 0.4);
  // A V A' element by element: rows a0 = (3,1,0), a1 = (-.5,0,0), a2 = (0,0,1).
  const double want[] = {
      9 * 4.0 + 2 * 3 * 1.0 + 9.0,  // a0 V a0
      -0.5 * (3 * 4.0 + 1.0),       // a1 V a0
      0.25 * 4.0,                   // a1 V a1
      3 * 0.5 + 0.2,                // a2 V a0
      -0.5 * 0.5,                   // a2 V a1
      0.25,                         // a2 V a2
  };
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(w.covariance[i], want[i]) << i;
  // What the fit's set-up chose survives the reallocation; the column data
  // follow the new terms.
  EXPECT_EQ(w.leastSquaresFit, 1);
  EXPECT_EQ(w.robustRequested, 1);
  const double* pointers[2];
  TermDataPointers(w.terms, 2, pointers);
  EXPECT_EQ(w.columnData[0], pointers[0]);
  EXPECT_EQ(w.columnData[1], pointers[1]);
}

TEST_F(CompositeRegressorsTest, AnEncodingOfNoTermsDropsItsCoefficient) {
  SERIES* e = Series("E");
  SetSeriesEncoding(e, nullptr, nullptr, 0, false);
  RegWork w = Record({{ConstantSeries(), 0}, {e, 0}}, 0, {1.5, 7.0}, {2.0, 0.3, 5.0});
  ASSERT_TRUE(ExpandCompositeRegressors(w));
  ASSERT_EQ(w.regressorCount, 1);
  EXPECT_EQ(w.coefficients[0], 1.5);
  EXPECT_EQ(w.covariance[0], 2.0);
  EXPECT_EQ(std::string(LabelAt(w, 0)), "Constant");
}

TEST_F(CompositeRegressorsTest, PlainRegressorsAreLeftAlone) {
  SERIES* x = Series("X");
  RegWork w = Record({{ConstantSeries(), 0}, {x, 2}}, 0, {1.0, 2.0}, {1.0, 0.5, 3.0});
  double* before = w.coefficients;
  EXPECT_FALSE(ExpandCompositeRegressors(w));
  EXPECT_EQ(w.coefficients, before);
  EXPECT_EQ(w.regressorCount, 2);
}

}  // namespace
