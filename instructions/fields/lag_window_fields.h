#pragma once
// The robust covariance's lag window read from an instruction's LAGS,
// DAMP, LWFORM and LWINDOW options, wherever its rows put them.
#include <cstdint>

#include "estimation/covariance/lag_window.h"
#include "language/interpreter/entry_range.h"

// The option slots of a lag window.
struct LagWindowSlots {
  int lags, damp, lwform, lwindow;
};
// The descriptor from the window options (LWINDOW defaulting to
// defaultType) and the cluster values; true when LAGS was written.
bool SetupLagWindowFromOptions(LagWindowSpec& spec, const LagWindowSlots& slots, std::int32_t defaultType,
                               double* clusters, const EntryRange& range);
