#pragma once
// The range of entries an instruction works on: start and end as given
// (or left out), completed from the SMPL state or from a series' data.
#include <cstdint>

#include "numerics/kernels/sample_range.h"

class SERIES;
struct OptionValue;

struct EntryRange : SampleRange {
  std::int32_t defaultsPending = 1;
  std::int32_t firstDefaulted = 0;
  std::int32_t lastDefaulted = 0;
  // Per data index: weights of the observations, null for weight 1.
  const double* weights = nullptr;
  // Per data index: variances (spread) of the observations, null for 1.
  const double* spread = nullptr;
  // Entry -> data index (a SHUFFLE-style series), null for the identity;
  // the mask is still tested on the entry.
  const std::int32_t* indexMap = nullptr;
  // The series whose data left the range empty, for the message.
  const SERIES* emptiedBy = nullptr;

  // Nothing given: both ends -32766, no mask, defaults pending.
  void Init();
  // Ends not given come from SMPL (else 1 and the default length); 513
  // when no end can be found.
  void ApplySmplDefaults();
  // The same without flags and without error.
  void ApplySmplDefaultsQuiet();
  // Defaults, then the count of included entries; 511 for a written start
  // after a written end, 510 for any other empty range.
  std::int32_t Check();
  // Open ends from the series' stored data at lag k, trimmed of NA.
  void DefaultFromSeries(SERIES* series, std::int32_t lag);
  // Open ends from the series' defined range, and clipped to it.
  void ClipToSeries(SERIES* series);
  // Excludes the entries where the series at lag k has no valid value.
  void MaskMissing(SERIES* series, std::int32_t lag);
  // The global SMPL exclusions, or no mask when there are none.
  void ApplySmplExclusion();
  // With a SMPL formula in the option: excludes the entries where it is 0
  // or NA (T set to each entry, then restored); without one the global
  // SMPL exclusions.
  void SetSmplMask(const OptionValue& option);
};

// 1 when entry t cannot be used: no data, t - lag outside the stored
// entries, or an NA value there; 0 for a pseudo-series.
int EntryUnusable(SERIES* series, std::int32_t entry, std::int32_t lag);
