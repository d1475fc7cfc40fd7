/*
 * Holds a formula as a block of expression code in a buffer of its own. BuildLinear turns a list
 * of terms into such a block with LinearCode, and SetCode copies a finished block in and adapts it
 * for running inside another expression. BindFrame must come after SetCode, since it scans the
 * stored code for locals and parameters, and setting new code drops the frame. Block hands out the
 * code and raises 903 when there is none.
 */
#include "language/values/frml_value.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/app/start_up_code.h"
#include "core/messages/errors.h"
#include "core/text/name16.h"
#include "language/compiler/data_cells.h"
#include "language/expressions/opcode_table.h"
#include "language/expressions/opcodes.h"
#include "language/values/matrix_value.h"
#include "language/values/pool_objects.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"
#include "language/values/value_kinds.h"

namespace {

constexpr std::int32_t kInitialCodeWords = 500;

// Appends words and records them as one leaf operand.
class LinearCode {
 public:
  void Leaf(std::initializer_list<std::int32_t> words) {
    // Spans are pairs of start and length, counted from the start of the code; Finish moves the
    // starts past the header.
    spans_.push_back(static_cast<std::int32_t>(code_.size()));
    spans_.push_back(static_cast<std::int32_t>(words.size()));
    code_.insert(code_.end(), words);
  }
  // The span covers the push opcode, the object's address spread over several words, its type and
  // the words after it, so its length is known only at the end.
  void LeafWithObject(const void* object, std::int32_t type, std::initializer_list<std::int32_t> after) {
    const auto start = static_cast<std::int32_t>(code_.size());
    code_.push_back(op::kPushVariable);
    std::int32_t pointer[ExpressionBlock::kPointerWords];
    StorePointer(pointer, object);
    code_.insert(code_.end(), pointer, pointer + ExpressionBlock::kPointerWords);
    code_.push_back(type);
    code_.insert(code_.end(), after);
    spans_.push_back(start);
    spans_.push_back(static_cast<std::int32_t>(code_.size()) - start);
  }
  // For operators that combine operands already on the stack; they belong to no leaf and get no
  // span.
  void Emit(std::int32_t word) { code_.push_back(word); }
  void PushReal(double v) {
    std::int32_t words[2];
    StoreDouble(words, v);
    Leaf({op::kPushReal, words[0], words[1]});
  }
  // The header, the end opcode and the span table around the code.
  std::vector<std::int32_t> Finish() {
    std::vector<std::int32_t> block(ExpressionBlock::kHeaderWords, 0);
    // Steps by two because the starts move and the lengths do not.
    for (std::size_t i = 0; i < spans_.size(); i += 2) spans_[i] += ExpressionBlock::kHeaderWords;
    block.insert(block.end(), code_.begin(), code_.end());
    // Taken before the end opcode is added, so it is that opcode's index; BindFrame stops its scan
    // there.
    block[1] = static_cast<std::int32_t>(block.size());
    block.push_back(op::kEnd);
    block.insert(block.end(), spans_.begin(), spans_.end());
    block[0] = static_cast<std::int32_t>(block.size());
    block[3] = 1;
    return block;
  }

 private:
  std::vector<std::int32_t> code_;
  std::vector<std::int32_t> spans_;
};

}  // namespace

FRML* FRML::Create(int pool) { return NewInPool<FRML, FRML_PERM, FRML_TEMP>(pool); }

FRML* FRML::Construct(void* memory, int pool) { return ConstructInPool<FRML, FRML_PERM, FRML_TEMP>(memory, pool); }

void FRML::Init(int type) {
  elementType = type;
  dependent = nullptr;
  variance = 0;
  identity = 0;
  fixed = 0;
  ResetSeries();
  // Only the length goes to 0; the buffer stays for the next SetCode.
  codeLength_ = 0;
}

void FRML::ReleaseCode() {
  if (code_) Free(code_);
  code_ = nullptr;
  codeLength_ = codeCapacity_ = 0;
}

void FRML::ClearCode() {
  codeLength_ = 0;
  // The frame was laid out for the slots of the code just dropped, so it must not outlast it.
  frame_ = nullptr;
}

// The block must reach past its header, since the first opcode is examined. A block of 120 words
// gets a buffer of 500, which later blocks up to that size reuse; one of 600 words gets exactly
// 600.
void FRML::SetCode(const std::int32_t* block, std::int32_t n) {
  ClearCode();
  if (n > codeCapacity_) {
    ReleaseCode();
    const std::int32_t room = std::max(n, kInitialCodeWords);
    code_ = static_cast<std::int32_t*>(Allocate(sizeof(std::int32_t) * static_cast<std::size_t>(room)));
    codeCapacity_ = room;
  }
  std::copy(block, block + n, code_);
  codeLength_ = n;
  frame_ = nullptr;
  // Run in place of a formula reference: computed, not returned as a
  // formula, and inside the caller's temporary level.
  code_[2] = 0;
  if (code_[ExpressionBlock::kHeaderWords] == op::kFormula) code_[ExpressionBlock::kHeaderWords] = op::kFormulaRunning;
}

void FRML::CopyFrom(const FRML& source) {
  if (&source == this) return;
  elementType = source.elementType;
  if (source.HasCode()) SetCode(source.code_, source.codeLength_);
  else ClearCode();
  // Set after SetCode or ClearCode, which both null it. The code is duplicated but the frame is
  // not: source and copy use the same cells.
  frame_ = source.frame_;
  fixed = source.fixed;
  CopySettingsFrom(source);
}

