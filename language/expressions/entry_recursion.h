#pragma once
// A formula that reads earlier entries of the series it writes (a
// recursion such as y = 0.6*y{1} + e) run one entry at a time through its
// array steps, in entry order: each entry sees the values stored before it,
// as entry-by-entry evaluation gives them, without the evaluator's
// per-entry set-up.
#include <vector>

#include "language/expressions/entry_block_evaluator.h"
#include "language/expressions/entry_block_steps.h"

// The steps as the translation made them (slots numbered by stack depth,
// the value in slot result); draws: the steps take a random draw. An
// entry a step cannot take (a value without type into a built-in function,
// a draw's refused argument) runs the exact path, with the generator state
// it started from. The target's storage covers run.first .. run.last.
void RunEntryRecursion(const EntryFormulaRun& run, const std::vector<entryblock::Instruction>& steps, int slots,
                       int result, bool draws);
