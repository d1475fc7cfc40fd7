// DEF..: new defaults for the options of another instruction, kept for the
// rest of the run (DEFAULT DISPLAY(WIDTH=2*k) evaluates 2*k now).
#include "instructions/control/control_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/instruction_recognizer.h"
#include "language/statements/option_field.h"
#include "language/statements/option_vocabulary.h"

constexpr InstructionDeclaration kDefDeclaration{kCodeDefault, "DEFAULT", {typeid_::kRestOfStatement}, {}, {}};

void ExecuteDEF() {
  const InstructionDef def = ReadInstructionName();
  ParseOptionField(def.optionCount, OptionDescriptorStream() + def.firstOption, kOptionsSetDefaults);
  ReportUnappliedOptions();
}
