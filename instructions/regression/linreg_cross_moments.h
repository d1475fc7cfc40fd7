#pragma once
// LINREG with CMO: the range and the cross products CMOM saved instead of
// a pass over the data.
#include "estimation/output/reg_work.h"
#include "language/interpreter/entry_range.h"

// The saved range with its mask, spread and weights rebuilt; 1402 when no
// usable cross moments are saved.
EntryRange SavedCrossMomentRange();
// X'X and X'y read from the saved matrix (1405 with the label of a term
// that is not there), solved by the packed Choleski inverse.
void FitFromSavedCrossMoments(RegWork& w);
