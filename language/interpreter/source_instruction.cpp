/*
 * Carries out SOURCE: opens the named file under a unit of its own and, if that worked, pushes it
 * on the source stack, so that the following statements are read from it. The STATUS option
 * receives 1 or 0, and after a failure the current source simply goes on.
 */
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/handlers.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"

namespace {
#define SOURCE_OPTIONS(X)                 \
  X(kOptionEcho, "ECH", kSwitchOption, 0) \
  X(kOptionStatus, "STA", typeid_::kVarInteger, 0)
ZOLT_OPTION_ENUM(SourceOption, SOURCE_OPTIONS);
}  // namespace

constexpr InstructionDeclaration kSourceDeclaration{
    kCodeSource, "SOURCE", {typeid_::kStringWord}, ZOLT_OPTION_ROWS(SOURCE_OPTIONS), {}};

void ExecuteSOURCE() {
  const std::string file = ParameterText(1);
  const bool echo = Interpreter().optionValues[kOptionEcho].value != 0;
  if (SourceStack()->nestedFiles >= kSourceNestingLimit) RaiseError(1027, kSourceNestingLimit);
  char unitName[32];
  // The depth keeps unit names apart: at depth 2 the file gets SOURCE(2), and an outer file still
  // being read keeps its own unit.
  FormatToBuffer(unitName, sizeof unitName, "SOURCE(%ld)", static_cast<std::int32_t>(SourceStack()->depth));
  const int mode = echo ? unitmode::kProcedurePath : unitmode::kProcedurePath | unitmode::kNoEcho;
  UNIT* unit = OpenSourceUnit(unitName, file, CurrentSourceDirectory(), mode);
  const int opened = unit->OpenResult() > 0 && unit->Device()->HasHandle() ? 1 : 0;
  StoreIntegerOption(kOptionStatus, opened);
  if (opened) PushUnitSource(unit, echo ? sourceflag::kEchoedSourceFile : sourceflag::kSourceFile);
}
