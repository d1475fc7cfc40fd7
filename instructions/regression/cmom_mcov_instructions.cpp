// CMOM: the cross-product matrix of a list of terms over a range, kept in
// the program-wide store for LINREG with CMO. MCO..: the robust middle
// matrix of the terms times residuals (the matrix a HAC or clustered
// covariance is built from) in the same store, with its zero-mean test.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "core/text/na_value.h"
#include "estimation/covariance/cov_work.h"
#include "estimation/covariance/lag_window.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/entry_map.h"
#include "instructions/fields/lag_window_fields.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/saved_cross_moments.h"
#include "instructions/fields/series_fields.h"
#include "instructions/fields/series_lists.h"
#include "instructions/regression/regression_instructions.h"
#include "language/interpreter/field_text.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/instrument_list.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/regressor_list.h"
#include "language/values/series_evaluate.h"
#include "language/values/symbols.h"
#include "language/values/term_list.h"
#include "numerics/matrix/sym_packed.h"

namespace {

// The rows CMOM and MCO.. begin with (the list and range options); only
// DEPENDENT's default differs.
#define MOMENT_LIST_OPTIONS(X, dependentDefault)                       \
  X(kCmomMcovEntries, "ENT", typeid_::kInteger, 0)                          \
  X(kCmomMcovEquation, "EQU", typeid_::kEquation, 0)                        \
  X(kCmomMcovLast, "LAS", kSwitchOption, 0)                                 \
  X(kCmomMcovDependent, "DEP", kSwitchOption, dependentDefault)             \
  X(kCmomMcovMatrix, "MAT", typeid_::kVarSymmetricReal, 0)                  \
  X(kCmomMcovPrint, "PRI", kSwitchOption, 0)                                \
  ZOLT_SMPL_SPREAD_WEIGHT_OPTIONS(X, kCmomMcovSmpl, kCmomMcovSpread, kCmomMcovWeight) \
  X(kCmomMcovInstruments, "INS", kSwitchOption, 0)                          \
  X(kCmomMcovCenter, "CEN", kSwitchOption, 0)                               \
  X(kCmomMcovModel, "MOD", typeid_::kModel, 0)
#define MOMENT_LIST_NAMES(X) MOMENT_LIST_OPTIONS(X, 0)
ZOLT_OPTION_ENUM(CmomMcovListOption, MOMENT_LIST_NAMES);
#define CMOM_OWN_OPTIONS(X)                               \
  X(kCmomMcovCorrelate, "COR", kSwitchOption, 0)               \
  X(kCmomMcovSetup, "SET", kSwitchOption, 0)                   \
  X(kCmomMcovZxMatrix, "ZXM", typeid_::kVarRectangularReal, 0) \
  X(kCmomMcovExtend, "EXT", kChoiceOption, 1, "NO ZER")        \
  X(kCmomMcovCmomShuffle, "SHU", typeid_::kSeriesInteger, 0)
// CMOM's own ids begin after the shared ones, and so do MCOV's, so the two sets use the same
// numbers. Code must keep to the ids of the instruction being run: kCmomMcovZxMatrix looked up in
// MCOV would reach the LWF row.
ZOLT_OPTION_ENUM_AFTER(CmomMcovCmomOption, CMOM_OWN_OPTIONS, ZOLT_OPTION_COUNT(MOMENT_LIST_NAMES));
#define CMOM_OPTIONS(X) MOMENT_LIST_OPTIONS(X, 1) CMOM_OWN_OPTIONS(X)
#define MCOV_OWN_OPTIONS(X)                                                  \
  X(kCmomMcovLags, "LAG", typeid_::kReal, 0)                                      \
  X(kCmomMcovLwindow, "LWI", kChoiceOption, 3, "NEW BAR DAM PAR QUA FLA PAN WHI") \
  X(kCmomMcovLwform, "LWF", typeid_::kVectorReal, 0)                              \
  X(kCmomMcovDamp, "DAM", typeid_::kReal, 0)                                      \
  X(kCmomMcovSquare, "SQU", kSwitchOption, 1)                                     \
  X(kCmomMcovRmatrix, "RMA", typeid_::kVarRectangularReal, 0)                     \
  X(kCmomMcovZudep, "ZUD", kSwitchOption, 1)                                      \
  X(kCmomMcovMeans, "MEA", typeid_::kVarVectorReal, 0)                            \
  X(kCmomMcovOpg, "OPG", typeid_::kVarReal, 0)                                    \
  X(kCmomMcovCluster, "CLU", typeid_::kFormulaReal, 0)                            \
  X(kCmomMcovZumean, "ZUM", typeid_::kVectorReal, 0)                              \
  X(kCmomMcovMask, "MAS", typeid_::kRectangularReal, 0)
ZOLT_OPTION_ENUM_AFTER(CmomMcovMcovOption, MCOV_OWN_OPTIONS, ZOLT_OPTION_COUNT(MOMENT_LIST_NAMES));
#define MCOV_OPTIONS(X) MOMENT_LIST_OPTIONS(X, 0) MCOV_OWN_OPTIONS(X)

void PublishInteger(const char* name, std::int32_t v) { SetReservedScalar(name, &v); }

MATRIX* ReservedArray(const char* name) {
  SymbolEntry entry{};
  if (!LookupSymbol(name, &entry, symbolscope::kGlobal) || !entry.object) return nullptr;
  return static_cast<MATRIX*>(entry.object);
}

// What the set-up hands to the accumulation: the terms' data pointers, a
// row buffer and the store's matrix (the MAT array's with MAT).
struct MomentList {
  std::vector<RegressorTerm> terms;
  std::vector<const double*> pointers;
  std::vector<double> row;
  // Lower triangle packed by rows, element (i, j) with j <= i at PackedRow(i) + j. Not owned here:
  // it points to the store's block or to the MAT array.
  double* matrix = nullptr;
  double* means = nullptr;
  std::int32_t n = 0;
  // n times the number of residual series when there are two or more, otherwise n: 3 terms with 2
  // series give 6.
  std::int32_t size = 0;
};

// The first source that applies wins: the last regression, the instrument list, a model, an
// equation, and failing these the list given with the instruction. For the last regression and an
// equation the dependent variable goes after the regressors. The instrument list and the given
// list are taken as they are, whatever DEPENDENT says.
std::vector<RegressorTerm> ListTerms(bool dependentDefault) {
  std::vector<RegressorTerm> terms;
  const bool withDependent = OptionWritten(kCmomMcovDependent) ? OptionSwitch(kCmomMcovDependent) : dependentDefault;
  if (OptionSwitch(kCmomMcovLast)) {
    // The last regression must carry capability bit 0x10. AR1, for one, sets its record to 15,
    // where that bit is clear.
    if (!LastRegressionExists() || !(LastRegressionImage().capabilities & 0x10)) RaiseError(1401);
    const RegWork& last = LastRegressionImage();
    terms.assign(last.terms, last.terms + last.regressorCount);
    if (withDependent && last.dependent) terms.push_back({last.dependent, 0});
  } else if (OptionSwitch(kCmomMcovInstruments)) {
    terms = InstrumentList();
    if (terms.empty()) RaiseError(1408);
  } else if (OptionWritten(kCmomMcovModel) && OptionField(kCmomMcovModel)) {
    TermList list;
    const std::int32_t count = static_cast<MODEL*>(OptionField(kCmomMcovModel))->CollectTerms(list, withDependent);
    const RegressorTerm* pairs = list.GetVariableLags();
    terms.assign(pairs, pairs + count);
  } else if (OptionWritten(kCmomMcovEquation) && OptionField(kCmomMcovEquation)) {
    auto* equation = static_cast<EQUATION*>(OptionField(kCmomMcovEquation));
    equation->CheckDefined(false);
    terms.assign(equation->terms, equation->terms + equation->termCount);
    if (withDependent && equation->dependent) terms.push_back({equation->dependent, 0});
  } else {
    std::int32_t count = 0;
    const std::int32_t limit = OptionWritten(kCmomMcovEntries) ? OptionInteger(kCmomMcovEntries) : 0;
    const RegressorTerm* card = ReadRegressorCard(count, limit);
    terms.assign(card, card + count);
  }
  return terms;
}

// The list, the store's buffers (or the MAT array) for size = n x r, and
// the range with its defaults, SMPL and missing values.
MomentList SetupCrossMomentStore(std::int32_t r, bool dependentDefault, EntryRange& range) {
  // The store outlives the instruction, and its buffers are reused from call to call. This
  // function sets the terms, sizes and validity and clears the sums; SaveCrossMomentRange adds the
  // range once the rows are accumulated. Check is left to the callers, which may still narrow the
  // range with a second list or residual series.
  SavedCrossMoments& store = CrossMomentStore();
  MomentList list;
  list.terms = ListTerms(dependentDefault);
  list.n = static_cast<std::int32_t>(list.terms.size());
  list.size = r > 1 ? list.n * r : list.n;
  const std::int32_t N = list.size;
  MATRIX* target = OptionWritten(kCmomMcovMatrix) ? static_cast<MATRIX*>(OptionField(kCmomMcovMatrix)) : nullptr;
  if (!target) {
    // The buffers grow but do not shrink: with a capacity of 10, a size of 6 reuses them and a
    // size of 12 replaces all three. The 1 keeps an empty list from asking for a block of no
    // elements.
    if (N > store.capacity || !store.matrix) {
      const std::int32_t capacity = std::max({N, store.minimumCapacity, 1});
      if (store.matrix) MemFreePerm(store.matrix);
      if (store.means) MemFreePerm(store.means);
      if (store.terms) MemFreePerm(store.terms);
      store.matrix = static_cast<double*>(MemAllocPerm(static_cast<std::size_t>(PackedSize(capacity)), sizeof(double)));
      store.means = static_cast<double*>(MemAllocPerm(static_cast<std::size_t>(capacity), sizeof(double)));
      store.terms = static_cast<RegressorTerm*>(MemAllocPerm(static_cast<std::size_t>(capacity), sizeof(RegressorTerm)));
      store.capacity = capacity;
      if (store.exclusions) MemFreePerm(store.exclusions);
      // PermanentCopy returned these pointers shifted down by the first entry, so the range saved
      // with them is needed to get back to the start of each block.
      if (store.spread) MemFreePerm(store.spread + store.range.first);
      if (store.weights) MemFreePerm(store.weights + store.range.first);
      store.exclusions = nullptr;
      store.spread = store.weights = nullptr;
    }
    list.matrix = store.matrix;
    list.means = store.means;
    std::copy(list.terms.begin(), list.terms.end(), store.terms);
  } else {
    list.matrix = static_cast<double*>(target->Dimension(N, N));
    // MAT replaces the matrix only; the means still need a buffer, and the store's may be too
    // small for N.
    list.means = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(std::max(N, 1)), sizeof(double)));
  }
  // A reused buffer still holds the sums of an earlier call.
  std::fill(list.matrix, list.matrix + PackedSize(N), 0.0);
  std::fill(list.means, list.means + N, 0.0);
  list.pointers.assign(static_cast<std::size_t>(list.n) + 1, nullptr);
  list.row.assign(static_cast<std::size_t>(N) + 1, 0.0);
  range = RangeFromParameters(1);
  range.defaultsPending = 1;
  range.mask = nullptr;
  DefaultRangeOfTerms(range, list.terms.data(), list.n);
  range.SetSmplMask(Interpreter().optionValues[kCmomMcovSmpl]);
  MaskMissingOfTerms(range, list.terms.data(), list.n);
  TermDataPointers(list.terms.data(), list.n, list.pointers.data());
  range.spread = nullptr;
  range.weights = nullptr;
  store.n = list.n;
  store.size = N;
  // With MAT the sums go to the user's array, so the store is marked as holding no usable matrix.
  store.valid = target ? 0 : 1;
  // The store's block may have been replaced above, so %CMOM is given the current address and size
  // again. With MAT it is released, as the store gets no result.
  if (MATRIX* cmom = ReservedArray("%CMOM")) {
    if (!target) cmom->AttachData(N, N, store.matrix);
    else cmom->ReleaseData();
  }
  PublishInteger("%NCMOM", N);
  return list;
}

