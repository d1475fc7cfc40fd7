/*
 * Stores the members of a model and derives matrices, term lists and a levels form from their
 * equations. Member entries sit in one growable array and point to equations, formulas and series
 * held elsewhere; temporary ones are first copied when the model is permanent. The matrix methods
 * walk the equation terms, match each variable to a member's dependent, and write column-major
 * results into new temporary matrices. With error correction on, terms and coefficients no longer
 * pair off one to one, so position counting must agree between the methods. A separate list
 * numbers the registered models.
 */
#include "language/values/model_value.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/app/eapplication.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/matrix_value.h"
#include "language/values/numbered_table.h"
#include "language/values/pool_objects.h"
#include "language/values/series_table.h"
#include "language/values/term_list.h"
#include "language/values/type_key.h"
#include "language/values/value_factory.h"
#include "language/values/value_kinds.h"
#include "numerics/complex/complex_eigen.h"

namespace {

struct ModelList {
  bool made = false;
  NumberedTable<MODEL> table;
};

// A function-local static is built on first use, so the list exists however early a model is
// registered.
ModelList& List() {
  static ModelList list;
  return list;
}

// A zero-filled temporary RECTANGULAR[REAL] rows x cols; the data.
double* ZeroMatrix(MATRIX*& m, std::int32_t rows, std::int32_t cols) {
  m = NewTemporaryMatrix(typeid_::kReal, storagemode::kRectangular);
  auto* d = static_cast<double*>(m->Dimension(rows, cols));
  std::fill(d, d + static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0.0);
  return d;
}

// A permanent copy of a temporary equation for a permanent model.
EQUATION* KeptEquation(const MODEL& model, EQUATION* equation) {
  // A temporary equation can vanish with its pool level while a permanent model still points to
  // it, hence the copy. Temporary models and permanent equations keep the pointer given.
  if (model.IsTemporary() || !equation || !equation->IsTemporary()) return equation;
  auto* copy = static_cast<EQUATION*>(CreateValueOfType(kPoolPermanent, typeid_::kEquation));
  copy->CopyFrom(*equation);
  return copy;
}

FRML* KeptFormula(const MODEL& model, FRML* frml) {
  if (model.IsTemporary() || !frml || !frml->IsTemporary()) return frml;
  FRML* copy = FRML::Create(kPoolPermanent);
  copy->Init(frml->elementType);
  copy->CopyFrom(*frml);
  return copy;
}

}  // namespace

// The new model is not in the numbered list; that takes a separate call to Register.
MODEL* MODEL::Create(int pool) {
  MODEL* m = NewInPool<MODEL, MODEL_PERM, MODEL_TEMP>(pool);
  m->Reset();
  return m;
}

MODEL* MODEL::Construct(void* memory, int pool) {
  MODEL* m = ConstructInPool<MODEL, MODEL_PERM, MODEL_TEMP>(memory, pool);
  m->Reset();
  return m;
}

// The list holds plain pointers, so a registered model has to leave it before its memory goes.
MODEL_TEMP::~MODEL_TEMP() {
  if (registered) List().table.Remove(this);
}

MODEL_PERM::~MODEL_PERM() {
  if (registered) List().table.Remove(this);
  ReleaseMembers();
}

// Frees just the array of entries; the equations, formulas and series they point to are untouched.
// The capacity must return to 0 with the pointer, or SetMemberCount would take the null array as
// large enough.
void MODEL::ReleaseMembers() {
  if (members) Free(members);
  members = nullptr;
  memberCapacity_ = 0;
}

// Clears the registered flag without taking the model out of the list, which is why CopyFrom saves
// the flag around this call.
void MODEL::Reset() {
  memberCount = 0;
  ReleaseMembers();
  covariance = nullptr;
  errorCorrection = 0;
  errorCorrectionCount = 0;
  errorCorrectionEquations = nullptr;
  registered = 0;
  start = end = -32766;
}

