// MENU and CHOICE: the menu's title and the chain of its choices, each
// choice's label followed by its body.
#include "core/messages/errors.h"
#include "language/compiler/code_words.h"
#include "language/compiler/compiler_status.h"
#include "language/expressions/expression_compiler.h"
#include "language/statements/control_statements.h"
#include "language/values/type_key.h"

// Compiles a menu as its title, a link word and a jump, with the choices chained behind: each
// CHOICE writes its position into the link before it and leaves a new link of 0, which ends the
// chain until another follows.
void CompileMenu() {
  CompilerStatus& status = *CurrentCompiler();
  RequireOperands("MENU  menu description");
  status.EmitWords({codeword::kMenu});
  CompileBlock(typeid_::kString, kModeBlankEnds);
  const std::int32_t link = status.Position();
  status.EmitWords({0, codeword::kJump, 0});
  status.PushBlock(block::kMenu, block::kNeedsEnd, link, link + 2);
}

void CompileChoice() {
  CompilerStatus& status = *CurrentCompiler();
  if (status.depth < 0 || status.Innermost().kind != block::kMenu) RaiseInputError(1005);
  RequireOperands("CHOICE  choice identifier");
  BlockRecord& menu = status.Innermost();
  status.Word(menu.value1) = status.Position();
  menu.value1 = status.Position();
  // value2 is the word after the menu's jump code: with the first link at 100, value2 is 102 and
  // exitJump 101, shared by all choices.
  const std::int32_t exitJump = menu.value2 - 1;
  status.EmitWords({0});
  CompileBlock(typeid_::kString, kModeBlankEnds);
  status.PushBlock(block::kChoice, 0, 0, exitJump);
}
