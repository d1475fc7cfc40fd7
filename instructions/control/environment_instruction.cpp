// ENV..: the rest of the statement holds environment settings.
#include "core/text/char_source.h"
#include "instructions/control/control_instructions.h"
#include "language/interpreter/environment_settings.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"

namespace {
// Copies the rest of the statement, up to 255 characters, into a local buffer and passes it on to
// be parsed as settings.
constexpr int kLongestSettings = 255;
}  // namespace

constexpr InstructionDeclaration kEnvDeclaration{kCodeEnvironment, "ENVIRONMENT", {typeid_::kRestOfStatement}, {}, {}};

void ExecuteENV() {
  // One character more than the limit handed to ReadRestOfLine, for the null that ends the text.
  char text[kLongestSettings + 1];
  Interpreter().currentSource->ReadRestOfLine(text, kLongestSettings);
  ParseEnvironmentSettings(text);
}
