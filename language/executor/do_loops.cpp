// The DO and DOFOR opcodes. The pass count of a DO is fixed when the loop
// starts; a DOFOR loads each element into its variable, writes what the
// body left in the variable back to the element's place, and restores the
// variable's own value at the end.
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/memory/ehandle.h"
#include "core/messages/errors.h"
#include "language/executor/executor.h"
#include "language/executor/loop_records.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_block.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"
#include "language/values/value_factory.h"

namespace {

// Evaluates the block at code[at] and steps over it.
const ValueCell& Evaluate(const std::int32_t* code, std::int32_t& at) {
  const ExpressionBlock block{code + at};
  int type = 0;
  EvaluateExpression(type, block);
  at += block.TotalLength();
  return EvaluationResult();
}

std::int32_t EvaluateInteger(const std::int32_t* code, std::int32_t& at) { return Evaluate(code, at).value.integer; }

void* EvaluateAddress(const std::int32_t* code, std::int32_t& at) { return Evaluate(code, at).value.object; }

// The language's integers wrap as 32-bit two's complement.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t ClampedCount(std::int64_t n) {
  return n > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                      : static_cast<std::int32_t>(n);
}

void PublishPass(std::int32_t pass) {
  SymbolEntry entry;
  if (LookupSymbol("%DOFORPASS", &entry, symbolscope::kGlobal)) SetReservedScalar("%DOFORPASS", &pass);
}

// Appends the element values of a DOFOR's items to the list; a range
// marker between two INTEGER items stands for the values between them.
void BuildList(const std::int32_t* code, std::int32_t& at, int count, int elementType, EMemoryHandle& list) {
  bool range = false;
  for (int i = 0; i < count; ++i) {
    if (code[at] == dofor::kRangeMarker) {
      ++at;
      range = list.Count() > 0 && elementType == typeid_::kInteger;
      continue;
    }
    const ValueCell& value = Evaluate(code, at);
    if (range) {
      std::int32_t last = 0;
      list.GetItem(list.Count() - 1, &last, 4);
      const std::int32_t target = value.value.integer;
      const std::int32_t step = target >= last ? 1 : -1;
      for (std::int64_t v = static_cast<std::int64_t>(last) + step; v != target; v += step) {
        const auto item = static_cast<std::int32_t>(v);
        list.Push(&item);
      }
      range = false;
    }
    list.Push(&value.value);
  }
}

}  // namespace

std::int32_t DoLoopStart(std::int32_t* code, std::int32_t at) {
  auto* variable = static_cast<std::int32_t*>(EvaluateAddress(code, at));
  const std::int32_t start = EvaluateInteger(code, at);
  const std::int32_t end = EvaluateInteger(code, at);
  std::int64_t increment = 1;
  std::int64_t count;
  if (code[at++] != 0) {
    increment = EvaluateInteger(code, at);
    if (increment == 0) RaiseInputError(1012);
    if ((end < start && increment > 0) || (start < end && increment < 0)) {
      count = -1;
    } else {
      count = (static_cast<std::int64_t>(end) - start) / increment + 1;
    }
  } else {
    count = static_cast<std::int64_t>(end) - start + 1;
  }
  std::memcpy(variable, &start, sizeof start);
  const std::int32_t record = at;
  if (count < 1) return code[record + doword::kExit];
  code[record + doword::kCount] = ClampedCount(count);
  code[record + doword::kIncrement] = static_cast<std::int32_t>(increment);
  StorePointer(code + record + doword::kVariable, variable);
  return record + doword::kRecordWords;
}

std::int32_t DoLoopStep(std::int32_t* code, std::int32_t record) {
  if (--code[record + doword::kCount] < 1) return code[record + doword::kExit];
  auto* variable = static_cast<std::int32_t*>(LoadPointer(code + record + doword::kVariable));
  std::int32_t value;
  std::memcpy(&value, variable, sizeof value);
  value = WrappingAdd(value, code[record + doword::kIncrement]);
  std::memcpy(variable, &value, sizeof value);
  return record + doword::kRecordWords;
}

std::int32_t DoForStart(std::int32_t* code, std::int32_t at) {
  const int elementType = code[at];
  const int elementSize = code[at + 1];
  const int count = code[at + 2];
  at += dofor::kHeadWords - 1;
  void* variable = EvaluateAddress(code, at);
  auto* list = new EPermHandle(elementSize);
  list->Reserve(100);
  BuildList(code, at, count, elementType, *list);
  const std::int32_t record = at;
  std::int32_t* r = code + record;
  StorePointer(r + dofor::kVariable, variable);
  StorePointer(r + dofor::kList, list);
  r[dofor::kRemaining] = static_cast<std::int32_t>(list->Count());
  r[dofor::kTotal] = static_cast<std::int32_t>(list->Count());
  StorePointer(r + dofor::kCurrent, list->Buffer());
  StorePointer(r + dofor::kWriteBack, r + dofor::kSavedValue);
  if (!IsObjectLoopValue(elementType))
    std::memcpy(r + dofor::kSavedValue, variable, static_cast<std::size_t>(r[dofor::kValueSize]));
  return DoForNext(code, record);
}

std::int32_t DoForNext(std::int32_t* code, std::int32_t record) {
  std::int32_t* r = code + record;
  if (r[dofor::kRemaining] < 1) return DoForEnd(code, record);
  --r[dofor::kRemaining];
  PublishPass(r[dofor::kTotal] - r[dofor::kRemaining]);
  const auto size = static_cast<std::size_t>(r[dofor::kValueSize]);
  void* variable = LoadPointer(r + dofor::kVariable);
  auto* element = static_cast<char*>(LoadPointer(r + dofor::kCurrent));
  if (IsObjectLoopValue(r[dofor::kElementType])) {
    // The variable takes a copy of the object; the objects listed stay as
    // they are.
    if (void* object = LoadPointer(reinterpret_cast<const std::int32_t*>(element)))
      CopyValueOfType(r[dofor::kElementType], variable, object);
  } else {
    std::memcpy(LoadPointer(r + dofor::kWriteBack), variable, size);
    std::memcpy(variable, element, size);
  }
  StorePointer(r + dofor::kWriteBack, element);
  StorePointer(r + dofor::kCurrent, element + r[dofor::kElementSize]);
  return r[dofor::kBody];
}

std::int32_t DoForEnd(std::int32_t* code, std::int32_t record) {
  std::int32_t* r = code + record;
  const auto size = static_cast<std::size_t>(r[dofor::kValueSize]);
  void* variable = LoadPointer(r + dofor::kVariable);
  // An object variable keeps the copy of the last object.
  if (!IsObjectLoopValue(r[dofor::kElementType])) {
    std::memcpy(LoadPointer(r + dofor::kWriteBack), variable, size);
    std::memcpy(variable, r + dofor::kSavedValue, size);
  }
  delete static_cast<EPermHandle*>(LoadPointer(r + dofor::kList));
  StorePointer(r + dofor::kList, nullptr);
  return r[dofor::kExit];
}