// Gives the formula its own copy of the locals and parameters its code uses, so that it does not
// depend on the caller's frame. Without a frame, code or such operands, it is left with none.
void FRML::BindFrame(const std::int32_t* frame) {
  frame_ = nullptr;
  if (!frame || !HasCode()) return;
  std::vector<std::int32_t> slots;
  const std::int32_t end = code_[1];
  for (std::int32_t at = ExpressionBlock::kHeaderWords; at < end;) {
    const std::int32_t opcode = code_[at];
    if (opcode == op::kPushLocal || opcode == op::kPushParameter) slots.push_back(code_[at + 1]);
    // A string push is followed by its length and a varying number of words, other opcodes by a
    // fixed number. A wrong step would read operand words as opcodes.
    at += opcode == op::kPushString ? 2 + StringWords(code_[at + 1]) : 1 + op::InlineWords(opcode);
  }
  if (slots.empty()) return;
  // Slots keep their offsets so that the code needs no rewriting: slots 4 and 12 need 12 plus the
  // words of one cell, and the unused cells stay zero.
  const std::int32_t words = *std::max_element(slots.begin(), slots.end()) + cellword::kWords;
  frame_ = static_cast<std::int32_t*>(Allocate(sizeof(std::int32_t) * static_cast<std::size_t>(words)));
  std::fill(frame_, frame_ + words, 0);
  for (std::int32_t slot : slots) {
    std::int32_t* cell = frame_ + slot;
    std::copy(frame + slot, frame + slot + cellword::kWords, cell);
    // The actual type, when set, takes precedence over the declared one.
    const std::int32_t type = cell[cellword::kActualType] ? cell[cellword::kActualType] : cell[cellword::kDeclaredType];
    const int value = type > 0 ? DereferenceType(type) : 0;
    void* at = CellPointer(cell, cellword::kValue);
    // Simple values with type ids from integer to string get storage of their own, so later
    // changes to the caller's variable do not reach the formula. Cells of other types, or without
    // a value, keep the address they hold.
    if (!at || value < typeid_::kInteger || value > typeid_::kString) continue;
    const std::size_t bytes = ValueSizeOfType(value);
    void* copy = Allocate(bytes);
    std::memcpy(copy, at, bytes);
    SetCellPointer(cell, cellword::kValue, copy);
  }
}

ExpressionBlock FRML::Block() const {
  if (!HasCode()) RaiseError(903, Name());
  return ExpressionBlock{code_};
}

// Coefficients come from the vector if given, else from real variables named by prefix and term
// number, else from constants in the code. With the first two, later changes of the values show
// when the formula is evaluated. Error 904 leaves the formula's old code in place, as SetCode runs
// last, but the vector or earlier variables are already written.
void FRML::BuildLinear(std::int32_t n, const RegressorTerm* terms, const double* coefficients, const char* prefix,
                       MATRIX* vector) {
  if (vector) {
    auto* data = static_cast<double*>(vector->Dimension(n, 1));
    std::copy(coefficients, coefficients + n, data);
  }
  TypeTable& types = CurrentTypeTable();
  const int realReference = types.FindOrAddKey(typekind::kReference, 2, typeid_::kReal);
  LinearCode code;
  // The code is in postfix order. Terms of 1.5 on the constant and 0.5 on X{2} give: push 1.5,
  // push 0.5, fetch X at lag 2, multiply, add.
  for (std::int32_t i = 0; i < n; ++i) {
    const RegressorTerm& term = terms[i];
    if (!term.variable || term.variable->number < 0) RaiseError(904, static_cast<std::int32_t>(i + 1));
    if (vector) {
      code.LeafWithObject(vector, typeid_::kVectorReal,
                          {op::kPushInteger, i + 1, op::kElementVector, op::kFetchReal});
    } else if (prefix && prefix[0]) {
      char name[17];
      MakeNumberedName(name, prefix, i + 1);
      auto* variable = static_cast<double*>(FindOrCreateVariable(name, typeid_::kReal));
      *variable = coefficients[i];
      code.LeafWithObject(variable, realReference, {op::kFetchReal});
    } else {
      code.PushReal(coefficients[i]);
    }
    // Series number 0 is the constant, so the coefficient stands alone without a fetch or a
    // multiplication.
    if (term.variable->number != 0) {
      if (term.lag != 0)
        code.LeafWithObject(term.variable, typeid_::kSeriesReal,
                            {op::kPushInteger, term.lag, op::kLagEntry, op::kElementSeries, op::kFetchReal});
      else
        code.LeafWithObject(term.variable, typeid_::kSeriesReal, {op::kPushEntry, op::kElementSeries, op::kFetchReal});
      code.Emit(op::kMulReal);
    }
    // Added from the second term on, which keeps one running sum on the stack.
    if (i > 0) code.Emit(op::kAddReal);
  }
  // A formula without terms must still leave a value, so it evaluates to 0.
  if (n == 0) code.PushReal(0.0);
  const std::vector<std::int32_t> block = code.Finish();
  SetCode(block.data(), static_cast<std::int32_t>(block.size()));
  fixed = 0;
}

ZOLT_START_UP_CODE void InstallFrmlValues() {
  ValueKindHooks hooks;
  hooks.size = std::max(sizeof(FRML_TEMP), sizeof(FRML_PERM));
  hooks.create = [](int pool) -> void* { return FRML::Create(pool); };
  hooks.construct = [](void* memory, int pool) { FRML::Construct(memory, pool); };
  // The factory's last argument becomes the formula's element type.
  hooks.initialize = [](void* value, int, int sub) { static_cast<FRML*>(value)->Init(sub); };
  hooks.object = [](void* value) -> EObject* { return static_cast<FRML*>(value); };
  hooks.copy = [](void* target, const void* source) {
    static_cast<FRML*>(target)->CopyFrom(*static_cast<const FRML*>(source));
  };
  InstallValueKind(ValueKind::Frml, hooks);
}
