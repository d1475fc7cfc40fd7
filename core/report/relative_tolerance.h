#pragma once
// The relative tolerance of the number-format and axis choosers: two values
// agree when they differ by no more than this fraction of their size.
// 1e-12 until ComputeRelativeTolerance runs at start-up, then 2^-52.
extern double RelativeTolerance;

// Measures the machine's relative precision: twice the first power of two
// x (halving from 1) for which 1 + x == 1.
void ComputeRelativeTolerance();
