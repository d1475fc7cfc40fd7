/*
 * Calls a compiled user function from the cells of an expression under evaluation. The unit's
 * words are copied, the arguments are stored into the frame of that copy, the unit is run, and the
 * result is moved from its storage into the cell that held the function. State of the interpreter
 * that the run may change is saved before it and put back after it.
 */
#include "language/expressions/user_function_call.h"

#include <cstring>
#include <vector>

#include "core/app/eapplication.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "language/compiler/compiler_status.h"
#include "language/compiler/data_cells.h"
#include "language/compiler/procedure_unit.h"
#include "language/executor/entry_pins.h"
#include "language/executor/procedure_run.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/text_values.h"
#include "language/statements/interpreter_state.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"

// The function lies k cells below the top with its arguments above it. With sp 7 and k 2 the
// function is cell 5, the arguments are 6 and 7, and 5 is returned as the new top.
int CallUserFunction(ValueCell* cells, int sp, int k) {
  ValueCell& function = cells[sp - k];
  const ProcedureUnit* unit =
      function.typeId != 0 && function.value.object ? *static_cast<ProcedureUnit**>(function.value.object) : nullptr;
  if (!unit) RaiseError(1025);
  // The arguments and the result cell are written into this copy, so the unit's own words are not
  // changed by the call.
  std::vector<std::int32_t> code = CopyUnitWords(*unit);
  std::int32_t* frame = code.data() + code[unitword::kCodeEnd];
  const std::int32_t count = code[unitword::kParameterCount];
  EntryPins pins;
  // The parameter count includes the result, which has the first slot. With count 3, two arguments
  // are stored in the slots after it; arguments beyond the parameters are passed over.
  for (int i = 0; i < k && i + 1 < count; ++i) {
    const ValueCell& argument = cells[sp - k + 1 + i];
    StoreCellValue(frame + code[unitword::kHeaderWords + 1 + i], argument, argument.typeId, pins);
  }
  // The result cell: its declared type; an array result is new each call.
  std::int32_t* result = frame + code[unitword::kHeaderWords];
  const int resultType = DereferenceType(result[cellword::kDeclaredType]);
  const int kind = CurrentTypeTable().Key(resultType).kind;
  if (kind >= typekind::kVector && kind <= typekind::kMatrix)
    SetCellPointer(result, cellword::kValue, CreateValueOfType(MemCurrentTempLevel(), resultType));
  result[cellword::kActualType] = resultType;
  // The address is read now because the words are moved into the run below, after which `code` no
  // longer holds them.
  void* value = CellPointer(result, cellword::kValue);

  InterpreterState& state = Interpreter();
  TextSource* source = state.currentSource;
  {
    const ExpressionCompilerScope compiler;
    if (EApplication* app = EApplication::Instance()) app->Yield(0);
    // A function reads series across panel individuals as it likes.
    const bool panelChecks = panelLagCheck;
    panelLagCheck = false;
    RunProcedureUnit(*unit, std::move(code), pins);
    panelLagCheck = panelChecks;
  }
  state.currentSource = source;

  ValueCell& out = cells[sp - k];
  // The old function value's owner is dropped before the cell takes the result.
  out.ForgetOwner();
  out.typeId = resultType;
  switch (resultType) {
    case typeid_::kInteger:
      std::memcpy(&out.value.integer, value, sizeof(std::int32_t));
      break;
    case typeid_::kReal:
      std::memcpy(&out.value.real, value, sizeof(double));
      break;
    case typeid_::kComplex:
      std::memcpy(out.value.complex, value, 2 * sizeof(double));
      break;
    case typeid_::kLabel:
      std::memcpy(out.value.label, value, sizeof out.value.label);
      break;
    case typeid_::kString:
      // The characters are copied to the temporary pool, so the cell does not point into the
      // function's own storage.
      out.value.string = text::CopyToTemp(static_cast<const char*>(value));
      break;
    default:
      // Arrays and other objects are handed over by pointer, without a copy.
      out.value.object = value;
      break;
  }
  return sp - k;
}
