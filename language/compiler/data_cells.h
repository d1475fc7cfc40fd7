#pragma once
// The data cells of a compiled unit: one per formal parameter, OPTION and
// LOC.. variable, in the unit's data area. Pointers take their native
// width, so a cell is six words:
//   [0] declared type id
//   [1,2] the current value: own storage, or the caller's object for an
//         argument passed by address
//   [3] the actual argument's type id for this call (0 when omitted)
//   [4,5] the cell's own storage (none for by-address cells)
#include <cstdint>
#include <cstring>

namespace cellword {
inline constexpr int kDeclaredType = 0;
inline constexpr int kValue = 1;
inline constexpr int kActualType = 3;
inline constexpr int kOwnStorage = 4;
inline constexpr int kWords = 6;
}  // namespace cellword

inline void* CellPointer(const std::int32_t* cell, int word) {
  void* p = nullptr;
  std::memcpy(&p, cell + word, sizeof p);
  return p;
}

inline void SetCellPointer(std::int32_t* cell, int word, void* p) { std::memcpy(cell + word, &p, sizeof p); }
