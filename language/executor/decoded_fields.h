#pragma once
// The option and parameter records of the instruction words of a compiled
// unit: read from the words the first time a word runs, then copied in at
// each later pass while the option descriptors and the defaults stored for
// them are the ones they were read with (the words themselves, and the
// types they name, do not change while the unit runs).
#include <cstdint>
#include <vector>

#include "language/statements/option_value.h"

class DecodedFields {
 public:
  // Sets the current option and parameter records from the instruction's
  // field words at p (code position `position`); returns the word after
  // them.
  const std::int32_t* Fill(std::int32_t position, const std::int32_t* p);

 private:
  struct Kept {
    std::uint32_t generation = 0;  // of the option descriptors when read
    const std::int32_t* descriptors = nullptr;
    std::int32_t words = 0;       // field words read
    std::int32_t lastOption = -1; // the option read last; -1 when none given
    std::vector<OptionValue> options;
    std::int32_t parameterCount = 0;
    std::vector<ParameterRecord> parameters;  // and the omitted ones a reset leaves after them
  };

  Kept& Read(std::int32_t position, const std::int32_t* p);

  std::vector<std::int32_t> slotOf_;  // by code position: 1 + index in kept_, 0 when not read
  std::vector<Kept> kept_;
};
