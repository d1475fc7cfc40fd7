// EWI..: array(I,J) = expression, evaluated for every element of a vector,
// rectangular or symmetric array with I and J set to the element's place.
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "instructions/matrices/matrix_instructions.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/type_conversion.h"
#include "language/interpreter/compiled_rest.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

constexpr int kElementTargetOfAny = 56;  // reference form 5 of ANY

// The subscript operand of span k must be a plain INTEGER variable whose
// fetch follows it; the fetch becomes a no-operation so that the left side
// leaves the variable's address.
void PassSubscriptByAddress(std::vector<std::int32_t>& words, int k) {
  const ExpressionBlock block{words.data()};
  if (k < 0 || k >= block.SpanCount()) RaiseError(612);
  const std::int32_t start = block.Spans()[2 * k];
  const std::int32_t length = block.Spans()[2 * k + 1];
  const std::int32_t opcode = words[static_cast<std::size_t>(start)];
  std::int32_t type = 0;
  if (opcode == op::kPushVariable) type = words[static_cast<std::size_t>(start + 1 + ExpressionBlock::kPointerWords)];
  else if (opcode == op::kPushParameter || opcode == op::kPushLocal) type = words[static_cast<std::size_t>(start + 2)];
  else RaiseError(612);
  if (type > 0 && TypeKind(type) == typekind::kReference) type = CurrentTypeTable().Key(type).sub2;
  const auto fetch = static_cast<std::size_t>(start + length);
  if (type != typeid_::kInteger || fetch >= words.size() || words[fetch] != op::kFetchInteger) RaiseError(612);
  words[fetch] = op::kNothing;
}

// I and J get back their values however the instruction ends.
struct SavedSubscripts {
  std::int32_t* i;
  std::int32_t* j;
  std::int32_t oldI, oldJ;
  SavedSubscripts(std::int32_t* a, std::int32_t* b) : i(a), j(b), oldI(a ? *a : 0), oldJ(b ? *b : 0) {}
  ~SavedSubscripts() {
    if (i) *i = oldI;
    if (j) *j = oldJ;
  }
};

}  // namespace

// The array's kind; the left side, compiled to leave the array and the
// addresses of I (and J); the right side, compiled for the array's element
// type.
void CompileEWI(std::vector<std::int32_t>& words) {
  ExpressionCompiler& compiler = TheExpressionCompiler();
  TextSource& source = *Interpreter().currentSource;
  compiler.CompileExpression(kElementTargetOfAny, kModeBeforeEquals, &source);
  std::vector<std::int32_t> left = compiler.Words();
  const int arrayType = compiler.ResultType();
  const int kind = arrayType > 0 ? TypeKind(arrayType) : 0;
  if (kind < typekind::kVector || kind > typekind::kPacked) RaiseError(612);
  const bool twoSubscripts = kind != typekind::kVector;
  const int spans = ExpressionBlock{left.data()}.SpanCount();
  PassSubscriptByAddress(left, spans - 1);
  if (twoSubscripts) PassSubscriptByAddress(left, spans - 2);
  words.push_back(kind);
  words.insert(words.end(), left.begin(), left.end());

  source.GetChar();  // the "="
  compiler.CompileExpression(CurrentTypeTable().Key(arrayType).sub, kModeHiddenTarget, &source);
  words.insert(words.end(), compiler.Words().begin(), compiler.Words().end());
}

constexpr InstructionDeclaration kEwiDeclaration{kCodeEwise, "EWISE", {typeid_::kRestOfStatement}, {}, {}};

void ExecuteEWI() {
  std::vector<std::int32_t> local;
  const std::int32_t* p = RestWords(CompileEWI, local);
  const int kind = *p++;
  const bool twoSubscripts = kind != typekind::kVector;
  const ExpressionBlock left{p};
  p += left.TotalLength();
  int type = 0;
  EvaluateExpression(type, left);
  ValueStack& stack = TheValueStack();
  // The left side leaves the array, then the addresses of I and J above it.
  auto* array = static_cast<MATRIX*>(EvaluationResult().value.object);
  auto* i = static_cast<std::int32_t*>(stack.At(stack.TopIndex() + 2).value.object);
  auto* j = twoSubscripts ? static_cast<std::int32_t*>(stack.At(stack.TopIndex() + 3).value.object) : nullptr;
  if (!array) RaiseMissingObject();
  std::int32_t rows = 0, cols = 0;
  auto* element = static_cast<char*>(array->GetData(&rows, &cols));
  const std::int32_t stride = array->Stride();

  // A copy of the right side: each element's address is written into it.
  std::int32_t* right = CopyBlockToTemporary(p);
  PrepareBlockForEntries(right);
  std::int32_t* target = HiddenTargetSlot(right);
  const ExpressionBlock block{right};

  SavedSubscripts saved(i, j);
  auto run = [&](std::int32_t r, std::int32_t c) {
    if (i) *i = r;
    if (j) *j = c;
    StorePointer(target, element);
    EvaluateExpression(type, block);
    element += stride;
  };
  switch (array->StorageMode() == storagemode::kVector ? typekind::kVector : kind) {
    case typekind::kVector:
      for (std::int32_t r = 1; r <= rows; ++r) run(r, 0);
      break;
    case typekind::kRectangular:
      for (std::int32_t c = 1; c <= cols; ++c)
        for (std::int32_t r = 1; r <= rows; ++r) run(r, c);
      break;
    default:
      for (std::int32_t r = 1; r <= rows; ++r)
        for (std::int32_t c = 1; c <= r; ++c) run(r, c);
      break;
  }
}
