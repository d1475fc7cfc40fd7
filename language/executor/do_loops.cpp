// The DO and DOFOR opcodes. The pass count of a DO is fixed when the loop
// starts; a DOFOR loads each element into its variable, writes what the
// body left in the variable back to the element's place, and restores the
// variable's own value at the end.
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <set>
#include <vector>

#include "core/memory/ehandle.h"
#include "core/memory/ememory.h"
#include "core/memory/refused_request.h"
#include "core/messages/errors.h"
#include "language/executor/entry_pins.h"
#include "language/executor/executor.h"
#include "language/executor/loop_records.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_block.h"
#include "language/expressions/type_conversion.h"
#include "language/interpreter/card_values.h"
#include "language/values/dlm_record.h"
#include "language/values/equation_value.h"
#include "language/values/list_numbers.h"
#include "language/values/list_value.h"
#include "language/values/matrix_value.h"
#include "language/values/matrix_elements.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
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

// A permanent value of the type outside every table, holding a copy of
// `from`.
void* PermanentCopy(int typeId, std::size_t size, const void* from) {
  void* value = MemAllocPerm(1, static_cast<long>(size));
  std::memset(value, 0, size);
  ConstructValueInPlace(value, kPoolPermanent, typeId);
  CopyElements(value, from, 1, typeId, static_cast<std::int32_t>(size));
  return value;
}

void DestroyPermanentCopy(int typeId, void* value) {
  if (EObject* object = ValueObject(value, typeId)) object->~EObject();
  MemFreePerm(value);
}

// Function and pointer values: cells address the slot that holds them.
bool IsSlotLoopValue(int typeId) {
  const int kind = TypeKind(typeId);
  return kind == typekind::kFunction || kind == typekind::kPointer;
}

// What a DOFOR owns while it runs: the list, the texts of STRING items,
// permanent copies of objects computed for the loop alone (the body's
// changes to them go nowhere), the copy of an object variable's value
// from before the loop, and pins on the arrays, lists and series whose
// elements are listed (the loop writes into them until its end).
struct LoopList;
std::set<LoopList*>& ActiveLoops() {
  static std::set<LoopList*> loops;
  return loops;
}

struct LoopList {
  LoopList(int type, int elementSize, std::size_t size) : typeId(type), valueSize(size) {
    entries = new EPermHandle(elementSize);
    entries->Reserve(100);
    ActiveLoops().insert(this);
  }
  ~LoopList() {
    ActiveLoops().erase(this);
    if (abandoned) {
      pins.Forget();
      return;
    }
    for (void* value : copies) DestroyPermanentCopy(typeId, value);
    if (typeId == typeid_::kDlm) {
      for (long i = 0; i < entries->Count(); ++i) ReleaseDlmRecord(entries->ItemAddress(i));
      if (dlmSaved) ReleaseDlmRecord(dlmSaved);
    }
    delete entries;
  }
  LoopList(const LoopList&) = delete;
  LoopList& operator=(const LoopList&) = delete;

  // The place of the next pass's value (a list entry, or for an INTEGER
  // list the loop's own number), the walk kept in the loop record r; null
  // after the last pass.
  void* NextPlace(std::int32_t* r) {
    std::int32_t& cursor = r[dofor::kCursor];
    if (typeId != typeid_::kInteger) return cursor < entries->Count() ? entries->ItemAddress(cursor++) : nullptr;
    std::int64_t next;
    std::memcpy(&next, r + dofor::kNextNumber, sizeof next);
    for (; static_cast<std::size_t>(cursor) < runs.size(); ++cursor) {
      const NumberRun& run = runs[static_cast<std::size_t>(cursor)];
      if (next < run.first) next = run.first;
      if (next <= run.last) {
        number = static_cast<std::int32_t>(next++);
        std::memcpy(r + dofor::kNextNumber, &next, sizeof next);
        return &number;
      }
      next = std::numeric_limits<std::int64_t>::min();
    }
    return nullptr;
  }

