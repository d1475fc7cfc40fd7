#pragma once
// The estimation range of a regressor list: its ends completed from the
// data of every term, and the entries where a term has no value masked.
#include <cstdint>

#include "language/interpreter/entry_range.h"
#include "language/values/regressor_term.h"

// Ends not given come from SMPL or from the terms' data: the latest first
// and the earliest last usable entry, leading and trailing NA trimmed. A
// term without data, or an end before the start, makes the range empty.
// The constant term is skipped; a null series is error 506.
void DefaultRangeOfTerms(EntryRange& range, const RegressorTerm* terms, std::int32_t n);
// Masks each entry of a non-empty range where a term has no value.
void MaskMissingOfTerms(EntryRange& range, const RegressorTerm* terms, std::int32_t n);
