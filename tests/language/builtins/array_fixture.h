#pragma once
// Arrays given as full rows for the built-in functions of array values,
// and their results read back as full rows through their views.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "language/builtins/builtin_calls.h"
#include "language/expressions/operand_view.h"
#include "language/values/type_table.h"
#include "tests/language/builtins/scalar_cells.h"
#include "tests/language/values/container_fixture.h"

// Rows of a full matrix.
using Rows = std::vector<std::vector<double>>;

class ArrayTest : public ContainerTest, protected ScalarCells {
 protected:
  static constexpr int kVectorReal = 14, kRectangularReal = 15, kSymmetricReal = 16;
  // PACKED[REAL] has no predefined id.
  static int PackedReal() { return CurrentTypeTable().FindOrAdd(4, 2); }

  // An array of the type holding the full matrix (a SYMMETRIC or PACKED
  // one takes the lower triangle, a VECTOR the first column).
  ValueCell Array(int typeId, const Rows& full) {
    MATRIX* m = Temp(typeId);
    const auto n = static_cast<std::int32_t>(full.size());
    const auto cols = static_cast<std::int32_t>(full.empty() ? 0 : full[0].size());
    m->Dimension(n, typeId == kVectorReal ? 1 : cols);
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j < (typeId == kVectorReal ? 1 : cols); ++j) {
        if ((typeId == kSymmetricReal || typeId == PackedReal()) && j > i) continue;
        *static_cast<double*>(m->ElementAddress(i + 1, j + 1)) = full[i][j];
      }
    ValueCell c{};
    c.typeId = typeId;
    c.value.object = m;
    return c;
  }
  // A VECTOR[REAL] of the values.
  ValueCell Vector(const std::vector<double>& x) {
    Rows column;
    for (double v : x) column.push_back({v});
    return Array(kVectorReal, column);
  }
  // Runs the built-in on the arguments as the evaluator does.
  ValueCell CallCode(int code, std::vector<ValueCell> args) {
    std::vector<ValueCell> cells(args.size() + 2);
    std::copy(args.begin(), args.end(), cells.begin() + 1);
    const int after = CallBuiltin(code, cells.data(), static_cast<int>(args.size()));
    EXPECT_EQ(after, 1) << "code " << code;
    return cells[1];
  }
  // The result's full rows read through its view.
  static Rows Full(const ValueCell& c) {
    const OperandView v = MakeOperandView(static_cast<MATRIX*>(c.value.object));
    Rows r(static_cast<std::size_t>(v.rows), std::vector<double>(static_cast<std::size_t>(v.cols)));
    for (std::int32_t i = 0; i < v.rows; ++i)
      for (std::int32_t j = 0; j < v.cols; ++j) r[i][j] = ViewReal(v, i, j);
    return r;
  }
  static int KindOf(const ValueCell& c) { return static_cast<MATRIX*>(c.value.object)->StorageMode(); }
  static void ExpectNear(const Rows& got, const Rows& want, double tol, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
      ASSERT_EQ(got[i].size(), want[i].size()) << what;
      for (std::size_t j = 0; j < want[i].size(); ++j)
        EXPECT_NEAR(got[i][j], want[i][j], tol) << what << " " << i << "," << j;
    }
  }
};
