#pragma once
// What FIND compiles after its options: the direction and the expression.
#include <cstdint>
#include <vector>

// Directions of FIND.
enum FindDirection : std::int32_t { kFindRoot = -1, kFindMinimum = 0, kFindMaximum = 1 };

// Reads MAX, MIN or ROOT and the REAL expression after it (input error 303
// otherwise): [direction][expression block]. An opening brace after the
// expression is consumed: its closing brace ends FIND's body.
void CompileFindRest(std::vector<std::int32_t>& words);
