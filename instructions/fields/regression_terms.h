#pragma once
// The regressors and dependent of the instructions laid out as LINREG is:
// options ENT (slot 0), EQU (1) and LAS (2), the dependent as parameter 1.
#include <cstdint>

// The option slots ReadRegressionTerms reads.
constexpr int kTermsEntriesSlot = 0, kTermsEquationSlot = 1, kTermsLastSlot = 2;

struct RegWork;
struct EntryRange;
struct RegressorTerm;
class SERIES;

// From the last regression (LAS; the range's unset ends taken from its
// range), an equation (EQU) or the supplementary card (at most ENT
// entries); a dependent given as parameter 1 wins. 1401 when LAS finds no
// usable regression, 1422 with the instruction's name when no dependent
// results.
void ReadRegressionTerms(RegWork& w, EntryRange& range, const char* instruction);

// The range's open ends from the dependent and the k terms, the SMPL
// formula of option `smplSlot` (else the global exclusions), and the
// entries where the dependent or a term is missing masked out.
void SetRegressionRange(EntryRange& range, SERIES* dependent, const RegressorTerm* terms, std::int32_t k,
                        int smplSlot);
