/*
 * Stores an equation as parallel arrays of terms and coefficients, which it may own, borrow from a
 * caller or, for the coefficients, replace by the data of a linked VECTOR. Code that reads
 * coefficients goes through Coefficients(), which picks the source in use and checks the link.
 * Registered equations are numbered in one shared table, which must be set up by
 * ResetEquationTable before Register or EnsureEquationCount can work. The value factory reaches
 * all this through the hooks installed at start-up.
 */
#include "language/values/equation_value.h"
#include "core/app/start_up_code.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/values/frml_value.h"
#include "language/values/matrix_value.h"
#include "language/values/numbered_table.h"
#include "language/values/pool_objects.h"
#include "language/values/series_table.h"
#include "language/values/term_list.h"
#include "language/values/value_kinds.h"

namespace {

struct EquationTable {
  // True between ResetEquationTable and ForgetEquationTable. It tells an empty table from one that
  // is not there, for which entering an equation is error 501.
  bool made = false;
  NumberedTable<EQUATION> table;
};

EquationTable& Table() {
  static EquationTable t;
  return t;
}

// NA and the infinities: no usable coefficient.
bool Unusable(double v) { return IsNA(v) || std::isinf(v) || std::isnan(v); }

// Moves the lags alone, so weights must be filled in after sorting.
void SortLags(LagPolynomial& p) { std::sort(p.lags, p.lags + p.count); }

}  // namespace

EQUATION* EQUATION::Create(int pool) {
  EQUATION* e = NewInPool<EQUATION, EQUATION_PERM, EQUATION_TEMP>(pool);
  e->Reset();
  return e;
}

EQUATION* EQUATION::Construct(void* memory, int pool) {
  EQUATION* e = ConstructInPool<EQUATION, EQUATION_PERM, EQUATION_TEMP>(memory, pool);
  e->Reset();
  return e;
}

EQUATION_TEMP::~EQUATION_TEMP() {
  // A registered equation leaves the table before it goes, so that its number does not lead to a
  // destroyed object.
  if (registered) Table().table.Remove(this);
  DeleteOwnSeries();
}

EQUATION_PERM::~EQUATION_PERM() {
  if (registered) Table().table.Remove(this);
  DeleteOwnSeries();
  ReleaseArrays();
}

void EQUATION::ReleaseArrays() {
  // Borrowed arrays are merely let go, since their owner frees them. Clearing the flag below makes
  // the next arrays count as owned.
  if (!borrowed) {
    if (terms) Free(terms);
    if (coefficients) Free(coefficients);
  }
  terms = nullptr;
  coefficients = nullptr;
  capacity = 0;
  borrowed = 0;
}

// The number and the registered flag are left alone, so an equation that is reset keeps its place
// in the table. Term count -1 means undefined, which differs from 0, a defined equation without
// terms.
void EQUATION::Reset() {
  dependent = nullptr;
  variance = 0;
  identity = 0;
  ResetSeries();
  ReleaseArrays();
  termCount = -1;
  override_ = nullptr;
  overrideVector_ = nullptr;
  frml = nullptr;
}

void EQUATION::Register() {
  EquationTable& t = Table();
  if (!t.made) RaiseError(501);
  // The flag alone is not enough: the slot of its number must hold this very equation, otherwise
  // it is appended again and takes a new number.
  if (registered && t.table.At(number) == this) return;
  number = t.table.Append(this);
  registered = 1;
}

// Terms and coefficients survive when the arrays are big enough, but growing starts with blank
// ones: nothing is carried over, so the caller must fill in the terms again. A negative count
// keeps the arrays for later use.
void EQUATION::SetTermCount(std::int32_t n) {
  if (n < 0) {
    termCount = -1;
    return;
  }
  termCount = n;
  // Returning here also keeps a VECTOR link. A count of 0 without arrays goes on and allocates, so
  // that terms is not null afterwards.
  if (capacity >= n && terms) return;
  if (borrowed) {
    ReportWarning(809, number);
    terms = nullptr;
    coefficients = nullptr;
    borrowed = 0;
  } else {
    ReleaseArrays();
  }
  // Ten spare entries spare small increases a new allocation: 25 terms take room for 35, and
  // counts up to 35 then reuse it.
  const std::int32_t room = n + 10;
  terms = static_cast<RegressorTerm*>(Allocate(sizeof(RegressorTerm) * static_cast<std::size_t>(room)));
  coefficients = static_cast<double*>(Allocate(sizeof(double) * static_cast<std::size_t>(room)));
  std::memset(static_cast<void*>(terms), 0, sizeof(RegressorTerm) * static_cast<std::size_t>(room));
  std::fill(coefficients, coefficients + room, NAValue);
  capacity = room;
  // The linked VECTOR held coefficients for the old terms, so the link ends and the new array of
  // NA values is in use.
  override_ = nullptr;
  overrideVector_ = nullptr;
}

