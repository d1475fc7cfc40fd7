/*
 * Answers the built-ins that save, reload and query the last regression, and the queries on an
 * equation. RegressionFunction switches on the function code, reads its arguments from the cells
 * and writes its result over a[0], so what a case still needs from a[0] has to be read first. The
 * equation queries go through ViewOf, which puts an equation and the last regression into one
 * EquationView of borrowed pointers. Saved copies live in a static list that a session reset
 * empties; LoadCopy makes one of them the last regression again and republishes its results.
 */
#include "estimation/output/regression_functions.h"
#include "core/app/start_up_code.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/string_helpers.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/publish.h"
#include "estimation/output/regression_targets.h"
#include "estimation/output/regressor_labels.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/executor/reset_session.h"
#include "language/values/equation_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"

namespace {

// Copies of the last regression that %REGSAVE made, in permanent memory
// until the next full reset. A vector of %REGSAVE is a handle to one: its
// words name the copy and carry a check, never an address.
struct SavedRegression {
  RegWork work{};
  // The excluded entries in list form; LoadCopy rebuilds the range's mask from it, since the saved
  // record itself carries a null mask.
  std::int32_t* exclusions = nullptr;
  // Has to equal the third word of a handle before that handle is accepted.
  std::int32_t check = 0;
};

// Length of the handle vector. SaveCopy fills three words and leaves the rest zero, but LoadCopy
// asks for this same length, so both depend on it.
constexpr std::int32_t kImageWords = 114;
constexpr std::int32_t kHandleMark = 0x52454753;  // "REGS"

struct SavedCopies {
  std::vector<SavedRegression> copies;
  // Goes on across resets, because only the list is cleared. A handle from before a reset may
  // point at an index in use again, say 0, and the check drawn from this serial is then what tells
  // the two copies apart.
  std::uint32_t serial = 0x9e3779b9u;
  bool hookInstalled = false;
};

void ForgetSavedCopies();

// The flag is set before the hook is added and a reset leaves it set, so the hook is installed
// once, although ForgetSavedCopies itself comes through here.
SavedCopies& Copies() {
  static SavedCopies c;
  if (!c.hookInstalled) {
    c.hookInstalled = true;
    AddSessionResetHook(ForgetSavedCopies);
  }
  return c;
}

// Permanent memory goes as a whole with the session: forget, not free.
void ForgetSavedCopies() { Copies().copies.clear(); }

// Stores a copy of the last regression and puts its handle in the cell. The caller has to make
// sure that a last regression exists.
void SaveCopy(ValueCell& c) {
  SavedCopies& all = Copies();
  SavedRegression saved;
  InitRegWork(saved.work);
  RestoreLastRegressionPermanent(saved.work);
  // The list is taken while the range still has its mask; the mask is then dropped before
  // push_back, so the stored record holds no pointer to it.
  saved.exclusions = saved.work.range.ExclusionList();
  saved.work.range.mask = nullptr;
  all.serial = all.serial * 1664525u + 1013904223u;
  // The shift clears the top bit, so the check fits a signed word without turning negative:
  // 0xffffffff would give 0x7fffffff.
  saved.check = static_cast<std::int32_t>(all.serial >> 1);
  all.copies.push_back(saved);
  std::vector<std::int32_t> words(kImageWords, 0);
  words[0] = kHandleMark;
  words[1] = static_cast<std::int32_t>(all.copies.size()) - 1;
  words[2] = saved.check;
  MATRIX* m = NewTemporaryMatrix(typeid_::kInteger, storagemode::kVector);
  auto* out = static_cast<std::int32_t*>(m->Dimension(kImageWords, 1));
  for (std::int32_t i = 0; i < kImageWords; ++i) out[i] = words[static_cast<std::size_t>(i)];
  builtin::SetArray(c, m);
}

// Reinstates a saved copy: the record first, then its exclusions, the published results, %RESIDS
// when the record has residuals, and %LOGL. The saved copy stays in the list, so the same handle
// can be loaded again.
void LoadCopy(const ValueCell& c) {
  const auto* words =
      static_cast<const std::int32_t*>(RequireMatrix(static_cast<MATRIX*>(c.value.object)).GetDataChecked(kImageWords, 1));
  SavedCopies& all = Copies();
  const std::int32_t index = words[1];
  // The order of the tests matters: the index is used on the list only after both bounds have
  // held. After a reset the list is empty, so an old handle fails at the upper bound until new
  // copies are made.
  if (words[0] != kHandleMark || index < 0 || index >= static_cast<std::int32_t>(all.copies.size()) ||
      all.copies[static_cast<std::size_t>(index)].check != words[2])
    RaiseError(1514, "%REGLOAD", "%REGSAVE");
  SavedRegression& saved = all.copies[static_cast<std::size_t>(index)];
  // Work goes on with a copy of the record, and the mask is rebuilt in a separate range, so the
  // stored record keeps its null mask.
  RegWork w = saved.work;
  SaveLastRegression(w);
  EntryRange range = w.range;
  range.mask = nullptr;
  range.ApplyExclusionList(saved.exclusions);
  SaveLastRegressionExclusions(range);
  PublishRegressionResults(w, 0, publishbits::kCoefficients | publishbits::kFitStatistics | publishbits::kCounts);
  if (w.residuals) SetResidualSeries(w, nullptr, w.residuals, range);
  SetReservedScalar("%LOGL", &w.logLikelihood);
}

// What the queries read of an equation or of the last regression.
struct EquationView {
  SERIES* dependent = nullptr;
  const RegressorTerm* terms = nullptr;
  std::int32_t n = 0;
  const double* coefficients = nullptr;
  double variance = 0.0;
  std::int32_t identity = 0;
  std::int32_t number = 0;
};

// Raises 1401 when there is no last regression; some callers use it for that test alone.
const RegWork& LastRegression() {
  if (!LastRegressionExists()) RaiseError(1401);
  return LastRegressionImage();
}

// A null object stands for the last regression, whose identity and number stay 0 and whose
// variance is its SEESQ. For a real equation, needCoefficients is passed on to CheckDefined;
// queries that read only terms or fields pass false.
EquationView ViewOf(const ValueCell& c, bool needCoefficients) {
  EquationView v;
  const auto* e = static_cast<const EQUATION*>(c.value.object);
  if (!e) {
    const RegWork& w = LastRegression();
    v.dependent = w.dependent;
    v.terms = w.terms;
    v.n = w.regressorCount;
    v.coefficients = w.coefficients;
    v.variance = w.seesq;
    return v;
  }
  e->CheckDefined(needCoefficients);
  v.dependent = e->dependent;
  v.terms = e->terms;
  v.n = e->termCount;
  v.coefficients = e->Coefficients();
  v.variance = e->variance;
  v.identity = e->identity;
  v.number = e->Number();
  return v;
}

// Term k's series at entry t - lag; null where that entry does not exist.
const double* TermValue(const RegressorTerm& term, std::int32_t t) {
  static const double kOne = 1.0;
  if (!term.variable) return nullptr;
  // Series 0 is the constant: it is 1 at every entry and its lag is ignored. For other series, lag
  // 2 at t = 10 reads entry 8, and lag -1 reads entry 11.
  if (term.variable == SeriesByNumber(0)) return &kOne;
  return static_cast<const double*>(term.variable->EntryAddress(t - term.lag));
}

// One missing term makes the whole sum NA, instead of counting as zero. With no terms the result
// is 0.
double Projection(const EquationView& v, std::int32_t t, const double* b) {
  double sum = 0.0;
  for (std::int32_t k = 0; k < v.n; ++k) {
    const double* x = TermValue(v.terms[k], t);
    if (!x || IsNA(*x)) return NAValue;
    sum += b[k] * *x;
  }
  return sum;
}

double Residual(const EquationView& v, std::int32_t t, const double* b) {
  const double fit = Projection(v, t, b);
  // Without a dependent series the result is the fitted sum itself, with no sign change.
  if (!v.dependent) return fit;
  const auto* y = static_cast<const double*>(v.dependent->EntryAddress(t));
  if (!y || IsNA(*y) || IsNA(fit)) return NAValue;
  return *y - fit;
}

// Asks for n by 1, with n the equation's term count, because Projection reads one coefficient for
// each term.
const double* GivenCoefficients(const ValueCell& c, std::int32_t n) {
  return static_cast<const double*>(RequireMatrix(static_cast<MATRIX*>(c.value.object)).GetDataChecked(n, 1));
}

void SetRealVector(ValueCell& c, const std::vector<double>& values) {
  MATRIX* m = builtin::NewRealMatrix(storagemode::kVector);
  auto* out = static_cast<double*>(m->Dimension(static_cast<std::int32_t>(values.size()), 1));
  for (std::size_t i = 0; i < values.size(); ++i) out[i] = values[i];
  builtin::SetArray(c, m);
}

void SetLabels(ValueCell& c, const RegressorTerm* terms, std::int32_t n) {
  MATRIX* m = NewTemporaryMatrix(typeid_::kString, storagemode::kVector);
  m->Dimension(n, 1);
  char label[kLabelBytes];
  for (std::int32_t i = 0; i < n; ++i)
    CopyAtMost(static_cast<char*>(m->VectorElement(i + 1)), 255,
               FormatRegressorLabel(label, terms[i].variable, terms[i].lag));
  builtin::SetArray(c, m);
}

// Returns false for a code that is not handled here. The case labels have to be compile-time
// constants, so two names with the same code would not compile.
bool RegressionFunction(int code, ValueCell* a, int) {
  switch (code) {
    case BuiltinCode("%REGSAVE"):
      // Called only for its error: nothing is saved when there is no last regression.
      LastRegression();
      SaveCopy(a[0]);
      return true;
    case BuiltinCode("%REGLOAD"): LoadCopy(a[0]); return true;
    case BuiltinCode("%REGSTATUS"): builtin::SetInteger(a[0], LastRegressionExists() ? 8 : 0); return true;
    case BuiltinCode("%REGSTART"): builtin::SetInteger(a[0], LastRegression().range.first); return true;
    case BuiltinCode("%REGEND"): builtin::SetInteger(a[0], LastRegression().range.last); return true;
    case BuiltinCode("%REGSETRANGE"):
      SetLastRegressionRange(a[0].value.integer, a[1].value.integer);
      return true;
    case BuiltinCode("%REGLABELS"): {
      const RegWork& w = LastRegression();
      SetLabels(a[0], w.terms, w.regressorCount);
      return true;
    }
    case BuiltinCode("%REGLIST"): {
      const RegWork& w = LastRegression();
      builtin::SetRegressorList(a[0], builtin::RegressorListWords(w.terms, w.regressorCount));
      return true;
    }
    case BuiltinCode("%RLFROMEQN"): {
      const EquationView v = ViewOf(a[0], false);
      builtin::SetRegressorList(a[0], builtin::RegressorListWords(v.terms, v.n));
      return true;
    }
    case BuiltinCode("%EQNDEPVAR"): {
      // Equation 0 with no last regression answers 0 here, where ViewOf would raise 1401. An
      // equation without a dependent also gives 0.
      if (!a[0].value.object && !LastRegressionExists()) {
        builtin::SetInteger(a[0], 0);
        return true;
      }
      const EquationView v = ViewOf(a[0], false);
      builtin::SetInteger(a[0], v.dependent ? SeriesNumber(v.dependent) : 0);
      return true;
    }
    case BuiltinCode("%EQNSIZE"): builtin::SetInteger(a[0], ViewOf(a[0], false).n); return true;
    case BuiltinCode("%EQNGETIDENTITY"): builtin::SetInteger(a[0], ViewOf(a[0], false).identity); return true;
    case BuiltinCode("%EQNHANDLE"): builtin::SetInteger(a[0], ViewOf(a[0], false).number); return true;
    case BuiltinCode("%EQNVARIANCE"): builtin::SetReal(a[0], ViewOf(a[0], false).variance); return true;
    case BuiltinCode("%EQNCOEFFS"): {
      const EquationView v = ViewOf(a[0], true);
      SetRealVector(a[0], std::vector<double>(v.coefficients, v.coefficients + v.n));
      return true;
    }
    case BuiltinCode("%EQNTABLE"): {
      const EquationView v = ViewOf(a[0], false);
      builtin::SetRegressorTable(a[0], v.terms, v.n);
      return true;
    }
    case BuiltinCode("%EQNREGLABELS"): {
      const EquationView v = ViewOf(a[0], false);
      SetLabels(a[0], v.terms, v.n);
      return true;
    }
    case BuiltinCode("%EQNXVECTOR"): {
      const EquationView v = ViewOf(a[0], false);
      std::vector<double> x(static_cast<std::size_t>(v.n), 0.0);
      for (std::int32_t k = 0; k < v.n; ++k)
        if (const double* at = TermValue(v.terms[k], a[1].value.integer)) x[k] = *at;
      SetRealVector(a[0], x);
      return true;
    }
    case BuiltinCode("%EQNPRJ"): case BuiltinCode("%EQNRESID"): {
      const EquationView v = ViewOf(a[0], true);
      const std::int32_t t = a[1].value.integer;
      builtin::SetReal(a[0], code == BuiltinCode("%EQNPRJ") ? Projection(v, t, v.coefficients)
                                                           : Residual(v, t, v.coefficients));
      return true;
    }
    case BuiltinCode("%EQNVALUE"): case BuiltinCode("%EQNRVALUE"): {
      const EquationView v = ViewOf(a[0], false);
      // The coefficients come from the third argument, so the view is taken without requiring the
      // equation to have its own.
      const double* b = GivenCoefficients(a[2], v.n);
      const std::int32_t t = a[1].value.integer;
      builtin::SetReal(a[0], code == BuiltinCode("%EQNVALUE") ? Projection(v, t, b) : Residual(v, t, b));
      return true;
    }
    case BuiltinCode("%EQNLAGPOLY"): {
      const EquationView v = ViewOf(a[0], true);
      const std::int32_t s = a[1].value.integer;
      // The moving average terms have no series to look up; the null pointer also keeps them out
      // of the test for the dependent's own lags below.
      SERIES* series = s == kMovingAverageSeries ? nullptr : SeriesByNumber(s);
      // Starts below 0 so that a match at lag 0 alone still counts as found. Leads are refused
      // because the lag becomes an index into the polynomial.
      std::int32_t largest = -1;
      for (std::int32_t k = 0; k < v.n; ++k) {
        const bool match = v.terms[k].variable && SeriesNumber(v.terms[k].variable) == s;
        if (!match) continue;
        if (v.terms[k].lag < 0) RaiseError(1512, v.terms[k].lag);
        if (v.terms[k].lag > largest) largest = v.terms[k].lag;
      }
      if (largest < 0) {
        SetRealVector(a[0], {0.0});
        return true;
      }
      std::vector<double> poly(static_cast<std::size_t>(largest) + 1, 0.0);
      for (std::int32_t k = 0; k < v.n; ++k) {
        const bool match = v.terms[k].variable && SeriesNumber(v.terms[k].variable) == s;
        // Adds, so that terms repeating the same series and lag are combined.
        if (match) poly[static_cast<std::size_t>(v.terms[k].lag)] += v.coefficients[k];
      }
      // Lags of the dependent move to the left-hand side: coefficients 0.5 and 0.2 on lags 1 and 2
      // give 1, -0.5, -0.2. Moving average terms keep their signs, so 0.4 on lag 1 gives 1, 0.4.
      // Another series keeps its coefficients, lag 0 included.
      if (series && v.dependent == series) {
        for (double& p : poly) p = -p;
        poly[0] = 1.0;
      } else if (s == kMovingAverageSeries) {
        poly[0] = 1.0;
      }
      SetRealVector(a[0], poly);
      return true;
    }
    default: return false;
  }
}

}  // namespace

// Registers the single handler for all the codes above.
ZOLT_START_UP_CODE void InstallRegressionFunctions() { SetLateBuiltins(RegressionFunction); }