// A permanent copy of a per-entry array over the range, indexed by entry.
double* PermanentCopy(const double* data, const EntryRange& range) {
  // For a range of 11 to 20 the block has 10 elements and the returned pointer is block - 11, so
  // that index 11 is the first element. To free it, add the first entry back. Null in gives null
  // out.
  if (!data) return nullptr;
  const std::size_t length = static_cast<std::size_t>(range.last - range.first) + 1;
  auto* block = static_cast<double*>(MemAllocPerm(length, sizeof(double)));
  std::memcpy(block, data + range.first, length * sizeof(double));
  return block - range.first;
}

void SaveCrossMomentRange(const EntryRange& range, std::int64_t rows) {
  SavedCrossMoments& store = CrossMomentStore();
  // The old copies are freed first, while store.range still has the first entry they were shifted
  // by. Assigning the new range before that would hand wrong addresses to MemFreePerm.
  if (store.exclusions) MemFreePerm(store.exclusions);
  if (store.spread) MemFreePerm(store.spread + store.range.first);
  if (store.weights) MemFreePerm(store.weights + store.range.first);
  store.exclusions = nullptr;
  store.spread = store.weights = nullptr;
  store.rows = rows;
  store.range = range;
  // The mask is not kept with the store; a valid store records the excluded entries as a list,
  // made from the caller's range, which still has its mask.
  store.range.mask = nullptr;
  store.range.indexMap = nullptr;
  if (!store.valid) return;
  store.exclusions = range.ExclusionList();
  store.spread = PermanentCopy(range.spread, range);
  store.weights = PermanentCopy(range.weights, range);
  store.range.spread = store.spread;
  store.range.weights = store.weights;
}

