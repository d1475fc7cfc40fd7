// DEDIT, SAV and QUI: open a native data file for editing, write its
// pending changes, drop them.
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/dedit_file.h"
#include "instructions/fields/entry_fields.h"
#include "language/interpreter/field_text.h"
#include "language/statements/interpreter_state.h"

namespace {

enum DeditOption : int { kOptNew = 0, kOptVersion3 = 1 };

}  // namespace

void ExecuteDEDIT() {
  const OptionValue* options = Interpreter().optionValues;
  const bool createNew = options[kOptNew].given && OptionSwitch(kOptNew);
  const bool version3 = options[kOptVersion3].given && OptionSwitch(kOptVersion3);
  OpenDeditFile(ParameterText(1), createNew, version3);
}

void ExecuteSAVE() { SaveDedit(); }

void ExecuteQUIT() { QuitDedit(); }