// The flag alone is not enough: after the list is cleared a model still carries its old flag and
// number. Checking that the slot really holds this model makes repeated calls harmless and gives a
// cleared-out model a new number.
void MODEL::Register() {
  ModelList& list = List();
  if (registered && list.table.At(number) == this) return;
  number = list.table.Append(this);
  registered = 1;
}

// Copying onto itself returns at once, because Reset would empty the source too. Members and
// covariance are copied by their own rules, but the array of error-correction equations is shared
// with the source and must outlive both models.
void MODEL::CopyFrom(const MODEL& source) {
  if (&source == this) return;
  const std::int32_t keptRegistration = registered;
  Reset();
  registered = keptRegistration;
  AppendModel(source);
  SetCovarianceData(source.covariance);
  errorCorrection = source.errorCorrection;
  errorCorrectionCount = source.errorCorrectionCount;
  errorCorrectionEquations = source.errorCorrectionEquations;
  start = source.start;
  end = source.end;
}

// Capacity at least doubles, so appending one by one moves the array rarely: capacities run 1, 2,
// 4, 8, and a fifth member takes 8. Shrinking keeps the memory. Added entries are not filled here,
// so the caller must store each one before it is read.
void MODEL::SetMemberCount(std::int32_t n) {
  if (n < 0) RaiseError(1553, n, memberCount);
  if (n > memberCapacity_) {
    const std::int32_t room = std::max(n, 2 * memberCapacity_);
    auto* grown = static_cast<ModelMember*>(Allocate(sizeof(ModelMember) * static_cast<std::size_t>(room)));
    if (members && memberCount > 0) std::copy(members, members + memberCount, grown);
    if (members) Free(members);
    members = grown;
    memberCapacity_ = room;
  }
  memberCount = n;
}

void MODEL::SetEquation(std::int32_t index, EQUATION* equation, SERIES* result) {
  if (index < 0 || index >= memberCount) {
    // The old count becomes the index before the array grows: with 3 members, index -1 or 7 turns
    // into 3 and the count into 4.
    index = memberCount;
    SetMemberCount(memberCount + 1);
  }
  members[index] = {KeptEquation(*this, equation), result, memberkind::kEquation};
}

void MODEL::SetFormula(std::int32_t index, FRML* frml, SERIES* result) {
  if (index < 0 || index >= memberCount) {
    index = memberCount;
    SetMemberCount(memberCount + 1);
  }
  members[index] = {KeptFormula(*this, frml), result, memberkind::kFrml};
}

void MODEL::AppendModel(const MODEL& other) {
  // A copy first: appending a model to itself reads what it writes.
  const std::vector<ModelMember> add(other.members, other.members + other.memberCount);
  for (const ModelMember& m : add) {
    if (m.kind == memberkind::kEquation) SetEquation(-1, static_cast<EQUATION*>(m.object), m.result);
    else SetFormula(-1, static_cast<FRML*>(m.object), m.result);
  }
}

// An equation entry without an object also gives null, so one null test in the callers' loops
// skips it along with the formulas.
EQUATION* MODEL::GetEquation(std::int32_t index) const {
  if (index < 0 || index >= memberCount) RaiseError(1553, index, memberCount);
  const ModelMember& m = members[index];
  return m.kind == memberkind::kEquation ? static_cast<EQUATION*>(m.object) : nullptr;
}

// Unlike GetEquation, an index out of range gives null instead of an error; MemberLabel relies on
// this.
SERIES* MODEL::Dependent(std::int32_t index) const {
  if (index < 0 || index >= memberCount || !members[index].object) return nullptr;
  const ModelMember& m = members[index];
  if (m.kind == memberkind::kEquation) return static_cast<EQUATION*>(m.object)->dependent;
  return static_cast<FRML*>(m.object)->dependent;
}

