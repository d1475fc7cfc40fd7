#pragma once
// What PRB.., LGT.., DDV and LDV share: regressors and dependent series,
// the estimation range, the rows of the likelihood work record, starting
// values, the Newton-Raphson settings, the robust covariance and the
// output and publishing steps around them.
#include <cstdint>
#include <vector>

#include "estimation/ldv/ldv_work.h"
#include "estimation/output/reg_work.h"
#include "instructions/fields/option_groups.h"
#include "language/interpreter/entry_range.h"
#include "language/values/regressor_term.h"

class REGOUT;
class SERIES;

// The rows PROBIT, LOGIT, LDV and DDV begin with: ENTRIES, ITERATIONS,
// TRACE, PRINT, VCV, SMPL, INITIAL, UNRAVEL, CVCRIT and SUBITERATIONS,
// the robust covariance's follow in each.
#define ZOLT_CHOICE_ESTIMATION_OPTIONS(X, entries, iters, trace, print, vcv, smpl, initial, unravel, cvcrit, \
                                       subiters)                                                             \
  X(entries, "ENT", typeid_::kInteger, 0)                                                                    \
  X(iters, "ITE", typeid_::kInteger, 100)                                                                    \
  X(trace, "TRA", kSwitchOption, 0)                                                                          \
  X(print, "PRI", kSwitchOption, 1)                                                                          \
  X(vcv, "VCV", kSwitchOption, 0)                                                                            \
  X(smpl, "SMP", typeid_::kFormulaReal, 0)                                                                   \
  X(initial, "INI", typeid_::kVectorReal, 0)                                                                 \
  X(unravel, "UNR", kSwitchOption, 0)                                                                        \
  X(cvcrit, "CVC", typeid_::kReal, 0)                                                                        \
  X(subiters, "SUB", typeid_::kInteger, 30)

// Option slots that the instructions share (-1: the instruction has none).
struct ChoiceSlots {
  int entries, iterations, trace, smpl, initial, cvcrit, subiterations;
  int robust, lags, lwindow, lwform, damping, equation, cluster, weight;
};

struct ChoiceTerms {
  RegressorTerm* terms = nullptr;
  std::int32_t count = 0;
  SERIES* dependent = nullptr;
};

// The regressors (EQU, else the supplementary card) and the dependent
// series from parameter 1 or EQU (error 403 with the instruction's name
// and "depvar" without one).
ChoiceTerms ReadChoiceTerms(const ChoiceSlots& s, const char* name);
// The record for the regressors and `extra` further parameters, with the
// regressors' labels.
void SetupChoiceRecord(RegWork& reg, const ChoiceTerms& terms, std::int32_t extra);

// The range of parameters 2 and 3 completed from the dependent series and
// the regressors, SMP applied and every entry with a missing value masked;
// WEI (entries with negative weights dropped). Not yet checked.
EntryRange ChoiceRange(const ChoiceTerms& terms, const ChoiceSlots& s);

// The used entries of the range into the record: entry, regressors and
// weight (data read through the range's index map); y left empty.
void LoadChoiceRows(LdvWork& w, const ChoiceTerms& terms, const EntryRange& range);

// A series' value at each row (read through the index map).
std::vector<double> ValuesOfRows(const LdvWork& w, SERIES* series, const EntryRange& range);

// Warning 3200 with the count when the dependent values of a binary model
// (by row) hold values other than 0 and 1, which count as 1.
void WarnNonBinaryValues(const std::vector<double>& values, SERIES* dependent, const char* instruction);

// Quasi-separation: warning 3480 for each regressor that takes two values
// over the rows where one of them goes with a single outcome at every row
// that has it, so that no finite coefficient maximises the likelihood.
// outcome: a class by row, -1 for a row whose outcome bounds no
// coefficient (a middle category, an uncensored value); outcomeName names
// a class for the message.
void WarnQuasiSeparation(const LdvWork& w, const RegWork& reg, const std::vector<int>& outcome,
                         const char* const* outcomeName);

// The first min(length, m) entries of INI into start (error 601 when the
// array has no data).
void ApplyInitialValues(const ChoiceSlots& s, double* start, std::int32_t m);

LdvIterationSettings ChoiceIterationSettings(const ChoiceSlots& s);

// CLU over the range (NA entries dropped), or null: read before the range
// is checked, since it may drop entries.
double* ChoiceClusters(EntryRange& range, const ChoiceSlots& s);
// True with ROB or CLU; the record's lag-window descriptor is set from the
// options.
bool ChoiceRobustRequested(RegWork& reg, const ChoiceSlots& s, double* clusters, const EntryRange& range);

// Coefficients and covariance (the state's inverse curvature, or the
// robust sandwich with the Hessian of the log likelihood as its outer
// factors) into the record, n parameters.
void StoreChoiceEstimate(RegWork& reg, LdvWork& w, const LdvEstimate& estimate, bool robust);

// Header, convergence report and standard-error line.
void WriteChoiceHeader(REGOUT* report, RegWork& reg, const OptimizerState& state, bool print, const char* model,
                       const char* standardErrors = nullptr);

// The coefficient table of `count` rows from `first` (an index map into
// the record) and, with `last`, the report shown.
void WriteChoiceTable(REGOUT* report, const RegWork& reg, std::int32_t first, std::int32_t count, bool last,
                      bool print);


// values (by entry) into the series over the range, NA at the entries not
// used.
void WriteChoiceSeries(SERIES* series, const double* values, const EntryRange& range);
