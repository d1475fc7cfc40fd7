/*
 * Prints the closing message, with the halt name when parameter 1 gives one, then quits the
 * application in an interactive run or stops the interpreter loop otherwise.
 */
#include <algorithm>
#include <cctype>

#include "core/app/eapplication.h"
#include "core/text/format.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/handlers.h"
#include "language/interpreter/run_state.h"
#include "language/values/symbol_context.h"

void ExecuteHAL() {
  PrintOutput("\n\nNormal Completion");
  std::string name = ParameterText(1);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // The parameter is a name, and names are upper case.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  if (!name.empty()) PrintOutput(". Halt at %s", name);
  PrintOutput("\n");
  if (RunState().interactiveFlag) {
    if (EApplication* app = EApplication::Instance()) app->Quit();
  } else {
    StopInterpreter();
  }
  // Leaves executing mode, so that a further step would not resume compiled code.
  Symbols().mode = interpmode::kInteractive;
}