// The null test keeps a missing series from matching a member that has no dependent. When two
// members share a dependent, the first one wins.
std::int32_t MODEL::DependentIndex(const SERIES* series) const {
  if (!series) return -1;
  for (std::int32_t k = 0; k < memberCount; ++k)
    if (Dependent(k) == series) return k;
  return -1;
}

void MODEL::PrintListings() const {
  for (std::int32_t i = 0; i < memberCount; ++i)
    if (EQUATION* e = GetEquation(i)) e->PrintListing();
}

MATRIX* MODEL::GetCovariance() const { return CloneMatrix(covariance); }

void MODEL::SetCovarianceData(const MATRIX* matrix) {
  if (!matrix) {
    covariance = nullptr;
    return;
  }
  if (!covariance) {
    // The covariance goes into the model's own pool, so it is not tied to a shorter temporary
    // level than the model.
    covariance = MATRIX::Create(IsTemporary() ? PoolCode() : kPoolPermanent);
    covariance->Init(typeid_::kReal, typekind::kSymmetric);
    covariance->SetName("Model CV");
  }
  matrix->CopyTo(covariance);
}

void MODEL::SetCovarianceData(const double* packed, std::int32_t n) {
  if (!covariance) {
    covariance = MATRIX::Create(IsTemporary() ? PoolCode() : kPoolPermanent);
    covariance->Init(typeid_::kReal, typekind::kSymmetric);
    covariance->SetName("Model CV");
  }
  auto* d = static_cast<double*>(covariance->Dimension(n, n));
  // The packed lower triangle of an n x n matrix has n(n+1)/2 elements, 6 for n = 3; the caller
  // must supply that many.
  std::copy(packed, packed + static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2, d);
}

// With error correction each of the n dependents loses the coefficient of its deepest lag, and r
// loadings come at the end. Two dependents at lags 1 and 2 plus a constant make 5 terms; with r =
// 1 that is 5 + 1 - 2 = 4 coefficients.
std::int32_t MODEL::CoefficientCount(std::int32_t i) const {
  const EQUATION* e = GetEquation(i);
  if (!e) return 0;
  const std::int32_t terms = std::max(e->termCount, 0);
  return errorCorrection ? terms + errorCorrectionCount - memberCount : terms;
}

std::int32_t MaxCoefficientCount(const MODEL& model, std::int32_t& total) {
  std::int32_t largest = 0;
  total = 0;
  for (std::int32_t i = 0; i < model.memberCount; ++i) {
    if (!model.GetEquation(i)) continue;
    const std::int32_t k = model.CoefficientCount(i);
    largest = std::max(largest, k);
    total += k;
  }
  return largest;
}

// Column i belongs to member i, and a formula's column stays zero. Without error correction,
// members of 3 and 2 terms give a 3 x 2 matrix whose last cell is the padding.
MATRIX* MODEL::GetCoefficients() const {
  std::int32_t total = 0;
  const std::int32_t k = MaxCoefficientCount(*this, total);
  MATRIX* m = nullptr;
  double* d = ZeroMatrix(m, k, memberCount);
  for (std::int32_t i = 0; i < memberCount; ++i) {
    const EQUATION* e = GetEquation(i);
    if (!e || e->termCount <= 0) continue;
    const double* c = e->Coefficients();
    if (c) std::copy(c, c + e->termCount, d + static_cast<std::size_t>(i) * static_cast<std::size_t>(k));
  }
  return m;
}

// Accepts either the padded k x n shape that GetCoefficients returns or any shape with exactly the
// total number of elements, read end to end. For members of 2 and 3 terms, the second starts at
// offset 3 in a 3 x 2 matrix but at offset 2 in a vector of 5.
void MODEL::SetCoefficients(MATRIX* matrix) {
  std::int32_t rows = 0, cols = 0;
  const auto* d = static_cast<const double*>(matrix->GetData(&rows, &cols));
  std::int32_t total = 0;
  const std::int32_t k = MaxCoefficientCount(*this, total);
  const bool byColumns = rows == k && cols == memberCount;
  if (!byColumns && matrix->ElementCount() != total) RaiseError(605, k, memberCount, rows, cols);
  std::size_t at = 0;
  for (std::int32_t i = 0; i < memberCount; ++i) {
    EQUATION* e = GetEquation(i);
    if (!e) continue;
    if (byColumns) at = static_cast<std::size_t>(i) * static_cast<std::size_t>(k);
    if (e->termCount > 0) std::copy(d + at, d + at + e->termCount, e->Coefficients());
    if (!byColumns) at += static_cast<std::size_t>(CoefficientCount(i));
  }
}

