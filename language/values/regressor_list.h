#pragma once
// Regressor lists as a card gives them: series numbers, lag lists in
// braces after a series (X{1 TO 4}) and TO ranges, as int32 tokens
// (-32763 an open brace, -32764 a close brace, -32766 TO).
#include <cstdint>

#include "language/values/regressor_term.h"

namespace regtoken {
inline constexpr std::int32_t kOpenBrace = -32763;
inline constexpr std::int32_t kCloseBrace = -32764;
inline constexpr std::int32_t kTo = -32766;
}  // namespace regtoken

// The number of terms the tokens give, checking them: 508 for a misplaced
// TO, 128 for a misplaced brace, 129 for an open one, 503/504 for a bad
// series number, 1501 for a TO range of more lags than the data have
// entries (CheckLagCount), 1562 for more terms than 32 bits count.
std::int32_t CountRegressorList(const std::int32_t* tokens, std::int32_t n);
// Error 1501 when `count` lags are more than the session's data have
// entries (so no entry could have them all) and more than 1,000.
void CheckLagCount(std::int64_t count);
// The same checks without raising: true when the list is well formed.
bool RegressorListValid(const std::int32_t* tokens, std::int32_t n);
// The terms, into out (CountRegressorList entries).
void ExpandRegressorList(const std::int32_t* tokens, std::int32_t n, RegressorTerm* out);
// The regressor list of the next supplementary card (its first `limit`
// items when limit is above 0), as terms in temporary memory; count
// receives their number.
RegressorTerm* ReadRegressorCard(std::int32_t& count, std::int32_t limit = 0);
