// Sorting, ranks, sort indices and fractiles of arrays. Missing values go
// after the valid ones and are not counted.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/sorting.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/matrix_call.h"
#include "language/builtins/matrix_functions.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "numerics/kernels/sample_range.h"
#include "numerics/order/ranks.h"
#include "numerics/order/sort_index.h"
#include "numerics/order/weighted_quantiles.h"

namespace {

using namespace builtin;

// Orders the elements or rows of a matrix argument and returns the sorted values, ranks,
// positions, fractiles or reordered rows. The dispatcher at the end picks a handler by function
// code; each handler reads its arguments as views through the MatrixCall and hands its result back
// the same way. For REAL data the handlers sort pointers into a local copy, not the values, so an
// element's original position can still be recovered from its address. That copy must therefore
// outlive the pointers.
constexpr int kMatrixOrderRect = storagemode::kRectangular, kMatrixOrderVec = storagemode::kVector;

// The range is zero-based and inclusive at both ends, so n = 0 gives last = -1, an empty range.
SampleRange Whole(std::size_t n) {
  SampleRange r;
  r.first = 0;
  r.last = static_cast<std::int32_t>(n) - 1;
  return r;
}

// Pointers to the elements of x, the valid ones first in ascending order
// (ties by position); *valid counts them.
const double** SortedPointers(const std::vector<double>& x, std::int64_t* valid) {
  std::int64_t included = 0;
  return SortEntryPointers(x.data(), Whole(x.size()), 1, &included, valid);
}

// Byte order by strcmp, so in ASCII "B" comes before "a". Each element must be null-terminated
// within its stride. The unused third parameter fills the context slot of the HeapSort callback.
int CompareText(const void* a, const void* b, void*) {
  return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

// Compared rather than subtracted: 2000000000 minus -2000000000 does not fit in 32 bits and would
// give the wrong sign.
int CompareInteger(const void* a, const void* b, void*) {
  const std::int32_t x = *static_cast<const std::int32_t*>(a), y = *static_cast<const std::int32_t*>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

// REAL: the values ascending in the argument's kind and shape. STRING and
// INTEGER: a VECTOR of the elements ascending.
void Sort(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  if (v.elementType == typeid_::kReal) {
    const std::vector<double> x = StorageElements(v);
    std::int64_t valid = 0;
    const double** p = SortedPointers(x, &valid);
    std::vector<double> y(x.size());
    // Runs over the full size, not just the valid count, so missing values are carried to the end
    // of the result instead of being dropped.
    for (std::size_t k = 0; k < x.size(); ++k) y[k] = *p[k];
    return ReturnStorage(c, v.kind, v.rows, v.cols, y);
  }
  if (v.elementType != typeid_::kString && v.elementType != typeid_::kInteger)
    RaiseError(607, "%SORT", "REAL/INTEGER/STRING");
  const std::int32_t n = v.data ? v.matrix->ElementCount() : 0;
  MATRIX* out = NewTemporaryMatrix(v.elementType, kMatrixOrderVec);
  void* data = out->Dimension(n, 1);
  if (n > 0) {
    // HeapSort works in place, so the elements are copied first and the argument keeps its order.
    // An empty array skips this and returns a vector of length 0.
    std::memcpy(data, v.data, static_cast<std::size_t>(n) * v.matrix->Stride());
    HeapSort(data, static_cast<std::size_t>(n), static_cast<std::size_t>(v.matrix->Stride()),
             v.elementType == typeid_::kString ? CompareText : CompareInteger, nullptr);
  }
  ReturnMatrix(c, out);
}

// Calls SortEntryPointers directly because RanksFromSorted also needs the included count, which
// SortedPointers discards.
void Ranks(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  const std::vector<double> x = Dense(v);
  std::int64_t included = 0, valid = 0;
  const double** p = SortEntryPointers(x.data(), Whole(x.size()), 1, &included, &valid);
  // Filled with NAValue beforehand, so an element that receives no rank reads as missing.
  std::vector<double> ranks(x.size(), NAValue);
  RanksFromSorted(ranks.data(), p, x.data(), included, valid);
  ReturnDense(c, kMatrixOrderRect, v.rows, v.cols, ranks.data());
}

void Index(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  const std::vector<double> x = Dense(v);
  std::int64_t valid = 0;
  const double** p = SortedPointers(x, &valid);
  MATRIX* out = Result(c, kMatrixOrderVec, static_cast<std::int32_t>(x.size()), 1, typeid_::kInteger);
  auto* y = static_cast<std::int32_t*>(out->Data());
  // The distance from the start of x is the zero-based source position, and 1 is added for the
  // language's numbering. For x = {30, 10, 20} the pointers run 10, 20, 30 and the result is {2,
  // 3, 1}.
  for (std::size_t k = 0; k < x.size(); ++k) y[k] = static_cast<std::int32_t>(p[k] - x.data()) + 1;
  ReturnMatrix(c, out);
}

// Linear interpolation between the order statistics around (n-1) p.
double Fractile(const double* const* s, std::int64_t n, double p) {
  if (n < 1) return NAValue;
  // The nudge of 1e-10 keeps a product that rounds to just under a whole number, such as
  // 2.9999999999999996, from being floored to 2. It is taken off again in f. With n = 5 and p =
  // 0.3, i is 1 and f about 0.2, giving 0.8 s[1] + 0.2 s[2].
  const double position = static_cast<double>(n - 1) * p + 1e-10;
  const auto i = static_cast<std::int64_t>(std::floor(position));
  const double f = position - static_cast<double>(i) - 1e-10;
  // A negligible fraction returns the order statistic itself. At p = 1, i is n - 1 and there is no
  // s[i + 1] to read, so the largest valid value is returned.
  if (f <= 1e-11 || i >= n - 1) return *s[std::min<std::int64_t>(std::max<std::int64_t>(i, 0), n - 1)];
  return *s[i + 1] * f + (1.0 - f) * *s[i];
}

// The weights sit between the data and the probabilities, which moves the probabilities from
// argument 1 to argument 2.
void Fractiles(MatrixCall& c, bool weighted) {
  const OperandView x = ArgView(c, 0), p = ArgView(c, weighted ? 2 : 1);
  const std::vector<double> data = Dense(x);
  std::int64_t valid = 0;
  const double** s = SortedPointers(data, &valid);
  std::vector<double> cumulative;
  if (weighted) {
    const OperandView w = ArgView(c, 1);
    // Weights are matched to data by position, so both must have the same shape.
    if (w.rows != x.rows || w.cols != x.cols) RaiseError(602, x.rows, x.cols, w.rows, w.cols, "%WFRACTILES");
    const std::vector<double> weights = Dense(w);
    cumulative.resize(static_cast<std::size_t>(valid));
    CumulativeWeights(s, data.data(), weights.data(), cumulative.data(), valid);
  }
  std::vector<double> out(static_cast<std::size_t>(p.rows) * p.cols);
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(out.size()); ++k) {
    const double q = VectorAt(p, k);
    out[k] = weighted ? WeightedQuantileLookup(s, cumulative.data(), q, valid) : Fractile(s, valid, q);
  }
  ReturnDense(c, kMatrixOrderVec, static_cast<std::int32_t>(out.size()), 1, out.data());
}

// Rows reordered by key columns (negative keys descending); a key of 0 or
// beyond the columns warns 616 and takes no part.
void SortRows(MatrixCall& c, std::vector<std::int32_t> keys) {
  const OperandView v = ArgView(c, 0);
  // A bad key only raises the warning; the list is passed on unchanged to SortIndexByKeys.
  for (const std::int32_t key : keys)
    if (key == 0 || std::abs(key) > v.cols) ReportWarning(616, key);
  const std::vector<double> x = Dense(v);
  const std::int32_t* order =
      SortIndexByKeys(x.data(), v.rows, v.cols, static_cast<std::int32_t>(keys.size()), keys.data());
  std::vector<double> y(x.size());
  // Elements lie by columns, and order[i] is the zero-based source row for result row i. If order
  // is {2, 0, 1}, the first result row is the third row of x.
  for (std::int32_t i = 0; i < v.rows; ++i)
    for (std::int32_t j = 0; j < v.cols; ++j)
      y[static_cast<std::size_t>(j) * v.rows + i] = x[static_cast<std::size_t>(j) * v.rows + order[i]];
  ReturnDense(c, kMatrixOrderRect, v.rows, v.cols, y.data());
}

}  // namespace

bool CallMatrixOrderFunction(int code, MatrixCall& c) {
  switch (code) {
    case BuiltinCode("%SORT"): Sort(c); return true;
    case BuiltinCode("%RANKS"): Ranks(c); return true;
    case BuiltinCode("%INDEX"): Index(c); return true;
    case BuiltinCode("%FRACTILES"): Fractiles(c, false); return true;
    case BuiltinCode("%WFRACTILES"): Fractiles(c, true); return true;
    case BuiltinCode("%SORTC"): SortRows(c, {c.a[1].value.integer}); return true;
    case BuiltinCode("%SORTCL"): SortRows(c, IntegerVector(ArgView(c, 1))); return true;
    default: return false;
  }
}