// Looks at every equation for lags of any member's dependent, not just its own. The result is 0
// when there are none, and leads do not lower it.
std::int32_t MODEL::MaxLagOfDependents() const {
  std::int32_t largest = 0;
  for (std::int32_t i = 0; i < memberCount; ++i) {
    const EQUATION* e = GetEquation(i);
    if (!e) continue;
    for (std::int32_t j = 0; j < e->termCount; ++j)
      if (DependentIndex(e->terms[j].variable) >= 0) largest = std::max(largest, e->terms[j].lag);
  }
  return largest;
}

// Calls f(equation, dependent, lag, coefficient) for the terms on dependents, with 0 for a missing
// coefficient array. Term and coefficient indexes drift apart under error correction: for terms
// y1{1}, y1{2}, y2{1}, y2{2}, constant, the coefficients 0, 1, 2 belong to terms 0, 2, 4.
template <class F>
void MODEL::ForEachDependentTerm(F f) const {
  const std::int32_t maxLag = errorCorrection ? MaxLagOfDependents() : 0;
  for (std::int32_t i = 0; i < memberCount; ++i) {
    const EQUATION* e = GetEquation(i);
    if (!e) continue;
    const double* c = e->Coefficients();
    std::int32_t position = 0;
    for (std::int32_t j = 0; j < e->termCount; ++j) {
      const RegressorTerm& t = e->terms[j];
      const std::int32_t k = DependentIndex(t.variable);
      // With error correction the deepest lag of a dependent is carried by
      // the cointegrating terms: it has no coefficient of its own.
      if (errorCorrection && k >= 0 && t.lag == maxLag) continue;
      const double b = c ? c[position] : 0.0;
      // Terms on other variables use up a coefficient too, so the count advances before the
      // dependent test.
      ++position;
      if (k >= 0) f(i, k, t.lag, b);
    }
  }
}

MATRIX* MODEL::LagSums() const {
  const std::int32_t n = memberCount;
  MATRIX* m = nullptr;
  double* d = ZeroMatrix(m, n, n);
  for (std::int32_t i = 0; i < n; ++i) d[i + static_cast<std::size_t>(i) * n] = 1.0;
  ForEachDependentTerm([&](std::int32_t i, std::int32_t k, std::int32_t, double b) {
    // Lags are ignored and coefficients accumulate: own lags of 0.5 and 0.2 leave 1 - 0.7 = 0.3 on
    // the diagonal.
    d[i + static_cast<std::size_t>(k) * n] -= b;
  });
  return m;
}

MATRIX* MODEL::LagMatrix(std::int32_t lag) const {
  const std::int32_t n = memberCount;
  MATRIX* m = nullptr;
  double* d = ZeroMatrix(m, n, n);
  if (lag == 0)
    for (std::int32_t i = 0; i < n; ++i) d[i + static_cast<std::size_t>(i) * n] = 1.0;
  ForEachDependentTerm([&](std::int32_t i, std::int32_t k, std::int32_t l, double b) {
    if (l != lag) return;
    // Current-period terms are moved to the left side, hence the sign: 0.4 on the second dependent
    // in the first equation is stored as -0.4 at lag 0, but as 0.4 at lag 1.
    d[i + static_cast<std::size_t>(k) * n] += lag == 0 ? -b : b;
  });
  return m;
}

