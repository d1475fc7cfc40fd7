#pragma once
// The sequential (prediction-error) form of generalised least squares for
// panel rows y = effects + error: individual, period or both effects,
// random with given variances or fixed (diffuse) where the variance is
// missing. It gives the random-effects and within transformations and the
// exact Gaussian likelihood of random-effects models, balanced or not.
#include <cstdint>

#include "estimation/panel/panel_work.h"

// Sizes the state for k variables: type 1 individual effects, 2 period
// effects, 3 both; output (indexed by entry) receives the transformed
// first variable, else packed cross products of the transformed rows are
// kept; mode 2 runs from the range end backwards, any other forwards.
void SizePanelEffects(std::int32_t k, PanelWork& work, std::int32_t type, double* output, std::int32_t mode);
// Starts a pass; a missing effect variance makes those effects diffuse.
void ResetPanelAccumulators(PanelWork& work, double errorVariance, double individualVariance,
                            double periodVariance);
// One pass over the included entries of the range.
void AccumulatePanelCrossProducts(PanelWork& work, const SampleRange& range);
