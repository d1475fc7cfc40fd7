/*
 * Loads an instruction word's option and parameter records into the interpreter state, from a kept
 * copy while that is valid and otherwise by evaluating the field words. A position's first run
 * only claims its slot, the second stores the records, and later runs copy them in until another
 * word takes the slot or the descriptor generation changes.
 */
#include "language/executor/decoded_fields.h"

#include <cstring>

#include "language/executor/executor.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/parameter_field.h"

std::int32_t DecodedFields::Fill(const std::vector<std::int32_t>& code, std::int32_t position) {
  Slot& slot = SlotOf(position);
  // The order matters: a claimed slot may have no records yet, so kept is tested before they are
  // dereferenced.
  if (slot.position == position && slot.kept && slot.records->generation == OptionDescriptorsGeneration()) {
    const Kept& k = *slot.records;
    InterpreterState& state = Interpreter();
    state.optionDescriptors = k.descriptors;
    state.optionCount = static_cast<int>(k.options.size());
    if (!k.options.empty())
      std::memcpy(static_cast<void*>(state.optionValues), k.options.data(), sizeof(OptionValue) * k.options.size());
    if (k.lastOption >= 0) state.currentOptionIndex = k.lastOption;
    SetParameterRecords(k.parameters.data(), k.parameterCount);
    state.wordMemo = &slot.records->memo;
    return position + k.words;
  }
  // Cleared before reading, so a word that is not kept does not run with an earlier word's memo.
  Interpreter().wordMemo = nullptr;
  return Read(code, position, slot);
}

std::int32_t DecodedFields::Read(const std::vector<std::int32_t>& code, std::int32_t position, Slot& slot) {
  const std::int32_t* const p = code.data() + position;
  const std::int32_t* q = EvaluateCompiledOptions(p);
  q = EvaluateCompiledParameters(q);
  const auto words = static_cast<std::int32_t>(q - p);
  if (slot.position != position) {
    // The slot's allocation is left for the new word to reuse; kept being false bars the old
    // contents.
    slot.position = position;
    slot.kept = false;
    if (slot.records) slot.records->memo.Clear();
    return position + words;
  }
  if (!slot.records) slot.records = std::make_unique<Kept>();
  Kept& k = *slot.records;
  const InterpreterState& state = Interpreter();
  k.generation = OptionDescriptorsGeneration();
  k.descriptors = state.optionDescriptors;
  k.words = words;
  k.lastOption = *p > 0 ? state.currentOptionIndex : -1;
  k.options.assign(state.optionValues, state.optionValues + state.optionCount);
  k.parameterCount = state.parameterCount;
  k.parameters.assign(&Parameter(1), &Parameter(1) + ClearedParameterRecords(k.parameterCount));
  k.memo.Clear();
  slot.kept = true;
  Interpreter().wordMemo = &k.memo;
  return position + words;
}
