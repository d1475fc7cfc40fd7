#pragma once
// The OPTION records of a procedure unit, in its code and linked from
// header word 5 in declaration order:
//   [next record, 0 for the last][data index of the option's cell]
//   [given flag][the name's first three letters, NUL-padded]
//   [kind: 0 switch, -n a choice of n keywords, else a reference type]
//   [1 when a default expression follows, else 0]
//   then the n choice keywords (three letters each) and the default block.
#include <cstdint>

namespace optionword {
inline constexpr int kNext = 0;
inline constexpr int kCell = 1;
inline constexpr int kGiven = 2;
inline constexpr int kLetters = 3;
inline constexpr int kKind = 4;
inline constexpr int kHasDefault = 5;
inline constexpr int kChoices = 6;
}  // namespace optionword

// The default block of the record at p, or none.
inline const std::int32_t* OptionDefault(const std::int32_t* p) {
  if (!p[optionword::kHasDefault]) return nullptr;
  const int choices = p[optionword::kKind] < 0 ? -p[optionword::kKind] : 0;
  return p + optionword::kChoices + choices;
}

// The type an argument or option value of a cell's declared type is
// compiled for: the base type when it is passed by value, else the
// reference itself.
int ArgumentCompileType(int declaredType);
