/*
 * Runs a MENU from its compiled words: evaluates the title and each choice's text, offers them
 * through the window requests, and turns the number chosen into the position to go on from.
 */
#include <cstdint>

#include "core/app/window_requests.h"
#include "language/executor/executor.h"
#include "language/executor/menu_hooks.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_block.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"

namespace {

const char* EvaluateText(const std::int32_t* code, std::int32_t& at) {
  const ExpressionBlock block{code + at};
  int type = 0;
  EvaluateExpression(type, block);
  at += block.TotalLength();
  return EvaluationResult().value.string;
}

// Shows the menu; the chosen item's number goes to %MENUSTATUS.
int MenuStatus() {
  const std::int32_t chosen = Requests().RunChoiceMenu(1);
  SymbolEntry entry;
  if (LookupSymbol("%MENUSTATUS", &entry, symbolscope::kGlobal)) SetReservedScalar("%MENUSTATUS", &chosen);
  return chosen;
}

}  // namespace

std::int32_t RunMenu(std::int32_t* code, std::int32_t at) {
  const char* title = EvaluateText(code, at);
  Requests().BeginChoiceMenu(title);
  const std::int32_t head = at;
  std::int32_t targets[kMaxMenuChoices];
  int count = 0;
  // Each link word holds the position of the next, 0 ending the chain. Evaluating the text after
  // it moves label on to the choice's first word; texts past the twelfth are evaluated but not
  // offered.
  for (std::int32_t link = code[head]; link != 0; link = code[link]) {
    std::int32_t label = link + 1;
    const char* text = EvaluateText(code, label);
    if (count < kMaxMenuChoices) {
      Requests().AddChoiceMenuItem(text);
      targets[count++] = label;
    }
  }
  const int chosen = MenuStatus();
  // Choice 3 goes to targets[2]; a number outside 1 to count leaves by the word after the head.
  if (chosen >= 1 && chosen <= count) return targets[chosen - 1];
  return head + 1;
}
