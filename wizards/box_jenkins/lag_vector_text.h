#pragma once
// A lag list typed as "1 TO 4 12" written as the in-line vector BOXJENK's
// lag options take: ||1,2,3,4,12||.
#include <cstdint>
#include <string>
#include <vector>

// 0 when the list is empty; otherwise the vector text in text and 1.
int LagListToVectorText(const std::vector<std::int32_t>& lags, std::string& text);
