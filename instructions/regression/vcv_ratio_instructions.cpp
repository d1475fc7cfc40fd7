// VCV: the mean cross-product (covariance) matrix of a list of series,
// shown with its correlations and published with its log determinant.
// RATIO: the likelihood-ratio test comparing the log determinants of the
// mean cross-product matrices of two lists.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/report/number_formatter.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/output/packed_matrix_report.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "estimation/systems/cross_moments.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/entry_map.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/regression_instructions.h"
#include "instructions/regression/series_list_card.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/symbols.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace {

// Option rows VCV and RATIO begin with.
#define VCV_RATIO_SHARED_OPTIONS(X)                                    \
  ZOLT_SMPL_SPREAD_WEIGHT_OPTIONS(X, kVcvRatioSmpl, kVcvRatioSpread, kVcvRatioWeight) \
  X(kVcvRatioPrint, "PRI", kSwitchOption, 1)
ZOLT_OPTION_ENUM(VcvRatioSharedOption, VCV_RATIO_SHARED_OPTIONS);
#define VCV_OWN_OPTIONS(X)                            \
  X(kVcvRatioCenter, "CEN", kSwitchOption, 0)              \
  X(kVcvRatioMatrix, "MAT", typeid_::kVarSymmetricReal, 0) \
  X(kVcvRatioWindow, "WIN", typeid_::kString, 0)           \
  X(kVcvRatioVcvShuffle, "SHU", typeid_::kSeriesInteger, 0)
// Numbering continues after the shared rows, so an enumerator is the option's position in the
// joined row list of VCV_OPTIONS. The enum and the declaration must keep the same order, or a read
// would reach a different option.
ZOLT_OPTION_ENUM_AFTER(VcvRatioVcvOption, VCV_OWN_OPTIONS, ZOLT_OPTION_COUNT(VCV_RATIO_SHARED_OPTIONS));
#define VCV_OPTIONS(X) VCV_RATIO_SHARED_OPTIONS(X) VCV_OWN_OPTIONS(X)
#define RATIO_OWN_OPTIONS(X)                  \
  X(kVcvRatioMcorr, "MCO", typeid_::kInteger, 0)   \
  X(kVcvRatioDegrees, "DEG", typeid_::kInteger, 0) \
  X(kVcvRatioTitle, "TIT", typeid_::kString, 0)    \
  X(kVcvRatioRatioShuffle, "SHU", typeid_::kSeriesInteger, 0)
// RATIO's own rows start at the same number as VCV's, so kVcvRatioMcorr and kVcvRatioCenter name
// the same slot. Use each set under its own instruction.
ZOLT_OPTION_ENUM_AFTER(VcvRatioRatioOption, RATIO_OWN_OPTIONS, ZOLT_OPTION_COUNT(VCV_RATIO_SHARED_OPTIONS));
#define RATIO_OPTIONS(X) VCV_RATIO_SHARED_OPTIONS(X) RATIO_OWN_OPTIONS(X)

// The range of parameters 1 and 2 over the lists' data: SMPL, missing
// values, spread, weights and the entry map.
EntryRange ListRange(const std::vector<const std::vector<RegressorTerm>*>& lists, int shuffleSlot) {
  EntryRange range = RangeFromParameters(1);
  range.defaultsPending = 1;
  range.mask = nullptr;
  // All lists work on the one range, here for their default ends and below for their missing
  // values. RATIO's two matrices therefore cover the same entries: an entry missing in one list is
  // masked for both.
  for (const auto* list : lists) DefaultRangeOfTerms(range, list->data(), static_cast<std::int32_t>(list->size()));
  range.SetSmplMask(Interpreter().optionValues[kVcvRatioSmpl]);
  for (const auto* list : lists) MaskMissingOfTerms(range, list->data(), static_cast<std::int32_t>(list->size()));
  ApplyRegressionSpreadAndWeights(range, kVcvRatioSpread, kVcvRatioWeight);
  range.Check();
  ApplyRegressionEntryMap(range, shuffleSlot);
  return range;
}

