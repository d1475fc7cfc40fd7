#include "language/executor/decoded_fields.h"

#include <cstring>

#include "language/executor/executor.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/parameter_field.h"

const std::int32_t* DecodedFields::Fill(std::int32_t position, const std::int32_t* p) {
  const auto at = static_cast<std::size_t>(position);
  if (at < slotOf_.size() && slotOf_[at] > 0) {
    const Kept& k = kept_[static_cast<std::size_t>(slotOf_[at] - 1)];
    if (k.generation == OptionDescriptorsGeneration()) {
      InterpreterState& state = Interpreter();
      state.optionDescriptors = k.descriptors;
      state.optionCount = static_cast<int>(k.options.size());
      if (!k.options.empty())
        std::memcpy(static_cast<void*>(state.optionValues), k.options.data(), sizeof(OptionValue) * k.options.size());
      if (k.lastOption >= 0) state.currentOptionIndex = k.lastOption;
      SetParameterRecords(k.parameters.data(), k.parameterCount);
      return p + k.words;
    }
  }
  return p + Read(position, p).words;
}

DecodedFields::Kept& DecodedFields::Read(std::int32_t position, const std::int32_t* p) {
  const auto at = static_cast<std::size_t>(position);
  if (at >= slotOf_.size()) slotOf_.resize(at + 1, 0);
  if (slotOf_[at] == 0) {
    kept_.emplace_back();
    slotOf_[at] = static_cast<std::int32_t>(kept_.size());
  }
  Kept& k = kept_[static_cast<std::size_t>(slotOf_[at] - 1)];
  const std::int32_t* q = EvaluateCompiledOptions(p);
  const std::int32_t givenOptions = *p;
  q = EvaluateCompiledParameters(q);
  const InterpreterState& state = Interpreter();
  k.generation = OptionDescriptorsGeneration();
  k.descriptors = state.optionDescriptors;
  k.words = static_cast<std::int32_t>(q - p);
  k.lastOption = givenOptions > 0 ? state.currentOptionIndex : -1;
  k.options.assign(state.optionValues, state.optionValues + state.optionCount);
  k.parameterCount = state.parameterCount;
  k.parameters.assign(&Parameter(1), &Parameter(1) + ClearedParameterRecords(k.parameterCount));
  return k;
}
