#pragma once
// Filter weights given as a vector of numbers.
#include "estimation/filters/lag_list.h"

class MATRIX;

// The elements of the vector as weights: lagging at lags 0 .. n-1 in
// order; centred as 2n-1 terms, element 1 at lag 0 and element i+1 at
// lags i and -i. With unitSum every weight is divided by their sum. 615
// for a missing vector, 601 for one without data.
LagList WeightsFromVector(MATRIX* vector, bool centred, bool unitSum);