MATRIX* MODEL::Alpha() const {
  const std::int32_t n = memberCount;
  const std::int32_t r = errorCorrection ? errorCorrectionCount : 0;
  MATRIX* m = nullptr;
  double* d = ZeroMatrix(m, n, r);
  for (std::int32_t i = 0; i < n && r > 0; ++i) {
    const EQUATION* e = GetEquation(i);
    if (!e) continue;
    const double* c = e->Coefficients();
    for (std::int32_t j = 0; j < r; ++j) {
      // The loadings are the last r coefficients, and there are termCount + r - n of them in all,
      // so loading j sits at termCount - n + j. With 5 terms, n = 2 and r = 1 that is position 3,
      // the last of 4.
      const std::int32_t position = e->termCount - n + j;
      if (c && position >= 0 && position < e->termCount) d[i + static_cast<std::size_t>(j) * n] = c[position];
    }
  }
  return m;
}

MATRIX* MODEL::Companion() const {
  const std::int32_t n = memberCount;
  const std::int32_t p = MaxLagOfDependents();
  const std::int32_t size = n * p;
  MATRIX* m = nullptr;
  double* d = ZeroMatrix(m, size, size);
  // Ones below the top n rows shift each lag down one period. With n = 2 and p = 3 they fill rows
  // 2 to 5 at columns 0 to 3; with p = 0 the loop does not run and the matrix is empty.
  for (std::int32_t i = 0; i < n * (p - 1); ++i) d[(n + i) + static_cast<std::size_t>(i) * size] = 1.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const EQUATION* e = GetEquation(i);
    if (!e) continue;
    const double* c = e->Coefficients();
    for (std::int32_t j = 0; j < e->termCount; ++j) {
      const RegressorTerm& t = e->terms[j];
      const std::int32_t k = DependentIndex(t.variable);
      if (k < 0 || t.lag < 1 || t.lag > p) continue;
      // Column k + n(lag - 1) groups the columns by lag: for n = 2, dependent 1 at lag 2 goes to
      // column 3. Term j is paired with coefficient j directly, which presumes a model without
      // skipped coefficients.
      d[i + static_cast<std::size_t>(k + n * (t.lag - 1)) * size] += c ? c[j] : 0.0;
    }
  }
  return m;
}

double MODEL::LargestRoot() const {
  MATRIX* companion = Companion();
  const std::int32_t m = companion->Rows();
  if (m == 0) return 0.0;
  const std::size_t cells = static_cast<std::size_t>(m) * static_cast<std::size_t>(m);
  std::vector<double> ar(static_cast<const double*>(companion->Data()),
                         static_cast<const double*>(companion->Data()) + cells);
  // The companion is real, so the imaginary part starts at zero. The reduction must run before the
  // QR step, which takes its output.
  std::vector<double> ai(cells, 0.0), zr(cells), zi(cells), ortr(static_cast<std::size_t>(m)),
      orti(static_cast<std::size_t>(m)), wr(static_cast<std::size_t>(m)), wi(static_cast<std::size_t>(m));
  ComplexHessenbergReduce(m, ar.data(), ai.data(), ortr.data(), orti.data());
  if (EApplication* app = EApplication::Instance()) app->Yield(0);
  ComplexHessenbergQR(m, ortr.data(), orti.data(), ar.data(), ai.data(), wr.data(), wi.data(), zr.data(), zi.data());
  double largest = 0.0;
  // The square root is left out, which does not matter for a comparison with 1: a root of 0.9
  // gives 0.81, and 0.6 + 0.5i gives 0.61.
  for (std::size_t i = 0; i < static_cast<std::size_t>(m); ++i) largest = std::max(largest, wr[i] * wr[i] + wi[i] * wi[i]);
  return largest;
}