// The term count is not touched; the caller sets it, and SetTermCount stays within the lent arrays
// up to lentCapacity. The flag is set after ReleaseArrays, which clears it.
void EQUATION::LendArrays(RegressorTerm* lentTerms, double* lentCoefficients, std::int32_t lentCapacity) {
  ReleaseArrays();
  terms = lentTerms;
  coefficients = lentCoefficients;
  capacity = lentCapacity;
  borrowed = 1;
  override_ = nullptr;
  overrideVector_ = nullptr;
}

// Can be null when the equation has no arrays, so callers test for it. With a link, a VECTOR cut
// to 4 elements under an equation of 5 terms raises an error instead of being read past its end.
double* EQUATION::Coefficients() const {
  if (!overrideVector_) return coefficients;
  // The VECTOR re-dimensioned (or emptied) since the link was made: its
  // old storage is gone.
  if (overrideVector_->Data() != override_ || overrideVector_->ElementCount() < termCount) RaiseMissingObject();
  return override_;
}

void EQUATION::LinkCoefficients(MATRIX* vector) {
  overrideVector_ = vector;
  // The data address is kept beside the VECTOR so that Coefficients() can notice when the storage
  // has moved.
  override_ = vector ? static_cast<double*>(vector->Data()) : nullptr;
}

void EQUATION::CheckDefined(bool needCoefficients) const {
  if (termCount < 0) RaiseError(803, Name());
  if (!needCoefficients || termCount == 0) return;
  const double* c = Coefficients();
  if (!c) RaiseError(804, Name());
  for (std::int32_t i = 0; i < termCount; ++i)
    if (Unusable(c[i])) RaiseError(804, Name());
}

// The target needs room for termCount values; an undefined equation copies nothing.
void EQUATION::CopyCoefficientsTo(double* target) const {
  const double* c = Coefficients();
  if (c && termCount > 0) std::copy(c, c + termCount, target);
}

// The first matching source term wins, and terms without a match keep their coefficient. Where
// this equation is linked to a VECTOR, the values are written into that VECTOR.
void EQUATION::CopyMatchingCoefficients(const EQUATION& source) {
  source.CheckDefined(true);
  const double* from = source.Coefficients();
  double* to = Coefficients();
  for (std::int32_t i = 0; i < termCount; ++i)
    for (std::int32_t j = 0; j < source.termCount; ++j)
      if (SameTerm(terms[i], source.terms[j])) {
        to[i] = from[j];
        break;
      }
}

// Number and table entry stay the target's own. The source's coefficients are copied from wherever
// it reads them, but its VECTOR link is not taken over, while the linked formula is shared by
// address.
void EQUATION::CopyFrom(const EQUATION& source) {
  if (&source == this) return;
  SetTermCount(source.termCount);
  if (source.termCount > 0) {
    std::copy(source.terms, source.terms + source.termCount, terms);
    source.CopyCoefficientsTo(Coefficients());
  }
  frml = source.frml;
  CopySettingsFrom(source);
  if (IsTemporary()) ResetSeries();
  else CopySeriesFrom(source.series);
}

EQUATION* EQUATION::Clone() const {
  EQUATION* copy = Create(MemCurrentTempLevel());
  copy->CopyFrom(*this);
  return copy;
}


void EQUATION::SplitArmaTerms(LagPolynomial& ar, LagPolynomial& ma) const {
  ar = {};
  ma = {};
  const std::size_t n = termCount > 0 ? static_cast<std::size_t>(termCount) : 0;
  // Either part could receive all n terms, so both get full room; the extra entry keeps the
  // request above zero when there are no terms.
  ar.lags = static_cast<std::int32_t*>(MemAllocTemp(n + 1, sizeof(std::int32_t)));
  ar.weights = static_cast<double*>(MemAllocTemp(n + 1, sizeof(double)));
  ma.lags = static_cast<std::int32_t*>(MemAllocTemp(n + 1, sizeof(std::int32_t)));
  ma.weights = static_cast<double*>(MemAllocTemp(n + 1, sizeof(double)));
  SERIES* movingAverage = SeriesByNumber(kMovingAverageSeries);
  for (std::size_t i = 0; i < n; ++i) {
    const RegressorTerm& t = terms[i];
    // Testing the variable for null first keeps a term without a series from matching a missing
    // dependent.
    LagPolynomial* p = t.variable && t.variable == dependent ? &ar
                       : t.variable && t.variable == movingAverage ? &ma
                                                                   : nullptr;
    if (p) p->lags[p->count++] = t.lag;
  }
  SortLags(ar);
  SortLags(ma);
  // Each lag with its own coefficient.
  const double* c = Coefficients();
  // Sorting separated the lags from their terms, so the weights are looked up again by series and
  // lag. Terms y{4} with 0.2 and y{1} with 0.5 give lags 1, 4 and weights 0.5, 0.2. If a lag
  // occurs twice, both entries take the coefficient of the last such term.
  for (LagPolynomial* p : {&ar, &ma}) {
    SERIES* variable = p == &ar ? dependent : movingAverage;
    for (std::int32_t k = 0; k < p->count; ++k) {
      p->weights[k] = NAValue;
      for (std::size_t i = 0; i < n; ++i)
        if (terms[i].variable == variable && terms[i].lag == p->lags[k]) p->weights[k] = c ? c[i] : NAValue;
    }
    // The lags are in ascending order, so the last is the largest; an empty part keeps 0.
    if (p->count > 0) p->largestLag = p->lags[p->count - 1];
  }
}