  int typeId;
  std::size_t valueSize;
  // The values of every type but INTEGER, whose list is kept as runs: a
  // range is walked, never made, however long it is.
  EPermHandle* entries;
  std::vector<NumberRun> runs;
  std::int32_t number = 0;
  std::deque<std::array<char, kStringValueBytes>> texts;  // never moved
  std::vector<void*> copies;
  void* savedObject = nullptr;  // one of the copies
  void* dlmSaved = nullptr;     // a DLM variable's record from before the loop
  EntryPins pins;
  bool abandoned = false;
};

// Owns the list of a loop being started or ended. An error raised meanwhile
// has dropped the list when the interpreter recovered; otherwise it goes
// here.
struct ListOwner {
  LoopList* loop;
  ~ListOwner() {
    if (loop && ActiveLoops().count(loop)) delete loop;
  }
};

// Copies one value of the loop's type; texts and plain values by their
// bytes, DLM records with what they saved, objects through their kinds.
void CopyLoopValue(int typeId, void* to, const void* from, std::size_t size) {
  if (to == from) return;
  if (typeId == typeid_::kDlm) {
    CopyDlmRecord(to, from);
  } else if (IsObjectLoopValue(typeId)) {
    CopyElements(to, from, 1, typeId, static_cast<std::int32_t>(size));
  } else {
    std::memcpy(to, from, size);
  }
}

// The list entry of one value: the value itself, or the address of the
// text or object it stands for.
void PushItem(LoopList& loop, const ValueCell& value) {
  const int typeId = loop.typeId;
  if (typeId == typeid_::kString) {
    auto& text = loop.texts.emplace_back();
    text.fill('\0');
    if (value.value.string) std::strncpy(text.data(), value.value.string, text.size() - 1);
    const char* place = text.data();
    loop.entries->Push(&place);
    return;
  }
  if (typeId == typeid_::kDlm) {
    if (!value.value.object) RaiseMissingObject();
    // The list keeps a record of its own: what the body saves in the
    // variable goes back into the list alone.
    char record[kDlmRecordBytes];
    InitDlmRecord(record);
    CopyDlmRecord(record, value.value.object);
    loop.entries->Push(record);
    return;
  }
  if (IsSlotLoopValue(typeId)) {
    // A function or pointer value is the address its slot holds.
    void* held = value.value.object ? *static_cast<void* const*>(value.value.object) : nullptr;
    loop.entries->Push(&held);
    return;
  }
  if (!IsObjectLoopValue(typeId)) {
    loop.entries->Push(&value.value);
    return;
  }
  void* object = value.value.object;
  if (!object) RaiseMissingObject();
  // A value computed for the loop lives in temporary memory, which goes
  // before the body's first instruction.
  const EObject* managed = ValueObject(object, typeId);
  if (managed && managed->IsTemporary()) {
    object = PermanentCopy(typeId, loop.valueSize, object);
    loop.copies.push_back(object);
  }
  loop.entries->Push(&object);
}

// The loop writes into listed objects until its end, and listed pointers
// may address elements: the series, arrays, lists and hashes that hold
// them must keep them where they are.
void PinHolders(LoopList& loop, const ValueCell& value) {
  if (!IsObjectLoopValue(loop.typeId) && !IsSlotLoopValue(loop.typeId)) return;
  if (value.ownerArray) loop.pins.Add(value.ownerArray);
  if (value.ownerList) loop.pins.Add(value.ownerList);
  if (value.ownerSeries) loop.pins.Add(value.ownerSeries);
  if (value.ownerHash) loop.pins.Add(value.ownerHash);
}

// One item of an INTEGER, SERIES or EQUATION list: a value, or the TO of
// a range.
struct NumberedItem {
  bool to;
  ValueCell value;
};

// The number a value goes by in a range; false for a series or equation
// that does not exist.
bool NumberOfValue(const ValueCell& value, int typeId, std::int32_t& number) {
  if (typeId == typeid_::kInteger) {
    number = value.value.integer;
    return true;
  }
  if (!value.value.object) return false;
  if (typeId == typeid_::kEquation) {
    number = static_cast<const EQUATION*>(value.value.object)->Number();
  } else {
    number = SeriesNumber(static_cast<const SERIES*>(value.value.object));
  }
  return true;
}

