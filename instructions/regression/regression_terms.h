#pragma once
// The regressors and dependent of the instructions laid out as LINREG is:
// options ENT (slot 0), EQU (1) and LAS (2), the dependent as parameter 1.
struct RegWork;
struct EntryRange;

// From the last regression (LAS; the range's unset ends taken from its
// range), an equation (EQU) or the supplementary card (at most ENT
// entries); a dependent given as parameter 1 wins. 1401 when LAS finds no
// usable regression, 1422 with the instruction's name when no dependent
// results.
void ReadRegressionTerms(RegWork& w, EntryRange& range, const char* instruction);