std::vector<char> Labels(const std::vector<RegressorTerm>& terms, std::int32_t copies) {
  const auto n = static_cast<std::int32_t>(terms.size());
  // Labels have a fixed width of kLabelBytes. They are made once for the terms and then repeated
  // for each further equation: with 3 terms and 2 copies, labels 0 to 2 come again as 3 to 5. A
  // count of 0 copies is treated as 1.
  std::vector<char> labels(static_cast<std::size_t>(n) * std::max(copies, 1) * kLabelBytes + 1, '\0');
  MakeRegressorLabels(terms.data(), n, labels.data());
  for (std::int32_t c = 1; c < copies; ++c)
    std::memcpy(labels.data() + static_cast<std::size_t>(c) * n * kLabelBytes, labels.data(),
                static_cast<std::size_t>(n) * kLabelBytes);
  return labels;
}

// The whole N x N matrix (by columns) with its labels: a window that is
// not symmetric has no triangle to show.
void ShowFullMatrixReport(const char* title, const char* labels, const double* full, std::int32_t N) {
  auto* report = new SPREADREPORT_TEMP(1);
  report->SetTitle(title);
  report->AddText(0, 0, kCellSpans | kCellLeft, title, N > 0 ? N : 1);
  for (std::int32_t j = 0; j < N; ++j)
    report->AddText(1, j + 1, 8, labels + static_cast<std::ptrdiff_t>(j) * kLabelBytes, kReportNoSpan);
  for (std::int32_t i = 0; i < N; ++i) {
    report->AddText(i + 2, 0, kCellLeft, labels + static_cast<std::ptrdiff_t>(i) * kLabelBytes, kReportNoSpan);
    for (std::int32_t j = 0; j < N; ++j)
      report->AddNumber(i + 2, j + 1, kCellRight, full[static_cast<std::size_t>(j) * N + i]);
  }
  report->SetCurrentRow(report->RowCount());
  report->FitColumns(0, N);
  OutputReport(report, title);
}

}  // namespace