// The value numbered n inside a range; false when no such series or
// equation exists.
bool ValueNumbered(std::int32_t n, int typeId, ValueCell& out) {
  out = ValueCell{};
  out.typeId = typeId;
  switch (typeId) {
    case typeid_::kInteger: out.value.integer = n; return true;
    case typeid_::kEquation: out.value.object = EquationByNumber(n); break;
    case typeid_::kSeriesComplex: out.value.object = ComplexSeriesByNumber(n); break;
    default: {
      SERIES* s = SeriesByNumber(n);
      out.value.object = s == SeriesToMarker() || (s && s->deleted) ? nullptr : s;
    }
  }
  return out.value.object != nullptr;
}

// The values of a list with its TO ranges expanded by the number-list
// rules: the start value, then the values numbered after it up to the
// end. 3 TO 1 is error 509; a TO first, last or after another TO, or a
// range end that does not exist, error 508. Series and equations that do
// not exist are left out.
std::vector<ValueCell> ExpandNumberedItems(const std::vector<NumberedItem>& items, int typeId) {
  NumberListBuilder builder;
  // Per value the builder gives: the item it is, or -1 for a number inside
  // a range.
  std::vector<std::ptrdiff_t> origins;
  bool afterTo = false;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const NumberedItem& item = items[k];
    std::int32_t number = kNumberListTo;
    if (!item.to && !NumberOfValue(item.value, typeId, number)) {
      if (afterTo) RaiseError(508);
      continue;
    }
    afterTo = item.to;
    bool first = true;
    bool again;
    do {
      const std::size_t before = builder.Count();
      again = builder.Add(number);
      if (builder.Count() > before) origins.push_back(first ? static_cast<std::ptrdiff_t>(k) : -1);
      first = false;
    } while (again);
  }
  const std::vector<std::int32_t>& numbers = builder.Finish();
  std::vector<ValueCell> values;
  values.reserve(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    ValueCell value;
    if (origins[i] >= 0) values.push_back(items[static_cast<std::size_t>(origins[i])].value);
    else if (ValueNumbered(numbers[i], typeId, value)) values.push_back(value);
  }
  return values;
}

// Appends the element values of a DOFOR's items to the list: an array or
// list gives each of its elements; INTEGER, SERIES and EQUATION lists
// follow the number-list rules.
void BuildList(const std::int32_t* code, std::int32_t& at, int count, LoopList& loop) {
  const int elementType = loop.typeId;
  const bool numbered = IsNumberedLoopValue(elementType);
  const bool integers = elementType == typeid_::kInteger;
  NumberRunBuilder runs;
  std::vector<NumberedItem> items;
  std::vector<ValueCell> values;
  for (int i = 0; i < count; ++i) {
    if (code[at] == dofor::kRangeMarker) {
      ++at;
      if (integers) runs.AddTo();
      else items.push_back({true, ValueCell{}});
      continue;
    }
    const ValueCell& item = Evaluate(code, at);
    values.clear();
    AddCardValues(item, elementType, true, values);
    for (const ValueCell& value : values) {
      PinHolders(loop, value);
      if (integers) runs.AddValue(value.value.integer);
      else if (numbered) items.push_back({false, value});
      else PushItem(loop, value);
    }
  }
  if (integers) loop.runs = runs.Finish();
  else if (numbered)
    for (const ValueCell& value : ExpandNumberedItems(items, elementType)) PushItem(loop, value);
}

// Words of the item blocks from code[at] on.
std::int32_t BlocksLength(const std::int32_t* code, std::int32_t at, int count) {
  const std::int32_t from = at;
  for (int i = 0; i < count; ++i)
    at += code[at] == dofor::kRangeMarker ? 1 : ExpressionBlock{code + at}.TotalLength();
  return at - from;
}

