#include "language/compiler/compile_call.h"

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "language/compiler/compiler_status.h"
#include "language/interpreter/procedure_files.h"
#include "language/statements/interpreter_state.h"

bool ResolveCompiledCall(CompilerStatus& status) {
  TextSource& source = *Interpreter().currentSource;
  const std::string written = ReadWrittenName(source, false);
  if (written.empty()) RaiseInputError(303, "EXECUTE procname/@procname  parameters ");
  if (ResolveProcedureName(written)) {
    // A blank first: the option parser skips the rest of the instruction word.
    source.UngetString(" " + written);
    return true;
  }
  // The statement is read again: it is counted then.
  if (!status.lineTable.empty()) status.lineTable.pop_back();
  --status.statementCount;
  return false;
}
