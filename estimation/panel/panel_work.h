#pragma once
// Panel structure of a range: for every entry its individual (dimension 1)
// and its period (dimension 2), from a standard panel calendar, blocks of
// a fixed length or the values of grouping series; and the kernels built
// on it (group means and counts, variance decompositions, groupwise
// variances, the balanced test) and the state of the sequential
// random-effects filter (panel_filter.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "estimation/panel/value_groups.h"
#include "estimation/regressors/obs_row.h"
#include "numerics/kernels/sample_range.h"

// Ends a walk through a group's entries.
inline constexpr std::int32_t kPanelWalkEnd = 0x7fffffff;

// One dimension of a panel. Kinds: consecutive runs of `length` entries
// (individuals, blocks), positions within such runs (periods), distinct
// values of a series, or no grouping (every entry in group -1).
class PANELGROUPING {
 public:
  enum Kind : std::int32_t { kRuns, kPositions, kValues, kDummy };

  static PANELGROUPING Runs(std::int32_t length, std::int32_t rangeLast);
  static PANELGROUPING Positions(std::int32_t length);
  // The series (indexed by entry) over the included entries of the range.
  static PANELGROUPING Values(const double* data, const SampleRange& range);
  static PANELGROUPING Dummy();

  Kind kind = kDummy;
  std::int32_t count = 0;   // number of groups
  std::int32_t length = 1;  // run length (runs and positions)

  std::int32_t GroupOf(std::int32_t e) {
    switch (kind) {
      case kRuns: return (e - 1) / length;
      case kPositions: return (e - 1) % length;
      case kValues: return search_->FindGroup(data_[e]);
      case kDummy: break;
    }
    return -1;
  }
  // First entry of group g; selects the group for NextEntry.
  std::int32_t FirstEntry(std::int32_t g);
  // Next entry of the selected group, kPanelWalkEnd when exhausted (for
  // positions there is no end: the caller stops past its range).
  std::int32_t NextEntry(std::int32_t e) const;
  // The distinct values of a value grouping (null otherwise).
  const ValueGroupTable* Table() const { return table_; }

 private:
  std::int32_t end_ = 0;
  const double* data_ = nullptr;
  ValueGroupTable* table_ = nullptr;
  std::shared_ptr<GROUPSEARCH> search_;
  std::int32_t current_ = -1;
};

// The panel work record shared by the kernels and the filter.
struct PanelWork {
  // Groupings and what the set-ups found.
  PANELGROUPING dim1, dim2;
  std::int32_t byIndividual = 1;  // dimension 1 holds the individuals
  std::int32_t periods = 1;       // T: periods per individual or block length
  std::int32_t G1 = 0, G2 = 0;
  std::int32_t nonEmpty1 = 0, nonEmpty2 = 0;
  std::int32_t balanced = 0;

  // Group sums: G1 + G2 + 1 slots (dimension 1, dimension 2, total).
  std::vector<double> means, counts, signatures;
  double overallMean = 0.0;

  // Variance components set by the instructions.
  double vRandom = 0.0, vIndiv = 0.0, vTime = 0.0;

  // Filter state (panel_filter.h).
  std::int32_t mode = 0;        // 2 backwards, else forwards
  std::int32_t effectType = 1;  // 1 individual, 2 period, 3 both
  std::int32_t k = 0;           // variables filtered
  std::int32_t nEff = 0;
  std::vector<double> pStar, pInf;  // n_eff values, or packed n_eff x n_eff for type 3
  std::vector<double> effectMeans;  // variable j at j * nEff
  std::vector<double> gain, gainStar;
  std::vector<double> row, transformed;
  std::vector<double> crossProducts;  // packed k x k, empty when an output is kept
  double* output = nullptr;           // indexed by entry
  const ObsRowSource* rows = nullptr;
  const double* single = nullptr;  // indexed by entry, when no row source
  double errorVariance = 1.0;
  double sumLogF = 0.0;
  std::int32_t diffuseSteps = 0;
  std::int32_t someUnknown = 0;

  std::int32_t GroupOf1(std::int32_t e) { return dim1.GroupOf(e); }
  std::int32_t GroupOf2(std::int32_t e) { return dim2.GroupOf(e); }
  PANELGROUPING& Dimension(std::int32_t d) { return d == 2 ? dim2 : dim1; }
};

// Set-ups: the standard panel of the workspace calendar (T periods per
// individual), blocks of length L (as individuals when asIndividuals, else
// as periods), or the values of a series as individuals (dimension 2
// none) with optionally a second series as periods.
void SetupStandardPanelWork(const SampleRange& range, std::int32_t periods, PanelWork& work);
void SetupBlockPanelWork(const SampleRange& range, std::int32_t length, bool asIndividuals, PanelWork& work);
void SetupValuePanelWork(const SampleRange& range, const double* data, PanelWork& work);
void SetupValuePeriodDimension(const SampleRange& range, const double* data, PanelWork& work);

// The table of 1-based group numbers of dimension 2 (dimension 2) or 1
// (any other value) over the included entries.
ValueGroupTable* BuildGroupNumberTable(const SampleRange& range, PanelWork& work, std::int32_t dimension);

// Group means and counts of data over the range in both dimensions, the
// overall mean, the non-empty group counts and the balanced flag (equal
// sets of periods in every individual that has entries).
void AccumulatePanelGroupSums(const double* data, PanelWork& work, const SampleRange& range);

// Flag bits of PanelVarianceComponents.
namespace pvcflags {
inline constexpr std::int32_t kBetween = 1;
inline constexpr std::int32_t kWithin = 2;
inline constexpr std::int32_t kCentred = 4;
inline constexpr std::int32_t kSquaredWeights = 8;
}  // namespace pvcflags

// out[0] within SS, [1] within df, [2] between SS, [3] between df, [4]
// total SS, [5] total df, [6] sum of squared group counts, [7] sum of
// counts, over dimension 1 (dimension 1) or 2 (any other value), after
// AccumulatePanelGroupSums of the same data; k lowers the within df.
void PanelVarianceComponents(const double* data, std::int32_t dimension, PanelWork& work, std::int32_t flags,
                             std::int32_t k, double* out, const SampleRange& range);

// Variance of each group about its mean (dimension 1 when dimension is
// non-zero, else 2) and the likelihood-ratio statistic for equal variances
// with its degrees of freedom; groups without spread are left out.
std::vector<double> PanelGroupDeviations(const double* data, std::int32_t dimension, double& statistic,
                                         std::int32_t& degrees, PanelWork& work, const SampleRange& range);

// 1 when the range is a balanced standard panel of work.periods periods.
int IsBalancedRange(const PanelWork& work, const SampleRange& range);
