#pragma once
// The transformations the Transformations graph compares a series with.

// Type 1: 2 sqrt(x); 2: ln x; 3: -2 / sqrt(x); 4: -1 / x; any other type:
// x itself. A missing x, and an x where the transformation is undefined
// (below 0 under a root, 0 or below in the logarithm, 0 in a divisor),
// give the missing value.
double TransformValue(int type, double x);
