#pragma once
// The pick lists of SEL and of DBO's lists: their items from a program's
// sources.
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/window_requests.h"

class MATRIX;

// The items of a pick list from the first source given: the workspace
// series, the strings, the integers, the regressors of the last regression
// (error 1401 when none was run); error 1221 without a source. At most
// `limit` items when above 0. Returns the widest text's length.
int BuildSelectItems(const std::vector<std::string>* strings, const MATRIX* integers, bool series, bool regressors,
                     std::int32_t limit, std::vector<SelectItem>& items);
