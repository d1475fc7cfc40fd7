// Nearest-name proposals for a misspelt name, with scores checked against
// the longest-common-subsequence form of the similarity measure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "language/values/symbols.h"
#include "tests/language/values/values_fixture.h"

namespace {

using SimilarNamesTest = ValuesTest;

// The number of deletions and insertions turning a into b is
// |a| + |b| - 2 LCS(a, b); f is half of it, g half the total length, and
// the score ((g - f) / g) ^ (0.15 g).
double ExpectedScore(const std::string& a, const std::string& b) {
  // The extra row and column of zeros stand for empty prefixes, so the recurrence needs no special
  // case at the edges. The last cell holds the length of the longest common subsequence.
  std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j)
      lcs[i][j] = a[i - 1] == b[j - 1] ? lcs[i - 1][j - 1] + 1 : std::max(lcs[i - 1][j], lcs[i][j - 1]);
  // For LINREG and LINREGG the lengths are 6 and 7 and the common part 6, so g = 6.5, f = 0.5 and
  // the score is about 0.925. At least one name must be non-empty, or g is zero.
  const double g = (a.size() + b.size()) / 2.0;
  const double f = (a.size() + b.size() - 2.0 * lcs[a.size()][b.size()]) / 2.0;
  return std::pow((g - f) / g, 0.15 * g);
}

TEST_F(SimilarNamesTest, ProposesNamesScoringAboveFourFifthsBestFirst) {
  const char* names[] = {"LINREG", "LINREGS", "LINEAR", "NOBS", "%NOBS", "GARCH", "REGLIN", "LINREGRESS"};
  for (const char* n : names) DefineSymbol(n, nullptr, symbolcode::kProcedure, 0, symbolscope::kNormal);

  // The three words cover a wrong letter, an extra letter and a swap. GRACH shares four letters in
  // order with GARCH, so f = 1, g = 5 and the score 0.8^0.75, about 0.846, still passes.
  for (const std::string typed : {"LINREGG", "NOBSS", "GRACH"}) {
    EPermHandle results(sizeof(SimilarName));
    global->FindSimilarNames(typed.c_str(), results);
    std::qsort(results.Buffer(), static_cast<std::size_t>(results.Count()), sizeof(SimilarName),
               CompareSimilarity);
    std::map<std::string, double> expected;
    for (const char* n : names)
      if (ExpectedScore(n, typed) > 0.8) expected[n] = ExpectedScore(n, typed);
    ASSERT_EQ(static_cast<std::size_t>(results.Count()), expected.size()) << typed;
    // No score exceeds 1, so the first proposal passes the order check.
    double previous = 2.0;
    for (long i = 0; i < results.Count(); ++i) {
      const auto* r = reinterpret_cast<const SimilarName*>(results.ItemAddress(i));
      // This must come before expected[r->name], which would insert a zero score for an unknown
      // name.
      ASSERT_TRUE(expected.count(r->name)) << typed << " proposed " << r->name;
      EXPECT_NEAR(r->score, expected[r->name], 1e-12) << r->name;
      EXPECT_LE(r->score, previous);
      previous = r->score;
    }
  }
}

TEST_F(SimilarNamesTest, KnownProposals) {
  for (const char* n : {"LINREG", "LINREGS", "NOBS", "%NOBS", "GARCH", "XYZ"})
    DefineSymbol(n, nullptr, symbolcode::kProcedure, 0, symbolscope::kNormal);
  EPermHandle results(sizeof(SimilarName));
  global->FindSimilarNames("LINREGG", results);
  std::qsort(results.Buffer(), static_cast<std::size_t>(results.Count()), sizeof(SimilarName),
             CompareSimilarity);
  ASSERT_EQ(results.Count(), 2);
  const auto* first = reinterpret_cast<const SimilarName*>(results.ItemAddress(0));
  const auto* second = reinterpret_cast<const SimilarName*>(results.ItemAddress(1));
  // LINREG: one deletion, f = 1/2, g = 13/2; LINREGS: one change, f = 1, g = 7.
  EXPECT_STREQ(first->name, "LINREG");
  // The exponent is 0.15 * 6.5 = 0.975; for LINREGS it is 0.15 * 7 = 1.05, giving about 0.851.
  EXPECT_NEAR(first->score, std::pow(12.0 / 13.0, 0.975), 1e-12);
  EXPECT_STREQ(second->name, "LINREGS");
  EXPECT_NEAR(second->score, std::pow(6.0 / 7.0, 1.05), 1e-12);
}

TEST_F(SimilarNamesTest, OrderOfProposals) {
  SimilarName a{"A", 0.9}, b{"B", 0.85}, c{"C", 0.9};
  // The higher score sorts first, hence -1. Equal scores compare as 0 whatever the names.
  EXPECT_EQ(CompareSimilarity(&a, &b), -1);
  EXPECT_EQ(CompareSimilarity(&b, &a), 1);
  EXPECT_EQ(CompareSimilarity(&a, &c), 0);
}

}  // namespace