void EQUATION::TermLabel(const RegressorTerm& term, char* buffer, std::size_t size) {
  const char* name = term.variable ? term.variable->DisplayName() : "";
  // Series number 0, the constant, is shown without a lag whatever its term holds. A term without
  // a series gives an empty label, and long names are cut to the buffer.
  if (!term.variable || term.variable->number == 0 || term.lag == 0)
    std::snprintf(buffer, size, "%s", name);
  else
    std::snprintf(buffer, size, "%s{%ld}", name, static_cast<long>(term.lag));
}

void ResetEquationTable() {
  EquationTable& t = Table();
  t.table.Clear();
  t.made = true;
  SelectedForEditing() = EquationSelection{};
}

void ForgetEquationTable() {
  EquationTable& t = Table();
  t.table.Clear();
  t.made = false;
  SelectedForEditing() = EquationSelection{};
}

std::int32_t EquationCount() { return Table().table.Count(); }

void EnsureEquationCount(std::int32_t n) {
  EquationTable& t = Table();
  if (!t.made) RaiseError(501);
  // Made one by one: a number from an argument could ask for billions, so
  // all of them together must fit the machine before the first is made.
  if (n > t.table.Count())
    MemCheckRequest(static_cast<std::size_t>(n - t.table.Count()), static_cast<long>(sizeof(EQUATION)));
  char name[32];
  // Starts at 1 so that gaps left by removed equations are filled too: with 3 slots, slot 2 empty
  // and n = 5, it makes 2, 4 and 5.
  for (std::int32_t k = 1; k <= n; ++k) {
    if (k <= t.table.Count() && t.table.At(k)) continue;
    EQUATION* e = EQUATION::Create(kPoolPermanent);
    std::snprintf(name, sizeof name, "No Label(%ld)", static_cast<long>(k));
    e->SetName(name);
    // A gap must be filled under its own number, so the entry is placed directly; Register would
    // append it at the end.
    if (k <= t.table.Count()) {
      t.table.Replace(k, e);
      e->number = k;
      e->registered = 1;
    } else {
      e->Register();
    }
  }
}

EQUATION* EquationByNumber(std::int32_t n) {
  // The marker is itself negative, so it has to be let through before the test that raises 801.
  if (n == kSeriesToMarker || n == 0) return nullptr;
  if (n < 0) RaiseError(801, n);
  EnsureEquationCount(n);
  return Table().table.At(n);
}

SERIES* ConstantSeries() {
  const std::int32_t count = SeriesTableCount();
  if (count == 0) RaiseError(501);
  return SeriesByNumber(0);
}

ZOLT_START_UP_CODE void InstallEquationValues() {
  ValueKindHooks hooks;
  // The larger of the two classes, so that construct can build either one in the same memory.
  hooks.size = std::max(sizeof(EQUATION_TEMP), sizeof(EQUATION_PERM));
  hooks.create = [](int pool) -> void* { return EQUATION::Create(pool); };
  hooks.construct = [](void* memory, int pool) { EQUATION::Construct(memory, pool); };
  hooks.initialize = [](void* value, int, int) { static_cast<EQUATION*>(value)->Reset(); };
  hooks.enter = [](void* value) { static_cast<EQUATION*>(value)->Register(); };
  hooks.object = [](void* value) -> EObject* { return static_cast<EQUATION*>(value); };
  hooks.copy = [](void* target, const void* source) {
    static_cast<EQUATION*>(target)->CopyFrom(*static_cast<const EQUATION*>(source));
  };
  InstallValueKind(ValueKind::Equation, hooks);
}

void EQUATION::RegenerateLinkedFrml() {
  if (!frml) return;
  // Without a prefix or VECTOR the coefficients go into the code as constants, so a later change
  // of them reaches the formula only through another call.
  frml->BuildLinear(termCount, terms, Coefficients(), nullptr, nullptr);
  frml->dependent = dependent;
}
