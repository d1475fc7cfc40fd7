// OVERLAY address WITH array(m,n): an array placed over the storage of
// another array from one of its elements on.
#include <cstdint>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/statements/declare_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

constexpr int kDeclareOverlayElementTargetOfAny = 56;
constexpr const char* kSyntax = "OVERLAY address WITH array(m,n)/array(m)";

struct Reference {
  int kind = 0;
  MATRIX* array = nullptr;
  std::int32_t first = 0;
  std::int32_t second = 0;
};

// Compiles and evaluates name(subscripts) as an element target of the type.
Reference EvaluateTarget(int typeId, int mode) {
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(typeId, mode, Interpreter().currentSource);
  int type = 0;
  EvaluateExpression(type, compiler.Block());
  ValueStack& stack = TheValueStack();
  Reference r;
  r.kind = type > 0 ? CurrentTypeTable().Key(type).kind : 0;
  r.array = static_cast<MATRIX*>(EvaluationResult().value.object);
  r.first = stack.At(stack.TopIndex() + 2).value.integer;
  r.second = stack.At(stack.TopIndex() + 3).value.integer;
  return r;
}

bool TwoSubscripts(int kind) {
  return kind == typekind::kRectangular || kind == typekind::kSymmetric || kind == typekind::kPacked;
}

void RequireMore(TextSource& source) {
  const int c = source.PeekNonBlank();
  if (c == '\n' || c < 0) RaiseInputError(303, kSyntax);
}

}  // namespace

constexpr InstructionDeclaration kOverlayDeclaration{kCodeOverlay, "OVERLAY", {typeid_::kRestOfStatement}, {}, {}};

void ExecuteOVERLAY() {
  TextSource& source = *Interpreter().currentSource;
  RequireMore(source);
  const Reference at = EvaluateTarget(kDeclareOverlayElementTargetOfAny, kModeBlankEnds);
  void* address = nullptr;
  std::int64_t room = 0;  // elements from the address to the end of the block
  if (at.array && at.kind >= typekind::kVector && at.kind <= typekind::kMatrix) {
    address = at.kind == typekind::kVector ? at.array->VectorElement(at.first)
              : at.kind == typekind::kRectangular || at.kind == typekind::kMatrix
                  ? at.array->RectElement(at.first, at.second)
                  : at.array->PackedElement(at.first, at.second);
    if (address) {
      const auto offset = (static_cast<char*>(address) - static_cast<char*>(at.array->Data())) / at.array->Stride();
      room = at.array->ElementCount() - offset;
    }
  }
  RequireMore(source);
  char word[17];
  source.ReadWord(word);  // WITH, whatever it says
  RequireMore(source);
  const int element = at.array ? at.array->ElementType() : typeid_::kReal;
  const Reference over = EvaluateTarget(CurrentTypeTable().FindOrAddKey(typekind::kReference, 5, element), kModeLineEnds);
  if (over.kind == typekind::kSeries) RaiseError(610);
  if (!address || !over.array) RaiseError(609);
  const std::int32_t cols = TwoSubscripts(over.kind) ? over.second : 1;
  // The array must lie wholly within the storage it is placed on.
  if (over.first < 0 || cols < 0 || ElementCountFor(over.first, cols, over.array->StorageMode()) > room)
    RaiseError(609);
  if (over.array == at.array) RaiseError(609);
  over.array->AttachData(over.first, cols, address);
  over.array->SetAttached(true);
  // Storage that dies with its temporary level cannot be overlaid.
  if (!over.array->BorrowStorageOf(*at.array)) {
    over.array->AttachData(0, 0, nullptr);
    over.array->SetAttached(false);
    RaiseError(609);
  }
}