constexpr InstructionDeclaration kCmoDeclaration{
    kCodeCmoment, "CMOMENT", {typeid_::kEntryRange}, ZOLT_OPTION_ROWS(CMOM_OPTIONS), {}, {}, {"EXT"}};

// Ends in one of three ways: SETUP stops once the store is prepared, ZXMATRIX fills a rectangular
// array with the products of two lists, and otherwise the packed matrix of the one list is
// accumulated, centred or scaled to correlations on request.
void ExecuteCMO() {
  EntryRange range;
  MomentList list = SetupCrossMomentStore(1, true, range);
  SavedCrossMoments& store = CrossMomentStore();
  if (OptionSwitch(kCmomMcovSetup)) return;
  const std::int32_t n = list.n;
  ObsRowSource source = StandardRowSource(list.pointers.data(), n);
  if (OptionWritten(kCmomMcovZxMatrix)) {
    std::vector<RegressorTerm> second;
    // With both switches on, ListTerms has taken the last regression, which it tests first, so the
    // instruments are free to be the second list. Otherwise the second list is read from the
    // instruction.
    if (OptionSwitch(kCmomMcovInstruments) && OptionSwitch(kCmomMcovLast)) {
      second = InstrumentList();
      if (second.empty()) RaiseError(1408);
    } else {
      std::int32_t count = 0;
      const RegressorTerm* card = ReadRegressorCard(count, 0);
      second.assign(card, card + count);
    }
    const auto m = static_cast<std::int32_t>(second.size());
    auto* out = static_cast<MATRIX*>(OptionField(kCmomMcovZxMatrix));
    auto* zx = static_cast<double*>(out->Dimension(n, m));
    // The range was set up from the first list; the second narrows it as well, so that a row used
    // has no missing value in either.
    DefaultRangeOfTerms(range, second.data(), m);
    MaskMissingOfTerms(range, second.data(), m);
    ApplyRegressionSpreadAndWeights(range, kCmomMcovSpread, kCmomMcovWeight);
    range.Check();
    ApplyRegressionEntryMap(range, kCmomMcovCmomShuffle);
    std::vector<const double*> zPointers(static_cast<std::size_t>(m) + 1, nullptr);
    TermDataPointers(second.data(), m, zPointers.data());
    ObsRowSource zs = StandardRowSource(zPointers.data(), m);
    std::vector<double> zRow(static_cast<std::size_t>(m) + 1);
    InstallMaskSkip(source, range);
    const std::int64_t rows = AccumulateSystemXy(zx, source, n, list.row.data(), zs, m, zRow.data(), range);
    // The products went into the user's array while the store's matrix is still zero, so it must
    // not pass for a result.
    store.valid = 0;
    PublishInteger("%NOBS", static_cast<std::int32_t>(rows));
    return;
  }
  ApplyRegressionSpreadAndWeights(range, kCmomMcovSpread, kCmomMcovWeight);
  range.Check();
  ApplyRegressionEntryMap(range, kCmomMcovCmomShuffle);
  InstallMaskSkip(source, range);
  const bool correlate = OptionSwitch(kCmomMcovCorrelate);
  const bool centre = OptionSwitch(kCmomMcovCenter) || correlate;
  const std::int64_t rows =
      AccumulateXX(list.matrix, list.means, source, n, list.row.data(), range, centre ? xxflags::kCentre : 0);
  if (correlate) {
    // The factors are taken from the diagonal before the scaling overwrites it. Diagonals 4 and 9
    // give 1/2 and 1/3, so a cross product of 3 becomes 0.5. A term with no variation gets 0,
    // which makes its row and column 0 instead of dividing by zero.
    std::vector<double> scale(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
      const double d = list.matrix[PackedRow(i) + i];
      scale[static_cast<std::size_t>(i)] = d > 0.0 ? 1.0 / std::sqrt(d) : 0.0;
    }
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j <= i; ++j) list.matrix[PackedRow(i) + j] *= scale[static_cast<std::size_t>(i)] * scale[static_cast<std::size_t>(j)];
  }
  // Centred or scaled sums are not raw cross products, so they are not offered for reuse. This has
  // to precede SaveCrossMomentRange, which reads the flag.
  if (centre) store.valid = 0;
  if (OptionSwitch(kCmomMcovPrint)) {
    const std::vector<char> labels = Labels(list.terms, 1);
    ShowMatrixReport(correlate ? "Correlation Matrix" : "Cross-Product Matrix", labels.data(), list.matrix, n, 0);
  }
  PublishInteger("%NOBS", static_cast<std::int32_t>(rows));
  PublishReservedVector("%MEANV", list.means, n);
  SaveCrossMomentRange(range, rows);
}

