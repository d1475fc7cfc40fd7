// DEDIT, SAV and QUI: open a native data file for editing, write its
// pending changes, drop them.
#include "dataio/dedit_file.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/fields/entry_fields.h"
#include "language/interpreter/field_text.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"

namespace {

// Three short handlers pass their statements to the routines of the edited file: DEDIT hands over
// the file name and two switches, while SAVE and QUIT take neither parameters nor options.
#define DEDIT_OPTIONS(X) \
  X(kOptNew, "NEW", kSwitchOption, 0) \
  X(kOptVersion3, "V3", kSwitchOption, 0)
ZOLT_OPTION_ENUM(DeditOption, DEDIT_OPTIONS);

}  // namespace

constexpr InstructionDeclaration kDeditDeclaration{
    kCodeDedit, "DEDIT", {typeid_::kStringWord}, ZOLT_OPTION_ROWS(DEDIT_OPTIONS), {}};

void ExecuteDEDIT() {
  const OptionValue* options = Interpreter().optionValues;
  // The given flag is tested before the switch is read, here and for V3, so a switch that is not
  // written counts as off.
  const bool createNew = options[kOptNew].given && OptionSwitch(kOptNew);
  const bool version3 = options[kOptVersion3].given && OptionSwitch(kOptVersion3);
  OpenDeditFile(ParameterText(1), createNew, version3);
}

constexpr InstructionDeclaration kSaveDeclaration{kCodeSave, "SAVE", {}, {}, {}};

void ExecuteSAVE() { SaveDedit(); }

constexpr InstructionDeclaration kQuitDeclaration{kCodeQuit, "QUIT", {}, {}, {}};

void ExecuteQUIT() { QuitDedit(); }
