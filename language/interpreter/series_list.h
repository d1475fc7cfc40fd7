#pragma once
// The series a statement lists after its other parameters: names,
// numbers, lists and arrays of series, and TO ranges (A TO D gives every
// series numbered from A's to D's).
#include <vector>

class SERIES;

// The series of parameters first .. the last one; with none, every live
// series of the table but number 0 (Constant). 501 without a series table;
// 508 and 509 for a misplaced or backward TO.
std::vector<SERIES*> ResolveSeriesList(int first);
