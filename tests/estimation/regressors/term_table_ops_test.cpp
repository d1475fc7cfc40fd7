// Cross products of chosen terms read out of a table's packed matrix, and
// lists and arrays appended to a table of the instruction's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "estimation/regressors/term_table_ops.h"
#include "language/values/regressor_list.h"

namespace {

// Stand-in series: only their addresses are compared.
SERIES* Fake(int i) { return reinterpret_cast<SERIES*>(static_cast<std::intptr_t>(0x1000 + 16 * i)); }

TEST(TermTableOpsTest, ChosenTermsGiveTheirSubMatrixInTheirOrder) {
  TermTable table = CreateOwnTermTable();
  const RegressorTerm terms[] = {{Fake(0), 0}, {Fake(1), 0}, {Fake(1), 1}, {Fake(2), 0}};
  AppendTermsToTable(table, terms, 4);
  AppendTermsToTable(table, terms + 1, 2);  // already there: nothing added
  ASSERT_EQ(table.Count(), 4);
  // S(i, j) = 10 i + j for j <= i, packed by rows.
  std::vector<double> S;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j <= i; ++j) S.push_back(10.0 * i + j);
  // Choose (X2,0) then (X1,1): the packed 2 x 2 of those terms.
  std::int32_t list[2];
  double row0[1], row1[2];
  EXPECT_EQ(ExtractTermCovariances(S.data(), table, 4, row0, 0, list, 1, Fake(2), 0), 0);
  EXPECT_EQ(ExtractTermCovariances(S.data(), table, 4, row1, 1, list, 1, Fake(1), 1), 0);
  EXPECT_EQ(list[0], 3);
  EXPECT_EQ(list[1], 2);
  EXPECT_EQ(row0[0], 33.0);
  EXPECT_EQ(row1[0], 32.0);  // S(3, 2)
  EXPECT_EQ(row1[1], 22.0);
  // Absent, or beyond the matrix's count: -1.
  EXPECT_EQ(ExtractTermCovariances(S.data(), table, 4, row0, 0, list, 1, Fake(5), 0), -1);
  EXPECT_EQ(ExtractTermCovariances(S.data(), table, 3, row0, 0, list, 1, Fake(2), 0), -1);
}

}  // namespace
