#pragma once
// The forecasting engine: a set of linear equations and formulas solved
// period by period over a range, with shocks added to the equations. Linear
// sets are solved exactly (a recursive part, then one matrix-vector product
// for the simultaneous block); sets with formulas by Gauss-Seidel sweeps.
// Every instruction that forecasts or simulates a model builds one engine on
// its stack and runs its operations in this order: SetRange, the equation
// set-up (cards, a single equation or a model), MarkDependents, ScanTerms,
// PrepareLagData, the shock operations it needs, BindTermData, Solve, then
// the output operations. Every array comes from the temporary pool.
#include <cstdint>
#include <vector>

#include "language/values/series_value.h"

class EQUATION;
class FRML;
class MATRIX;
class MODEL;
class SPREADREPORT;
struct EntryRange;
struct RegressorTerm;

// Range modes of SetRange.
namespace forecastrange {
inline constexpr int kDynamic = 0;
inline constexpr int kRelative = 3;  // the working range starts at entry 1
}  // namespace forecastrange

// Term modes of ScanTerms, PrepareLagData and BindTermData.
namespace termmode {
inline constexpr int kDynamic = 0;   // lagged dependents read the solutions
inline constexpr int kStatic = 1;    // lagged dependents read actual data
inline constexpr int kResponse = 2;  // only the responses to the shocks
}  // namespace termmode

// Card modes of SetupFromCards.
namespace cardmode {
inline constexpr int kPlain = 0;
inline constexpr int kErrorSeries = 1;  // field 4 receives actual - solution
inline constexpr int kEmptied = 2;      // the card's series is emptied first
inline constexpr int kEmptiedRelative = 3;
}  // namespace cardmode

// Report flags of the forecast tables.
namespace forecastreport {
inline constexpr int kDates = 2;
inline constexpr int kActualRows = 4;
inline constexpr int kShockColumns = 8;
}  // namespace forecastreport

// One supplementary card: equation, series, entry and a fourth field (an
// entry or a series), each with its given flag.
struct ForecastCard {
  EQUATION* equation = nullptr;
  SERIES* series = nullptr;
  std::int32_t entry = 0;
  std::int32_t fourth = 0;
  SERIES* fourthSeries = nullptr;
  bool given[4] = {};
};

// Where an instruction's shocks come from, the first given taking
// precedence: the values of an input card (one per stochastic equation), a
// vector, the path series named on a card (`paths`; pathSeries holds
// pathCount series numbers), a matrix of paths (a column per shock).
struct ShockInput {
  const double* card = nullptr;
  MATRIX* vector = nullptr;
  bool paths = false;
  const std::int32_t* pathSeries = nullptr;
  std::int32_t pathCount = 0;
  MATRIX* matrix = nullptr;
};

// A series receiving values over an output span; working entry first + k
// is output entry span.first + k.
struct ForecastOutput {
  SERIES* series = nullptr;
  EntrySpan span{0, -1};
  // The series' data made writable over the span, biased to be indexed by
  // working entry; null without a series. Taken when written, so a series
  // that grew meanwhile is never written through an old address.
  double* Data(std::int32_t first) const;
};

struct ForecastEquationWork {
  // The dependent's actual value at t (NA where it has none).
  double ActualAt(std::int32_t t) const { return dependent ? dependent->StoredValue(t) : NAValue; }

  double variance = 0;
  SERIES* dependent = nullptr;
  double* dependentData = nullptr;
  double* shocks = nullptr;
  double* solution = nullptr;
  ForecastOutput result;
  ForecastOutput errors;
  double* saved = nullptr;
  const std::int32_t* code = nullptr;
  std::int32_t* frame = nullptr;
  EQUATION* equation = nullptr;
  SERIES* residualSeries = nullptr;
  const RegressorTerm* terms = nullptr;
  const double** termData = nullptr;
  const double* coefficients = nullptr;
  std::int32_t termCount = 0;
  std::int32_t maxLagUsed = 0;
  std::int32_t maxMALag = 0;
  std::int32_t shockColumn = 0;
  std::int32_t identity = 0;
  char name[17] = {};
  std::int32_t naWarned = 0;

  // 803/804 unless the equation is defined with coefficients; the work
  // record of the linear equation.
  void InitFromEquation(EQUATION* e);
  // The equation's value at entry t from the bound term data; NA as soon as
  // one term's value is missing.
  double LinearValue(std::int32_t t) const;
  bool IsFormula() const { return code != nullptr; }
};

struct ForecastEngine {
  ForecastEquationWork* equations = nullptr;
  std::int32_t count = 0;
  std::int32_t recursiveCount = 0;
  std::int32_t blockSize = 0;
  std::int32_t shockCount = 0;
  std::int32_t identityCount = 0;
  std::int32_t factorColumns = 0;
  std::int32_t periodCount = 0;
  std::int32_t skip = 0;
  std::int32_t outputStart = 0;
  EntrySpan range{0, -1};
  const EntryRange* defaultRange = nullptr;
  double* blockInverse = nullptr;
  double* blockRhs = nullptr;
  double damping = 1;
  double convergence = 1e-5;
  std::int32_t iterationLimit = 50;
  std::int32_t dampingOn = 0;
  double* constantData = nullptr;
  std::int32_t kind = 0;
  std::int32_t staticMode = 0;
  SPREADREPORT* report = nullptr;
  MODEL* model = nullptr;
  double* factor = nullptr;
  std::int32_t trace = 0;

