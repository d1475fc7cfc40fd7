#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/handlers.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/interpreter_state.h"

namespace {
// Options of SOU.. in the order of its option list.
constexpr int kOptionEcho = 0;
constexpr int kOptionStatus = 1;
}  // namespace

void ExecuteSOURCE() {
  const std::string file = ParameterText(1);
  const bool echo = Interpreter().optionValues[kOptionEcho].value != 0;
  if (SourceStack()->nestedFiles >= kSourceNestingLimit) RaiseError(1027, kSourceNestingLimit);
  char unitName[32];
  FormatToBuffer(unitName, sizeof unitName, "SOURCE(%ld)", static_cast<std::int32_t>(SourceStack()->depth));
  const int mode = echo ? unitmode::kProcedurePath : unitmode::kProcedurePath | unitmode::kNoEcho;
  UNIT* unit = OpenSourceUnit(unitName, file, CurrentSourceDirectory(), mode);
  const int opened = unit->OpenResult() > 0 && unit->Device()->HasHandle() ? 1 : 0;
  StoreIntegerOption(kOptionStatus, opened);
  if (opened) PushUnitSource(unit, echo ? sourceflag::kEchoedSourceFile : sourceflag::kSourceFile);
}
