// String similarity against closed forms and a longest-common-subsequence
// count done by dynamic programming.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/text/similarity.h"

namespace {

// Fewest deletions plus insertions: len(a) + len(b) - 2 LCS.
long MinimumEdits(const std::string& a, const std::string& b) {
  // lcs[i][j] is the length for the first i characters of a and the first j of b. The extra zero
  // row and column stand for empty prefixes.
  std::vector<std::vector<long>> lcs(a.size() + 1, std::vector<long>(b.size() + 1, 0));
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j)
      lcs[i][j] = a[i - 1] == b[j - 1] ? lcs[i - 1][j - 1] + 1 : std::max(lcs[i - 1][j], lcs[i][j - 1]);
  // For ABCD and ABCE the common part is 3 long, so 8 - 6 = 2 edits: one deletion and one
  // insertion.
  return static_cast<long>(a.size() + b.size()) - 2 * lcs[a.size()][b.size()];
}

double ScoreFor(const std::string& a, const std::string& b, long edits) {
  const double f = edits / 2.0;
  const double g = (a.size() + b.size()) / 2.0;
  return f == 0 ? 1.0 : std::pow((g - f) / g, 0.15 * g);
}

TEST(StringSimilarity, ClosedForms) {
  struct Case {
    const char* a;
    const char* b;
    double score;
  };
  const Case cases[] = {
      {"", "", 1.0},
      {"ABC", "ABC", 1.0},
      {"", "ABC", 0.0},
      {"ABC", nullptr, 0.0},
      {"ABCD", "ABCE", std::pow(0.75, 0.6)},
      {"ABCD", "ABC", std::pow((3.5 - 0.5) / 3.5, 0.15 * 3.5)},
      {"AB", "CD", 0.0},  // nothing in common: f = g
  };
  for (const Case& c : cases) EXPECT_NEAR(StringSimilarity(c.a, c.b), c.score, 1e-15) << c.a;
  EXPECT_NEAR(StringSimilarity("ABCD", "ABCE"), 0.84147, 5e-6);  // 0.75^0.6 to five places
}

TEST(StringSimilarity, EditCountsAreMinimalBelowTheCostLimit) {
  // A fixed seed repeats the same texts on every run.
  std::mt19937 random(11);
  for (int trial = 0; trial < 300; ++trial) {
    std::string a, b;
    const int la = static_cast<int>(random() % 40);
    const int lb = static_cast<int>(random() % 40);
    // A small alphabet gives long common runs and many ties.
    for (int i = 0; i < la; ++i) a += static_cast<char>('A' + random() % 3);
    for (int i = 0; i < lb; ++i) b += static_cast<char>('A' + random() % 3);
    // Lengths run from 0 to 39; empty texts are left to the closed forms.
    if (a.empty() || b.empty()) continue;
    EXPECT_NEAR(StringSimilarity(a.c_str(), b.c_str()), ScoreFor(a, b, MinimumEdits(a, b)), 1e-12)
        << a << " / " << b;
  }
}

TEST(StringSimilarity, LongInputsPastTheCostLimitStayInRange) {
  // 700 differences exceed the limit of 256: the count may then exceed the
  // minimum, so the score is at most the exact one.
  std::mt19937 random(3);
  std::string a, b;
  for (int i = 0; i < 1500; ++i) a += static_cast<char>('A' + random() % 4);
  for (int i = 0; i < 1500; ++i) b += static_cast<char>('A' + random() % 4);
  const double score = StringSimilarity(a.c_str(), b.c_str());
  EXPECT_GE(score, 0.0);
  EXPECT_LE(score, ScoreFor(a, b, MinimumEdits(a, b)) + 1e-12);
  // Length alone is not the limit: three inserted characters in 1500 are only 3 edits, so the
  // exact score is expected again.
  const std::string c = a.substr(0, 700) + "XYZ" + a.substr(700);
  EXPECT_NEAR(StringSimilarity(a.c_str(), c.c_str()), ScoreFor(a, c, 3), 1e-12);
}

TEST(StringSimilarity, ThreadsScoreAtTheSameTime) {
  std::vector<std::thread> threads;
  std::vector<double> scores(8);
  for (std::size_t t = 0; t < scores.size(); ++t)
    threads.emplace_back([&scores, t] {
      double s = 0;
      for (int i = 0; i < 2000; ++i) s = StringSimilarity("SERIESNAME", t % 2 ? "SERIESNAMX" : "SERIESNOME");
      // Each thread writes its own element and the vector is not resized meanwhile, so no lock is
      // needed; the scores are read only after every join.
      scores[t] = s;
    });
  for (auto& th : threads) th.join();
  // One expected value serves both texts, since each differs from SERIESNAME in a single letter,
  // which is 2 edits at length 10.
  for (std::size_t t = 0; t < scores.size(); ++t) EXPECT_NEAR(scores[t], ScoreFor("SERIESNAME", "SERIESNAMX", 2), 1e-15);
}

}  // namespace