std::int32_t MODEL::CollectTerms(TermList& list, bool withDependents) const {
  list.Init(nullptr);
  for (std::int32_t i = 0; i < memberCount; ++i) {
    const EQUATION* e = GetEquation(i);
    if (!e) continue;
    for (std::int32_t j = 0; j < e->termCount; ++j) list.AddTerm(0.0, e->terms[j].variable, e->terms[j].lag);
    if (withDependents) list.AddTerm(0.0, e->dependent, 0);
  }
  for (std::int32_t j = 0; errorCorrection && j < errorCorrectionCount; ++j) {
    const EQUATION& ce = *errorCorrectionEquations[j];
    // The coefficients below are read without a null test, so an undefined equation has to be
    // stopped here.
    ce.CheckDefined(true);
    const double* c = ce.Coefficients();
    // Cointegrating equations enter a model one period late, so their current-period terms are
    // listed at lag 1.
    for (std::int32_t t = 0; t < ce.termCount; ++t) list.AddTerm(c[t], ce.terms[t].variable, ce.terms[t].lag + 1);
    if (DependentIndex(ce.dependent) >= 0) list.AddTerm(-1.0, ce.dependent, 1);
  }
  return static_cast<std::int32_t>(list.terms.size());
}

// Rewrites y = 2x as the terms 2x and -y on one side, so a single loading can later multiply the
// whole relation. The dependent is moved only when it is a dependent of the model, and the given
// equation is left unchanged.
EQUATION* PrepareCointegratingEquation(const MODEL& model, const EQUATION& equation) {
  equation.CheckDefined(true);
  TermList list;
  list.Init(&equation);
  list.dependent = equation.dependent;
  list.variance = equation.variance;
  if (MemberIndexOfDependent(model, equation.dependent) > 0) list.AddTerm(-1.0, equation.dependent, 0);
  auto* out = static_cast<EQUATION*>(CreateValueOfType(MemCurrentTempLevel(), typeid_::kEquation));
  list.StoreInEquation(out, false);
  return out;
}

EQUATION** ErrorCorrectionEquations(const MODEL& model) {
  const std::int32_t r = model.errorCorrectionCount;
  // The extra entry keeps the request above zero when r is 0.
  auto** out = static_cast<EQUATION**>(MemAllocTemp(static_cast<std::size_t>(r) + 1, sizeof(EQUATION*)));
  for (std::int32_t j = 0; j < r; ++j) out[j] = PrepareCointegratingEquation(model, *model.errorCorrectionEquations[j]);
  return out;
}

// Turns equations in differences into equations in levels. The lagged dependent enters with
// coefficient 1, each lagged difference is split into two levels, and each cointegrating relation
// is multiplied out by its loading. The result has no error-correction settings, so its terms are
// read without the skipping rule.
MODEL* MODEL::SubstituteErrorCorrection() const {
  MODEL* out = Create(MemCurrentTempLevel());
  // Setting the full count first makes SetEquation replace entry i instead of appending, which
  // keeps the members in their old positions.
  out->SetMemberCount(memberCount);
  out->SetCovarianceData(covariance);
  EQUATION** prepared = errorCorrection ? ErrorCorrectionEquations(*this) : nullptr;
  const std::int32_t maxLag = MaxLagOfDependents();
  for (std::int32_t i = 0; i < memberCount; ++i) {
    EQUATION* e = GetEquation(i);
    if (!e) {
      // The raw entry can be shared because the new model is temporary and would keep the same
      // pointer anyway.
      out->members[i] = members[i];
      continue;
    }
    TermList list;
    list.Init(nullptr);
    if (errorCorrection) list.AddTerm(1.0, e->dependent, 1);
    const double* c = e->Coefficients();
    std::int32_t position = 0;
    for (std::int32_t j = 0; j < e->termCount; ++j) {
      const RegressorTerm& t = e->terms[j];
      const bool onDependent = errorCorrection && DependentIndex(t.variable) >= 0;
      // A dependent's deepest lag has no coefficient of its own.
      if (onDependent && t.lag == maxLag) continue;
      const double b = c ? c[position] : 0.0;
      ++position;
      // A coefficient of 0.3 on a difference at lag 1 becomes 0.3 at lag 1 and, below, -0.3 at lag
      // 2. Other variables keep their single term.
      list.AddTerm(b, t.variable, t.lag);
      // A difference of a dependent in levels.
      if (onDependent) list.AddTerm(-b, t.variable, t.lag + 1);
    }
    // The last r coefficients load the lagged cointegrating equations.
    for (std::int32_t k = 0; errorCorrection && k < errorCorrectionCount; ++k) {
      // With 4 coefficients and r = 1 the loading is at index 3. A loading of -0.1 on a
      // cointegrating term 2x at lag 0 adds -0.2 on x at lag 1.
      const double loading = c ? c[CoefficientCount(i) - errorCorrectionCount + k] : 0.0;
      const EQUATION& ce = *prepared[k];
      const double* cc = ce.Coefficients();
      for (std::int32_t q = 0; q < ce.termCount; ++q)
        list.AddTerm(cc[q] * loading, ce.terms[q].variable, ce.terms[q].lag + 1);
    }
    list.dependent = e->dependent;
    list.variance = e->variance;
    EQUATION* stored = list.StoreInEquation(nullptr, true);
    stored->CopySeriesFrom(e->series);
    out->SetEquation(i, stored, members[i].result);
  }
  return out;
}