// Where the value from before the loop is kept.
void* SavedPlace(std::int32_t* r, const LoopList& loop) {
  return IsObjectLoopValue(loop.typeId) ? loop.savedObject : static_cast<void*>(r + dofor::kSavedValue);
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

std::int32_t DoForStart(std::int32_t* code, std::int32_t at) {
  const int elementType = code[at];
  const int elementSize = code[at + 1];
  const int count = code[at + 2];
  at += dofor::kHeadWords - 1;
  void* variable = EvaluateAddress(code, at);
  if (!variable) RaiseMissingObject();
  const std::int32_t record = at + BlocksLength(code, at, count);
  std::int32_t* r = code + record;
  const auto size = static_cast<std::size_t>(r[dofor::kValueSize]);
  ListOwner owner{new LoopList(elementType, elementSize, size)};
  LoopList* loop = owner.loop;
  // A range too long for memory ends the loop's start with error 1504.
  RunRefusingOutOfMemory([&] { BuildList(code, at, count, *loop); });
  if (IsObjectLoopValue(elementType)) {
    loop->savedObject = PermanentCopy(elementType, size, variable);
    loop->copies.push_back(loop->savedObject);
  } else if (elementType == typeid_::kDlm) {
    loop->dlmSaved = r + dofor::kSavedValue;
    InitDlmRecord(loop->dlmSaved);
    CopyDlmRecord(loop->dlmSaved, variable);
  } else {
    std::memcpy(r + dofor::kSavedValue, variable, size);
  }
  StorePointer(r + dofor::kVariable, variable);
  r[dofor::kPass] = 0;
  r[dofor::kCursor] = 0;
  const std::int64_t beforeFirstRun = std::numeric_limits<std::int64_t>::min();
  std::memcpy(r + dofor::kNextNumber, &beforeFirstRun, sizeof beforeFirstRun);
  StorePointer(r + dofor::kWriteBack, SavedPlace(r, *loop));
  StorePointer(r + dofor::kList, loop);
  owner.loop = nullptr;
  return DoForNext(code, record);
}

std::int32_t DoForNext(std::int32_t* code, std::int32_t record) {
  std::int32_t* r = code + record;
  const int typeId = r[dofor::kElementType];
  const auto size = static_cast<std::size_t>(r[dofor::kValueSize]);
  void* variable = LoadPointer(r + dofor::kVariable);
  // What the body left in the variable goes back where it came from,
  // before the next value takes the place (an INTEGER list reuses one).
  CopyLoopValue(typeId, LoadPointer(r + dofor::kWriteBack), variable, size);
  auto* loop = static_cast<LoopList*>(LoadPointer(r + dofor::kList));
  void* entry = loop->NextPlace(r);
  if (!entry) {
    // Written back already: the end's write-back copies the variable onto
    // itself, which copies nothing.
    StorePointer(r + dofor::kWriteBack, variable);
    return DoForEnd(code, record);
  }
  r[dofor::kPass] = WrappingAdd(r[dofor::kPass], 1);
  PublishPass(r[dofor::kPass]);
  void* place = r[dofor::kByReference] ? LoadPointer(static_cast<const std::int32_t*>(entry)) : entry;
  CopyLoopValue(typeId, variable, place, size);
  StorePointer(r + dofor::kWriteBack, place);
  return r[dofor::kBody];
}

std::int32_t DoForEnd(std::int32_t* code, std::int32_t record) {
  std::int32_t* r = code + record;
  const int typeId = r[dofor::kElementType];
  const auto size = static_cast<std::size_t>(r[dofor::kValueSize]);
  const ListOwner owner{static_cast<LoopList*>(LoadPointer(r + dofor::kList))};
  const LoopList* loop = owner.loop;
  StorePointer(r + dofor::kList, nullptr);
  void* variable = LoadPointer(r + dofor::kVariable);
  CopyLoopValue(typeId, LoadPointer(r + dofor::kWriteBack), variable, size);
  CopyLoopValue(typeId, variable, SavedPlace(r, *loop), size);
  return r[dofor::kExit];
}

void DropActiveLoops() {
  while (!ActiveLoops().empty()) delete *ActiveLoops().begin();
}

void AbandonActiveLoops() {
  for (LoopList* loop : ActiveLoops()) loop->abandoned = true;
  DropActiveLoops();
}
