/*
 * Compiles the text after FIND into a direction code followed by the words of a real expression,
 * and steps past an opening brace if there is one.
 */
#include "instructions/nonlinear/find_block.h"

#include <cstring>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "language/expressions/expression_compiler.h"
#include "language/statements/control_statements.h"
#include "language/statements/interpreter_state.h"
#include "language/values/type_key.h"

namespace {
constexpr char kFindSyntax[] = "FIND MIN/MAX/ROOT expression";
}  // namespace

void CompileFindRest(std::vector<std::int32_t>& words) {
  TextSource& source = *Interpreter().currentSource;
  RequireOperands(kFindSyntax);
  const int upperCase = source.UpperCase();
  // Upper case is forced for the keyword only; the former setting is put back before the
  // expression is read.
  source.SetUpperCase(1);
  char name[17];
  source.ReadName(name);
  source.SetUpperCase(upperCase);
  std::int32_t direction;
  // Three letters decide, so MAXIMUM works like MAX.
  if (std::strncmp(name, "MAX", 3) == 0) direction = kFindMaximum;
  else if (std::strncmp(name, "MIN", 3) == 0) direction = kFindMinimum;
  else if (std::strncmp(name, "ROO", 3) == 0) direction = kFindRoot;
  else RaiseInputError(303, kFindSyntax);
  RequireOperands(kFindSyntax);
  words.push_back(direction);
  const std::vector<std::int32_t>& block = CompileExpressionHere(typeid_::kReal, kModeBeforeBrace);
  words.insert(words.end(), block.begin(), block.end());
  if (source.PeekNonBlank() == '{') {
    source.GetChar();
    // Statements after the brace on the same line belong to the body.
    const int next = source.PeekNonBlank();
    // The semicolon put back ends the FIND statement there, as a line end would.
    if (next != '\n' && next != TextSource::kEndOfInput && next != TextSource::kSourceEnd) source.UngetChar(';');
  }
}