void DependentSeriesNumbers(const MODEL& model, std::int32_t* out) {
  for (std::int32_t i = 0; i < model.memberCount; ++i) {
    const SERIES* s = model.Dependent(i);
    out[i] = s ? SeriesNumber(s) : kSeriesNoNumber;
  }
}

void MemberLabel(const MODEL& model, std::int32_t index, char* buffer) {
  // The buffer needs 17 bytes, 16 for the name and one for the terminator. Zeroing it first leaves
  // an empty string when there is no dependent.
  std::memset(buffer, 0, 17);
  if (const SERIES* s = model.Dependent(index)) s->GetName(buffer);
}

// Counts from 1, unlike DependentIndex, so callers must test for a result above 0 and subtract 1
// before indexing members.
std::int32_t MemberIndexOfDependent(const MODEL& model, const SERIES* series) {
  if (!series) return 0;
  for (std::int32_t i = 0; i < model.memberCount; ++i)
    if (model.Dependent(i) == series) return i + 1;
  return 0;
}

void ResetModelList() {
  ModelList& list = List();
  list.table.Clear();
  list.made = true;
}

void ForgetModelList() {
  ModelList& list = List();
  list.table.Clear();
  list.made = false;
}

std::int32_t ModelCount() { return List().table.Count(); }
MODEL* ModelByNumber(std::int32_t n) { return List().table.At(n); }

void InstallModelValues() {
  ValueKindHooks hooks;
  // One slot size has to hold either pool's class, so the larger is taken.
  hooks.size = std::max(sizeof(MODEL_TEMP), sizeof(MODEL_PERM));
  hooks.create = [](int pool) -> void* { return MODEL::Create(pool); };
  hooks.construct = [](void* memory, int pool) { MODEL::Construct(memory, pool); };
  hooks.initialize = [](void* value, int, int) { static_cast<MODEL*>(value)->Reset(); };
  // Listing is a hook apart from creation, so models made directly with Create, such as the result
  // of SubstituteErrorCorrection, stay out of the list.
  hooks.enter = [](void* value) { static_cast<MODEL*>(value)->Register(); };
  // EObject is a virtual base, so its address can differ from the MODEL address; the void pointer
  // must become a MODEL pointer before the conversion.
  hooks.object = [](void* value) -> EObject* { return static_cast<MODEL*>(value); };
  hooks.copy = [](void* target, const void* source) {
    static_cast<MODEL*>(target)->CopyFrom(*static_cast<const MODEL*>(source));
  };
  InstallValueKind(ValueKind::Model, hooks);
}
