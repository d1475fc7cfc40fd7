// COMPLEX matrix products, sums and scaling against numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "language/expressions/complex_matrix_ops.h"
#include "language/values/type_table.h"
#include "tests/language/values/container_fixture.h"
#include "tests/support/oracle.h"

namespace {

// Builds small complex matrices, runs the product, sum, difference and scaling on them, and checks
// the numbers against a single numpy run. The operands travel as text on the script's standard
// input, and the answers come back as one flat list of (re, im) pairs, column by column. The C++
// results are joined in the order in which the script prints its own, so the two lists are
// compared by position without labels.
class ComplexMatrices : public ContainerTest {
 protected:
  // A permanent RECTANGULAR[COMPLEX] (a variable, which no result may
  // overwrite) holding (re, im) pairs column by column.
  MATRIX* Filled(int rows, int cols, double seed) {
    MATRIX* m = Perm(CurrentTypeTable().FindOrAdd(2, 3));
    auto* z = static_cast<double*>(m->Dimension(rows, cols));
    for (int k = 0; k < 2 * rows * cols; ++k) z[k] = std::sin(seed + 0.7 * k);
    return m;
  }
  static std::vector<double> Pairs(const MATRIX* m) {
    const auto* z = static_cast<const double*>(m->Data());
    // ElementCount counts complex elements, so the copy takes twice as many doubles: 12 for a 3 by
    // 2 matrix.
    return std::vector<double>(z, z + 2 * m->ElementCount());
  }
  static std::string Text(const std::vector<double>& v) {
    std::ostringstream out;
    // Seventeen significant digits let Python read back exactly the same doubles.
    out.precision(17);
    for (double x : v) out << x << ' ';
    return out.str();
  }
};

TEST_F(ComplexMatrices, ArithmeticAgreesWithNumpy) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  MATRIX* a = Filled(3, 2, 1.0);
  MATRIX* b = Filled(2, 4, 2.0);
  MATRIX* c = Filled(3, 2, 3.0);
  bool stored = false;
  std::vector<double> got = Pairs(MultiplyComplexMatrices(a, b, nullptr, &stored));
  const std::vector<double> sum = Pairs(CombineComplexMatrices(a, c, false, nullptr, &stored));
  const std::vector<double> difference = Pairs(CombineComplexMatrices(a, c, true, nullptr, &stored));
  const std::vector<double> scaled = Pairs(ScaleComplexMatrix(a, {0.5, -2.0}, nullptr, &stored));
  got.insert(got.end(), sum.begin(), sum.end());
  got.insert(got.end(), difference.begin(), difference.end());
  got.insert(got.end(), scaled.begin(), scaled.end());
  // The script cuts its input by size: 12 numbers for a, 16 for b, 12 for c, so a new shape above
  // needs new slices here. It prints 24 + 3 * 12 = 60 numbers.
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      "import sys, numpy as np\n"
      "x = np.array(sys.stdin.read().split(), float)\n"
      "def m(v, r, c): return (v[0::2] + 1j * v[1::2]).reshape(r, c, order='F')\n"
      "a = m(x[:12], 3, 2); b = m(x[12:28], 2, 4); c = m(x[28:40], 3, 2)\n"
      "out = []\n"
      "for r in (a @ b, a + c, a - c, (0.5 - 2j) * a):\n"
      "    for z in r.flatten(order='F'): out += [z.real, z.imag]\n"
      "print(' '.join(repr(v) for v in out))\n",
      Text(Pairs(a)) + Text(Pairs(b)) + Text(Pairs(c))));
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-13) << i;
  // Columns of the left must match rows of the right.
  EXPECT_EQ(RaisedNumber([&] { MultiplyComplexMatrices(a, c, nullptr, &stored); }), 602);
  for (MATRIX* m : {a, b, c}) delete m;
}

}  // namespace