// Log determinant of a copy of the packed matrix by its Choleski factor;
// NA with the first deficient column in *deficient when the rank is short.
double LogDeterminant(const double* packed, std::int32_t n, std::int32_t* deficient) {
  // The factor routine takes a writable matrix, so it gets a copy and the caller's packed matrix
  // stays as computed.
  std::vector<double> copy(packed, packed + PackedSize(n));
  double logdet = 0.0;
  const std::int32_t rank = SymPackedFactor(copy.data(), n, kPackedFactor, &logdet, nullptr);
  // The pivot comes from a call without arguments that refers to the factorization just done, so
  // no other factorization may come between. Full rank stores 0, which ExecuteRATIO reads as "no
  // deficiency".
  if (deficient) *deficient = rank < n ? GetFirstDeficientPivot() : 0;
  return rank < n ? NAValue : logdet;
}

}  // namespace

constexpr InstructionDeclaration kVcvDeclaration{
    kCodeVcv, "VCV", {typeid_::kEntryRange}, ZOLT_OPTION_ROWS(VCV_OPTIONS), {}};

void ExecuteVCV() {
  // The list has to be read before the range is built, because range ends left out are taken from
  // the terms.
  const std::vector<RegressorTerm> terms = ReadSeriesListCard();
  const auto n = static_cast<std::int32_t>(terms.size());
  EntryRange range = ListRange({&terms}, kVcvRatioVcvShuffle);
  const bool centre = OptionSwitch(kVcvRatioCenter);
  // The extra element keeps both buffers non-empty even for a list without series.
  std::vector<double> V(static_cast<std::size_t>(PackedSize(n)) + 1), means(static_cast<std::size_t>(n) + 1);
  const std::int64_t rows = CrossMomentsOfTerms(terms.data(), n, range, centre, V.data(), means.data());
  // The target is dimensioned n by n before the copy, which gives it room for the packed elements.
  // They are copied in packed order, without expansion to a full square.
  if (OptionWritten(kVcvRatioMatrix))
    if (auto* target = static_cast<MATRIX*>(OptionField(kVcvRatioMatrix))) {
      auto* data = static_cast<double*>(target->Dimension(n, n));
      std::copy(V.begin(), V.begin() + PackedSize(n), data);
    }
  const bool window = OptionWritten(kVcvRatioWindow);
  // A WINDOW title brings up the report even when PRINT is switched off.
  if (OptionSwitch(kVcvRatioPrint) || window) {
    // Labels sit side by side in one zero-filled buffer, kLabelBytes for each term, so label i
    // starts at i * kLabelBytes.
    std::vector<char> labels(static_cast<std::size_t>(n) * kLabelBytes + 1, '\0');
    MakeRegressorLabels(terms.data(), n, labels.data());
    auto* report = new SPREADREPORT_TEMP(1);
    const std::string windowTitle = window ? OptionText(kVcvRatioWindow) : std::string();
    if (window) {
      report->SetTitle(windowTitle.c_str());
    } else {
      const char* title = "Covariance\\Correlation Matrix";
      report->SetTitle(title);
      report->AddText(0, 0, 0x24, title, n > 0 ? n : 1);
    }
    WritePackedMatrixReport(report, labels.data(), V.data(), n);
    report->FitColumns(0, n);
    OutputReport(report, window ? windowTitle.c_str() : report->Title());
  }
  PublishReservedInteger("%NOBS", static_cast<std::int32_t>(rows));
  PublishReservedSymmetric("%SIGMA", V.data(), n);
  // When the rank is short this publishes NA and gives no warning, since the null argument drops
  // the number of the deficient column.
  PublishReservedReal("%LOGDET", LogDeterminant(V.data(), n, nullptr));
  // Without CENTER no means are published, so %MEANV keeps whatever it held before.
  if (centre) PublishReservedVector("%MEANV", means.data(), n);
  PublishReservedInteger("%NVAR", n);
}

