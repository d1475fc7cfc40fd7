#include "language/executor/procedure_run.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"

#include "language/compiler/compiler_status.h"
#include "language/compiler/data_cells.h"
#include "language/compiler/procedure_options.h"
#include "language/compiler/procedure_unit.h"
#include "language/executor/compiled_source.h"
#include "language/executor/entry_pins.h"
#include "language/executor/executor.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/reference_access.h"
#include "language/expressions/type_conversion.h"
#include "language/expressions/text_values.h"
#include "language/values/hash_table.h"
#include "language/values/matrix_value.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbol_context.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"

namespace {

constexpr int kNoValueToSetError = 2001;

// An option not written in the call: its default, else no value.
void ApplyOptionDefault(std::int32_t* code, std::int32_t* frame, std::int32_t record, EntryPins& pins) {
  std::int32_t* p = code + record;
  std::int32_t* cell = frame + p[optionword::kCell];
  const bool choice = p[optionword::kKind] <= 0;
  if (const std::int32_t* block = OptionDefault(p)) {
    int type = 0;
    EvaluateExpression(type, ExpressionBlock{block});
    StoreCellValue(cell, EvaluationResult(), type, pins);
    p[optionword::kGiven] = 1;
    return;
  }
  cell[cellword::kActualType] = 0;
  if (choice) *static_cast<std::int32_t*>(CellPointer(cell, cellword::kOwnStorage)) = 0;
}

}  // namespace

void StoreCellValue(std::int32_t* cell, const ValueCell& value, int type, EntryPins& pins) {
  const int declared = cell[cellword::kDeclaredType];
  const int form = ReferenceForm(declared);
  cell[cellword::kActualType] = type == 0 ? 0 : DereferenceType(type);
  if (type == 0) {
    if (form != 0) SetCellPointer(cell, cellword::kValue, nullptr);
    return;
  }
  if (form != 0) {
    if (value.ownerSeries) pins.Add(value.ownerSeries);
    if (value.ownerArray) pins.Add(value.ownerArray);
    if (value.ownerList) pins.Add(value.ownerList);
    if (value.ownerHash) pins.Add(value.ownerHash);
    SetCellPointer(cell, cellword::kValue, value.value.object);
    return;
  }
  const int base = DereferenceType(declared);
  // INTEGER, REAL, COMPLEX, LABEL and STRING values get storage of this
  // call, in the caller's temporary level, which outlives the call: a
  // procedure that calls itself keeps its own arguments.
  void* own = nullptr;
  switch (base) {
    case typeid_::kInteger:
    case typeid_::kReal:
    case typeid_::kComplex:
    case typeid_::kLabel:
    case typeid_::kString:
      own = MemAllocTemp(1, static_cast<long>(ValueSizeOfType(base)));
      break;
    default:
      own = CellPointer(cell, cellword::kOwnStorage);
      break;
  }
  switch (base) {
    case typeid_::kInteger:
      std::memcpy(own, &value.value.integer, sizeof(std::int32_t));
      break;
    case typeid_::kReal:
      std::memcpy(own, &value.value.real, sizeof(double));
      break;
    case typeid_::kComplex:
      std::memcpy(own, value.value.complex, 2 * sizeof(double));
      break;
    case typeid_::kLabel:
      std::memcpy(own, value.value.label, sizeof value.value.label);
      break;
    case typeid_::kString:
      text::Store(static_cast<char*>(own), value.value.string);
      break;
    default: {
      // The parameter keeps the pointer for the whole call, as a stored
      // pointer would be kept.
      const std::int32_t kind = CurrentTypeTable().Key(base).kind;
      if (kind == typekind::kPointer) RefuseMovablePointer(value);
      auto* matrix = static_cast<MATRIX*>(value.value.object);
      if (own && matrix && IsArrayKind(kind) && matrix->IsTemporary()) {
        matrix->CopyTo(static_cast<MATRIX*>(own));
        break;
      }
      SetCellPointer(cell, cellword::kValue, value.value.object);
      return;
    }
  }
  SetCellPointer(cell, cellword::kValue, own);
}

namespace {

// True when a call of the unit is running already (a recursion).
bool UnitRunning(const ProcedureUnit& unit) {
  EExecute* stack = SourceStack();
  for (ESource* e = stack ? stack->top : nullptr; e; e = e->below)
    if (const auto* running = dynamic_cast<ECompiledSource*>(e); running && running->localSymbols == unit.localSymbols)
      return true;
  return false;
}

// Values a call can own in temporary memory: scalars, texts, arrays and
// lists. Series, equations and models are entered in tables of their own
// and stay the unit's.
bool CallOwnedKind(int type) {
  if (type >= typeid_::kInteger && type <= typeid_::kString) return true;
  const int kind = CurrentTypeTable().Key(type).kind;
  return IsArrayKind(kind) || kind == typekind::kList;
}

// A recursive call gets LOCAL values of its own, as it gets its own
// arguments: new empty values in the caller's temporary level, which
// outlives the call. The outermost call keeps the unit's own.
void GiveOwnLocals(const ProcedureUnit& unit, std::int32_t* frame) {
  const int level = MemCurrentTempLevel();
  unit.localSymbols->ForEachEntry([&](SymbolEntry& e) {
    if (e.code != symbolcode::kLocal) return;
    std::int32_t* cell = frame + static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(e.object));
    const int type = cell[cellword::kDeclaredType];
    if (!CallOwnedKind(type)) return;
    void* value = CreateValueOfType(level, type);
    if (!value) return;
    if (type == typeid_::kInteger) *static_cast<std::int32_t*>(value) = 0;
    std::string name(e.name.text, sizeof e.name.text);
    name.erase(name.find_last_not_of(' ') + 1);
    if (CarriesName(type)) NameValueObject(value, type, name.c_str());
    SetCellPointer(cell, cellword::kValue, value);
    SetCellPointer(cell, cellword::kOwnStorage, value);
    cell[cellword::kActualType] = type;
  });
}

}  // namespace

void RunProcedureUnit(const ProcedureUnit& unit, std::vector<std::int32_t> code, EntryPins& pins) {
  const bool recursive = unit.localSymbols && UnitRunning(unit);
  ECompiledSource* entry = PushCompiledSource(std::move(code), unit.name, unit.firstLine);
  if (recursive) GiveOwnLocals(unit, entry->Frame());
  entry->localSymbols = unit.localSymbols;
  entry->UseOwnArrays();
  entry->Activate();
  std::int32_t* words = entry->code.data();
  for (std::int32_t record = words[unitword::kFirstOption]; record != 0; record = words[record + optionword::kNext])
    if (!words[record + optionword::kGiven]) ApplyOptionDefault(words, entry->Frame(), record, pins);
  ExecuteCompiledCode(1);
  // Once it has ended (and only then is it retired), a loop of calls keeps
  // no finished entries.
  DeleteRetiredSource(entry);
}

void* RunningFrameStorage(const SymbolEntry& entry, const std::string& name, int& typeId) {
  std::int32_t* frame = Evaluator().frame;
  const std::int32_t* cell =
      frame ? frame + static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(entry.object)) : nullptr;
  void* storage = cell ? CellPointer(cell, cellword::kValue) : nullptr;
  if (!storage || cell[cellword::kActualType] == 0) RaiseError(kNoValueToSetError, name);
  typeId = cell[cellword::kActualType];
  return storage;
}