constexpr InstructionDeclaration kMcoDeclaration{
    kCodeMcov,
    "MCOV",
    {typeid_::kEntryRange, typeid_::kListOf, typeid_::kElementArraySeriesReal},
    ZOLT_OPTION_ROWS(MCOV_OPTIONS),
    {{"GRO", "CLU"}},
    {},
    {"ZUD", "MAS"}};

// NOSQUARE sums u x x' directly; otherwise CovBuildMiddle builds the matrix from the scores, with
// a lag window or clusters. Without a third parameter there are no residuals and the terms
// themselves are the scores.
void ExecuteMCO() {
  std::vector<SERIES*> residualSeries;
  if (Interpreter().parameterCount >= 3)
    for (const RequestedSeries& s : BuildRequestedSeriesList(3)) residualSeries.push_back(s.series);
  const auto r = static_cast<std::int32_t>(residualSeries.size());
  std::vector<RegressorTerm> residualTerms;
  // Treated as terms at lag 0 so that the range, missing-value and data-pointer routines for
  // regressors serve the residuals too.
  for (SERIES* s : residualSeries) residualTerms.push_back({s, 0});
  EntryRange range;
  MomentList list = SetupCrossMomentStore(r, false, range);
  const std::int32_t n = list.n, N = list.size;
  DefaultRangeOfTerms(range, residualTerms.data(), r);
  MaskMissingOfTerms(range, residualTerms.data(), r);
  ApplyRegressionSpreadAndWeights(range, kCmomMcovSpread, kCmomMcovWeight);
  // Evaluated before Check, because entries with a missing cluster value can still drop out of the
  // range here.
  std::int32_t* clusterWords = CompileOption(kCmomMcovCluster);
  double* clusters = clusterWords ? EvaluateOverRange(range, clusterWords, evalmode::kDropMissing) : nullptr;
  range.Check();
  std::vector<const double*> residualData(static_cast<std::size_t>(r) + 1, nullptr);
  TermDataPointers(residualTerms.data(), r, residualData.data());
  const double* u = r > 0 ? residualData[0] : nullptr;
  ObsRowSource xs = StandardRowSource(list.pointers.data(), n);
  InstallMaskSkip(xs, range);
  std::int64_t rows = 0;
  const bool square = OptionWritten(kCmomMcovSquare) ? OptionSwitch(kCmomMcovSquare) : true;
  bool symmetric = true;
  std::vector<double> full;
  if (!square) {
    if (OptionWritten(kCmomMcovLags)) RaiseError(209, "LAGS", "NOSQUARE");
    // sum u_t x_t x_t' (no weights, no spread).
    for (std::int32_t t = range.first; t <= range.last; ++t) {
      if (range.mask && range.Flag(t) == 0) continue;
      if (!FetchObsRow(xs, t, list.row.data())) continue;
      // u enters once, not squared; without residuals it is 1 and the sum is plain x x'. With u =
      // 2 and x = (1, 3) the triangle gains 2, 6 and 18. A negative u lowers the diagonal.
      const double ut = u ? u[t] : 1.0;
      for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j <= i; ++j) list.matrix[PackedRow(i) + j] += ut * list.row[i] * list.row[j];
      ++rows;
    }
  } else {
    LagWindowSpec spec;
    SetupLagWindowFromOptions(spec, {kCmomMcovLags, kCmomMcovDamp, kCmomMcovLwform, kCmomMcovLwindow}, lagwindow::kDamped, clusters,
                              range);
    // A clustered matrix counts as symmetric whatever window was chosen. When this is false, the
    // full N x N form is used below.
    symmetric = spec.symmetric != 0 || (spec.methodFlags & covmethod::kClustered);
    CovWork cw;
    AllocCovWork(cw, N, 0);
    // cw keeps the address of spec, and the row source that of system, so both locals must live
    // until the last use of cw.
    cw.spec = &spec;
    // The score row: with several residual series the system moments
    // u_i,t x_t (equation after equation); with one, the regressors scaled
    // by the residual; with none, the regressors themselves.
    struct SystemRows {
      const ObsRowSource* x;
      const double* const* u;
      std::int32_t n, r;
      double* row;
    } system{&xs, residualData.data(), n, r, list.row.data()};
    ObsRowSource systemSource;
    if (r > 1) {
      systemSource.columnCount = N;
      systemSource.rowData = &system;
      // Works on the x row that skipTest left in the shared buffer, so skipTest must run first for
      // the same entry, and out must be a different buffer. Term j of equation i goes to i * n +
      // j: with n = 3, equation 1 and term 2 land in element 5.
      systemSource.rowTransform = [](std::int32_t entry, double* out, std::int32_t, void* data) {
        auto* s = static_cast<SystemRows*>(data);
        for (std::int32_t i = 0; i < s->r; ++i) {
          const double ui = s->u[i][entry];
          for (std::int32_t j = 0; j < s->n; ++j) out[i * s->n + j] = ui * s->row[j];
        }
      };
      systemSource.skipData = &system;
      // Does two jobs: it returns 1 for an entry to be skipped and, for the others, leaves the x
      // row in the buffer for rowTransform.
      systemSource.skipTest = [](std::int32_t entry, const void* data) {
        auto* s = static_cast<const SystemRows*>(data);
        return FetchObsRow(*s->x, entry, s->row) ? 0 : 1;
      };
      cw.scores = systemSource;
    } else {
      for (std::int32_t j = 0; j < n; ++j) cw.columnData[j] = list.pointers[static_cast<std::size_t>(j)];
      cw.scores = xs;
    }
    MATRIX* meansTarget = OptionWritten(kCmomMcovMeans) ? static_cast<MATRIX*>(OptionField(kCmomMcovMeans)) : nullptr;
    // Means are collected when the user asks for them, when they are to be subtracted or when OPG
    // wants the mean test. MEANS makes the user's array the target.
    if (meansTarget) cw.means = static_cast<double*>(meansTarget->Dimension(N, 1));
    else if (OptionSwitch(kCmomMcovCenter) || OptionWritten(kCmomMcovOpg)) cw.means = list.means;
    if (OptionWritten(kCmomMcovZumean))
      if (auto* z = static_cast<MATRIX*>(OptionField(kCmomMcovZumean)))
        cw.zum = static_cast<const double*>(z->GetDataChecked(N, 1));
    const std::int32_t mode = OptionSwitch(kCmomMcovCenter) ? covmode::kSubtractMeans : 0;
    // With several series the residuals are already multiplied into the scores, so passing them
    // again would count them twice.
    const double* residuals = r == 1 ? u : nullptr;
    if (symmetric) {
      rows = CovBuildMiddle(list.matrix, residuals, cw, mode, range);
      // The mean test below is handed cw alone, so the matrix is copied to cw.S for it.
      std::copy(list.matrix, list.matrix + PackedSize(N), cw.S);
    } else {
      // A packed triangle cannot hold an asymmetric matrix, so it is built in full by columns, and
      // cw.S receives its symmetric part.
      full.assign(static_cast<std::size_t>(N) * N, 0.0);
      rows = CovBuildMiddle(full.data(), residuals, cw, mode, range);
      CovSymmetricPart(cw.S, full.data(), N);
    }
    if (OptionWritten(kCmomMcovRmatrix))
      if (auto* target = static_cast<MATRIX*>(OptionField(kCmomMcovRmatrix))) {
        // RMATRIX gets a square array in either case; a symmetric result is unpacked from the
        // triangle into both halves.
        auto* data = static_cast<double*>(target->Dimension(N, N));
        for (std::int32_t i = 0; i < N; ++i)
          for (std::int32_t j = 0; j < N; ++j)
            data[static_cast<std::size_t>(j) * N + i] =
                symmetric ? list.matrix[PackedIndex(i, j)] : full[static_cast<std::size_t>(j) * N + i];
      }
    // Needs cw.S from one of the two branches above. The row count enters twice, so 100 rows
    // multiply the statistic by 10000.
    if (OptionWritten(kCmomMcovOpg))
      StoreRealOption(kCmomMcovOpg, CovMeanTestStatistic(cw) * static_cast<double>(rows) * static_cast<double>(rows));
  }
  if (OptionSwitch(kCmomMcovPrint)) {
    const std::vector<char> labels = Labels(list.terms, r > 1 ? r : 1);
    if (symmetric) ShowMatrixReport("Matrix Covariogram", labels.data(), list.matrix, N, 0);
    else ShowFullMatrixReport("Matrix Covariogram", labels.data(), full.data(), N);
  }
  PublishInteger("%NOBS", static_cast<std::int32_t>(rows));
  SaveCrossMomentRange(range, rows);
}