constexpr InstructionDeclaration kRatioDeclaration{
    kCodeRatio, "RATIO", {typeid_::kEntryRange}, ZOLT_OPTION_ROWS(RATIO_OPTIONS), {}};

void ExecuteRATIO() {
  const std::vector<RegressorTerm> first = ReadSeriesListCard();
  const std::vector<RegressorTerm> second = ReadSeriesListCard();
  // Both matrices share one n and one buffer V, so lists of different lengths cannot be compared.
  if (first.size() != second.size())
    RaiseError(1211, static_cast<long>(first.size()), static_cast<long>(second.size()));
  const auto n = static_cast<std::int32_t>(first.size());
  EntryRange range = ListRange({&first, &second}, kVcvRatioRatioShuffle);
  const bool print = OptionSwitch(kVcvRatioPrint);
  std::vector<double> V(static_cast<std::size_t>(PackedSize(n)) + 1);
  // The row count is kept from this pass alone; the second pass runs over the same range, so its
  // return value is not used.
  const std::int64_t rows = CrossMomentsOfTerms(first.data(), n, range, false, V.data(), nullptr);
  if (print && OptionWritten(kVcvRatioTitle)) PrintOutput("\n%s\n", OptionText(kVcvRatioTitle).c_str());
  std::int32_t d1 = 0, d2 = 0;
  const double log1 = LogDeterminant(V.data(), n, &d1);
  // This overwrites V with the second list's matrix, so log1 must already have been taken.
  CrossMomentsOfTerms(second.data(), n, range, false, V.data(), nullptr);
  const double log2 = LogDeterminant(V.data(), n, &d2);
  const std::int32_t mcorr = OptionWritten(kVcvRatioMcorr) ? OptionInteger(kVcvRatioMcorr) : 0;
  const std::int32_t degrees = OptionWritten(kVcvRatioDegrees) ? OptionInteger(kVcvRatioDegrees) : 0;
  const auto N = static_cast<std::int32_t>(rows);
  if (d1) ReportWarning(1406, "VCV-1", static_cast<long>(d1), "series");
  if (d2) ReportWarning(1406, "VCV-2", static_cast<long>(d2), "series");
  if (degrees == 0) ReportWarning(210, "RATIO", "DEGREES");
  if (degrees < 0) ReportWarning(1502, "DEGREES", static_cast<long>(degrees), ">0");
  if (mcorr >= N) ReportWarning(1501, "MCORR", static_cast<long>(mcorr), 1L, static_cast<long>(N - 1));
  double statistic = NAValue, significance = NAValue;
  // The test needs two full-rank matrices, degrees that are not negative and a correction that
  // leaves a positive multiplier. If one of these fails, both results stay NA.
  if (!d1 && !d2 && degrees >= 0 && mcorr < N) {
    // The absolute value makes the order of the lists irrelevant. With log determinants -4.20 and
    // -4.05, 100 rows and MCORR 4, the statistic is 0.15 * 96 = 14.4.
    statistic = std::fabs(log1 - log2) * (N - mcorr);
    significance = ChiSquaredTail(statistic, degrees);
    if (print) {
      PrintOutput("Log Determinants are %lf %lf\n", log1, log2);
      PrintOutput("Chi-Squared(%ld)=%14.6lg with Significance Level %9.8lf\n", static_cast<long>(degrees), statistic,
                  significance);
      PrintOutput("\n");
    }
  }
  // Publishing happens on both paths, so a test that could not be computed replaces an earlier
  // result with NA instead of leaving it to be read as current.
  PublishReservedReal("%CDSTAT", statistic);
  PublishReservedReal("%SIGNIF", significance);
  PublishReservedInteger("%NOBS", N);
  PublishReservedInteger("%NDFTEST", degrees);
  PublishReservedInteger("%NVAR", n);
}
