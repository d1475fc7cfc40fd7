#pragma once
// The report of a system's prior and %PRIOR.

struct SystemDefinition;

// "Summary of the Prior": tightness, lag decay, the relative weights by
// equation and the prior means; %PRIOR receives the weights (one column
// per equation, the mean last).
void PrintPriorSummary(const SystemDefinition& s);
