/*
 * Finds where the running instruction's card is and makes it readable. The search walks the source
 * stack from the top down and returns either a compiled unit, whose block is then taken with
 * TakeBlock, or a text source, which CardTextScope makes current during the read.
 */
#include "language/interpreter/card_source.h"

#include "core/text/char_source.h"
#include "language/compiler/code_words.h"
#include "language/executor/compiled_source.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/interpreter_state.h"

// Needs a non-null unit. Word 1 of a block is its full length, header included, so adding it lands
// on the first word after the block.
const std::int32_t* CardSource::TakeBlock() {
  const std::int32_t* block = unit->code.data() + unit->pointer;
  unit->pointer += block[1];
  return block;
}

CardSource FindCardSource(bool cards) {
  EExecute* stack = SourceStack();
  for (ESource* entry = stack ? stack->top : nullptr; entry; entry = entry->below) {
    if (auto* unit = dynamic_cast<ECompiledSource*>(entry)) {
      const auto at = static_cast<std::size_t>(unit->pointer);
      // A unit that has run to its end has no next word to look at, so the search goes on below
      // it.
      if (at >= unit->code.size()) continue;
      const std::int32_t word = unit->code[at];
      if (word == codeword::kCardLine || (cards && word == codeword::kCardsLine)) return CardSource{unit, nullptr};
      continue;
    }
    if (auto* text = dynamic_cast<EUnitSource*>(entry)) return CardSource{nullptr, text};
  }
  return CardSource{nullptr, Interpreter().currentSource};
}

CardTextScope::CardTextScope(TextSource* text) : saved_(Interpreter().currentSource), upperCase_(text->UpperCase()) {
  Interpreter().currentSource = text;
  // Texts in the card keep their case.
  text->SetUpperCase(0);
}

CardTextScope::~CardTextScope() {
  // Must come before the current source is put back: the saved case setting belongs to the card's
  // text, which is still current here.
  Interpreter().currentSource->SetUpperCase(upperCase_);
  Interpreter().currentSource = saved_;
}
