#pragma once
// The option and parameter records of the instruction words of a compiled
// unit: read from the words, and once a word runs again, kept and copied in
// at its later passes while the option descriptors and the defaults stored
// for them are the ones they were read with (the words themselves, and the
// types they name, do not change while the unit runs).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "language/statements/option_value.h"
#include "language/statements/word_memo.h"

class DecodedFields {
 public:
  // Sets the current option and parameter records from the field words of
  // the instruction word whose fields begin at code[position], and the
  // word's memo when they are the kept ones; returns the position after
  // them.
  std::int32_t Fill(const std::vector<std::int32_t>& code, std::int32_t position);

 private:
  struct Kept {
    std::uint32_t generation = 0;  // of the option descriptors when read
    const std::int32_t* descriptors = nullptr;
    std::int32_t words = 0;        // field words read
    std::int32_t lastOption = -1;  // the option read last; -1 when none given
    std::int32_t parameterCount = 0;
    std::vector<OptionValue> options;
    std::vector<ParameterRecord> parameters;  // and the omitted ones a reset leaves after them
    WordMemo memo;  // its handler's, made anew with the records
  };
  // A word's place, taken by the last word that hashed to it: a word is
  // kept from its second run on (one a unit runs once, as most of a
  // procedure's at each call, costs no allocation), and a word that loses
  // its place is only read again.
  struct Slot {
    std::int32_t position = 0;  // 0: none (a unit's first words are its header)
    bool kept = false;
    std::unique_ptr<Kept> records;
  };
  static constexpr std::size_t kSlots = 16;

  Slot& SlotOf(std::int32_t position) {
    return slots_[(static_cast<std::uint32_t>(position) * 0x9E3779B1u) >> 28];
  }
  std::int32_t Read(const std::vector<std::int32_t>& code, std::int32_t position, Slot& slot);

  std::array<Slot, kSlots> slots_;
};
static_assert(std::size_t{1} << (32 - 28) == 16, "a slot is the hash's top four bits");
