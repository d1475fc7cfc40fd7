/*
 * Compiles the text with a compiler of its own, leaving the shared one alone; an
 * InterruptException becomes the answer 0, and the message mode is restored either way.
 */
#include "language/expressions/check_expression_text.h"

#include "core/messages/errors.h"
#include "core/messages/message_mode.h"
#include "core/text/char_source.h"
#include "language/expressions/expression_compiler.h"

int CheckExpressionText(const char* text, int typeId) {
  MessageModeSaver saved;
  saved.UseAlertBox();
  int compiled = 0;
  try {
    StringSource source(text);
    ExpressionCompiler compiler;
    compiled = compiler.CompileExpression(typeId, kModeLineEnds, &source);
  } catch (const InterruptException&) {
    compiled = 0;
  }
  saved.Restore();
  return compiled;
}
