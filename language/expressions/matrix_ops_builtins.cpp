/*
 * Computes the built-in functions that CallMatrixBuiltin dispatches to; each reads its arguments
 * from consecutive value cells and writes its result over the first one. The results are REAL
 * except for the sequence, which is a new INTEGER vector at the current temporary level.
 * Covariance and correlation are both built from the sums that StoredSum and Dot deliver.
 */
#include "language/expressions/matrix_ops_builtins.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/expressions/operand_view.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"

namespace {

constexpr int kAnnuity = 103, kPayment = 104, kCov = 275, kCorr = 276, kSeq = 358;
constexpr int kVectorInteger = 21;

void SetReal(ValueCell& c, double x) {
  c.typeId = typeid_::kReal;
  c.value.real = x;
}

double StoredSum(const OperandView& v) {
  const auto* x = static_cast<const double*>(v.data);
  double sum = 0.0;
  for (std::int32_t k = 0; x && k < v.matrix->ElementCount(); ++k) sum += x[k];
  return sum;
}

// Over the stored elements when both are stored alike, else over the views
// skipping missing values.
double Dot(const OperandView& a, const OperandView& b) {
  if (a.kind == 3 || b.kind == 3 || a.transposed != b.transposed) return DotSkippingNA(a, b);
  const auto* x = static_cast<const double*>(a.data);
  const auto* y = static_cast<const double*>(b.data);
  double sum = 0.0;
  for (std::int32_t k = 0; x && y && k < a.matrix->ElementCount(); ++k) sum += x[k] * y[k];
  return sum;
}

void Moments(ValueCell* a, bool correlation) {
  const OperandView x = MakeOperandView(static_cast<MATRIX*>(a[0].value.object));
  const OperandView y = MakeOperandView(static_cast<MATRIX*>(a[1].value.object));
  CheckConformable(x, y, conform::kSameShapeOrVectors, correlation ? "%CORR" : "%COV");
  // The divisor is n, not n - 1. For x = (1, 2, 3) and y = (2, 4, 6), 28 / 3 - 2 * 4 gives a
  // covariance of 1.333.
  const double n = x.matrix->ElementCount();
  const double mx = StoredSum(x) / n, my = StoredSum(y) / n;
  const double cov = Dot(x, y) / n - mx * my;
  if (!correlation) {
    SetReal(a[0], cov);
    return;
  }
  const double vx = Dot(x, x) / n - mx * mx, vy = Dot(y, y) / n - my * my;
  // Needs two positive variances: a constant operand, or one whose variance rounds below 0, yields
  // NA.
  SetReal(a[0], vx > 0 && vy > 0 ? cov / std::sqrt(vx * vy) : NAValue);
}

void Sequence(ValueCell* a) {
  const std::int32_t from = a[0].value.integer, to = a[1].value.integer;
  // Widened before subtracting, as the span of two int32 values can overflow. Both ends count: 5
  // to 3 gives three elements, 5, 4, 3.
  const std::int64_t count = std::llabs(static_cast<std::int64_t>(to) - from) + 1;
  if (count > INT32_MAX) RaiseError(1562, static_cast<double>(count), 1.0);
  const std::int32_t step = to >= from ? 1 : -1;
  MATRIX* v = MATRIX::Create(MemCurrentTempLevel());
  v->Init(typeid_::kInteger, storagemode::kVector);
  auto* x = static_cast<std::int32_t*>(v->Dimension(static_cast<std::int32_t>(count), 1));
  for (std::int64_t k = 0; k < count; ++k) x[k] = static_cast<std::int32_t>(from + k * step);
  a[0].typeId = kVectorInteger;
  a[0].value.object = v;
}

void Annuity(ValueCell* a, bool payment) {
  const double amount = a[0].value.real, rate = a[1].value.real, periods = a[2].value.real;
  // The negated test also turns away NaN, and it keeps 0 out of the divisor below.
  if (IsNA(amount) || IsNA(rate) || IsNA(periods) || !(rate > 0)) {
    SetReal(a[0], NAValue);
    return;
  }
  // For 100 at rate 0.1 over 2 periods f is 1.7355: the annuity is 173.55, the payment 57.62.
  const double f = (1.0 - std::pow(1.0 + rate, -periods)) / rate;
  SetReal(a[0], payment ? amount / f : (periods < 0 ? -amount * f : amount * f));
}

}  // namespace

bool CallMatrixBuiltin(int code, ValueCell* a) {
  switch (code) {
    case kCov: Moments(a, false); return true;
    case kCorr: Moments(a, true); return true;
    case kSeq: Sequence(a); return true;
    case kAnnuity: Annuity(a, false); return true;
    case kPayment: Annuity(a, true); return true;
    default: return false;
  }
}
