#pragma once
// Two doubles side by side (GCC vector extensions), for loops that must
// add each value to one of several sums in a fixed order without
// branching on the data: a lane's comparison gives an all-ones or zero
// mask, and masking a value keeps it or turns it into an exact +0.
#include <cstdint>

typedef double DoublePair __attribute__((vector_size(16)));
typedef std::int64_t LaneMask __attribute__((vector_size(16)));

// yes where mask is set, else no.
inline DoublePair SelectLanes(LaneMask mask, DoublePair yes, DoublePair no) {
  return reinterpret_cast<DoublePair>((mask & reinterpret_cast<LaneMask>(yes)) |
                                      (~mask & reinterpret_cast<LaneMask>(no)));
}

// value where mask is set, else +0.
inline DoublePair KeepLanes(LaneMask mask, DoublePair value) {
  return reinterpret_cast<DoublePair>(mask & reinterpret_cast<LaneMask>(value));
}