  // ---- set-up
  // Working range from steps, from and to (kEntryNotGiven when not given),
  // else the SMPL, the default range or the entry after the last
  // regression. 403 without a start or an end, 511 for a range ending
  // before its start less one.
  void SetRange(const char* instruction, int mode, std::int32_t steps, std::int32_t from, std::int32_t to);
  void SetupFromCards(const ForecastCard* cards, int cardMode, std::int32_t start);
  // One work record per member (nothing for null); with bindResults the
  // members' result series receive the solutions.
  void SetupFromModel(MODEL* model, bool bindResults);
  // For forecasts supplied from outside: one work record per equation (the
  // model's members, else the `count` listed) that knows only its dependent
  // variable and an NA solution over the range; no coefficients are asked
  // for. 803 for an undefined equation, 1326 for one without a dependent.
  void SetupDependentsOnly(MODEL* model, EQUATION* const* listed);
  // The series' equation marks; 1301 for two equations of one variable.
  void MarkDependents();
  // Damping (null: off), criterion (null: 1e-5) and iteration limit.
  void SetSolveControls(const double* dampingValue, const double* criterion, std::int32_t limit);
  void ScanTerms(int termMode);
  void InvertSimultaneousBlock();
  void PrepareLagData(int termMode);
  // MarkDependents, ScanTerms and PrepareLagData in turn: every solve's
  // preparation once the members are set up.
  void PrepareTerms(int termMode);

  // ---- shocks and factors
  void AllocShockArrays();
  // Shocks from the first source given (1 when shocks were set); without
  // one, the shock arrays only when `extra`.
  int SetShocks(const ShockInput& input, std::int32_t pathStart, bool extra);
  void BuildShockFactor(MATRIX* covariance, MATRIX* factorMatrix);
  void FactorCovariance(MATRIX* covariance);
  // One label per solved shock (605 for another count).
  void SetShockLabels(MATRIX* labels, std::int32_t shocks);
  // The shock of every stochastic equation at `first` is row k of the
  // factor, every other shock 0 (the moving-average presample too).
  void SetImpulse(std::int32_t k);
  // The responses of every equation to each shock in turn, solved from
  // SetImpulse; `solved` (or null) runs after shock k's solution. Equation
  // i's path for shock k is element k * count + i.
  std::vector<const double*> SolveResponses(void (*solved)(ForecastEngine&, std::int32_t));

  // ---- historical decomposition (after BuildShockFactor)
  // Per stochastic equation its residuals over the range, NA outside its
  // residual series; an equation without one warns 810 and gives zeros.
  std::vector<std::vector<double>> ReadResiduals() const;
  // F^-1 by columns, by Gauss-Jordan; 1320 (with the instruction's name)
  // when F is singular.
  std::vector<double> FactorInverse(const char* instruction) const;
  // Row j: the orthogonal shock v_j(t) = sum_k F^-1(j, k) u_k(t) at entry
  // first + t (NA where a residual is missing).
  std::vector<std::vector<double>> OrthogonalShocks(const std::vector<double>& inverse,
                                                   const std::vector<std::vector<double>>& residuals) const;
  // Every shock over the range cleared (the moving-average presample
  // kept); with `v` equation i's shock at t becomes F(i, j) v(t).
  void SetShockPath(std::int32_t j, const std::vector<double>* v);

  // ---- random shocks and standard errors (SIMULATE, UFORECAST, FORECAST)
  // The shocks of every stochastic equation at each entry of the range: the
  // factor times shockCount standard normals, all drawn in one call, entry
  // by entry (the draws of an entry are shared by the equations).
  void DrawNormalShocks();
  // The shocks of equation i resampled with replacement from the defined
  // range of its residual series; false (no shocks set) without residuals.
  bool DrawResidualShocks(std::int32_t i);
  // targets[i] (null: none) receives equation i's h-step standard errors
  // over the range: the cumulated root of the squared responses to every
  // shock of the factor (no covariance: the equations' variances). Leaves
  // the engine in response mode.
  void WriteStandardErrors(SERIES* const* targets);

  // ---- solution
  void BindTermData(int termMode);
  void Solve();

  // ---- results and tables
  // The equations' solutions go to results[i] over the working range.
  void BindResultSeries(SERIES* const* results);
  void CopyResults();
  void PrintForecasts(int flags, const char* title);
  void CreateReport(std::int32_t firstColumn, int flags);
  void WriteForecastRows(int flags);

  std::int32_t First() const { return range.first; }
  std::int32_t Last() const { return range.last; }

 private:
  void SolveLinear();
  void SolveIteratively();
  double* NewArray(std::int32_t from, std::int32_t to, double value);
};
