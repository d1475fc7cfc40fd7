// CARDS lines typed after an instruction and the items of text cards.
#include <vector>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "language/compiler/code_words.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/interpreter/card_values.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/statement_end.h"
#include "language/values/type_relations.h"

namespace {

constexpr std::size_t kFirstCapacity = 100;

// One buffer serves both kinds of CARDS line; each compile clears it and writes its block anew.
std::vector<std::int32_t>& CardsLineWords() {
  static std::vector<std::int32_t> words;
  return words;
}

}  // namespace

// Appends to the words already there. An omitted item, written as an asterisk, becomes the single
// word 0; anything else becomes the whole block of its compiled expression, which ends at a blank.
void CompileCardItem(std::vector<std::int32_t>& words, int t) {
  TextSource& source = *Interpreter().currentSource;
  if (source.PeekNonBlank() == '*') {
    source.GetChar();
    words.push_back(0);
    return;
  }
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(t, kModeBlankEnds, &source);
  words.insert(words.end(), compiler.Words().begin(), compiler.Words().end());
}

// Builds one block: a header of three words (code, length, item count) followed by the items in
// field order. The field types end with a 0. Length and count are known only at the end, so the
// header starts with zeros in their place.
void CompileCardsLine(const int* fieldTypes) {
  std::vector<std::int32_t>& words = CardsLineWords();
  words.clear();
  words.reserve(kFirstCapacity);
  words.insert(words.end(), {codeword::kCardsLine, 0, 0});
  TextSource& source = *Interpreter().currentSource;
  std::int32_t count = 0;
  for (int f = 0; fieldTypes[f] != 0; ++f) {
    const int c = source.PeekNonBlank();
    // Fields left over when the statement ends are filled in as omitted, one 0 word each, so a
    // short line is accepted.
    if (EndsStatement(c)) {
      words.push_back(0);
      ++count;
      continue;
    }
    if (ReferenceForm(fieldTypes[f]) != cardfield::kRangeForm) {
      CompileCardItem(words, fieldTypes[f]);
      ++count;
      continue;
    }
    // A slash stands for a whole range with both ends omitted, hence two 0 words. A blank takes
    // its place in the source.
    if (c == '/') {
      source.GetChar();
      source.UngetChar(' ');
      words.insert(words.end(), {0, 0});
    } else {
      CompileCardItem(words, cardfield::kEntryNumberType);
      // A range that gives its first entry must give its second too, so the statement may not end
      // between them.
      if (EndsStatement(source.PeekNonBlank())) RaiseInputError(402, "");
      CompileCardItem(words, cardfield::kEntryNumberType);
    }
    // A range counts as two items. An INTEGER field of n words followed by a slash gives a count
    // of 3 and a length of 3 + n + 2.
    count += 2;
  }
  // The length includes the three header words, as the reader steps over the block by adding it to
  // the block's start.
  words[1] = static_cast<std::int32_t>(words.size());
  words[2] = count;
}

// Takes items of one type until the statement ends. An empty line gives just the header, with
// length 3 and count 0.
void CompileCardsListLine(int t) {
  std::vector<std::int32_t>& words = CardsLineWords();
  words.clear();
  words.reserve(kFirstCapacity);
  words.insert(words.end(), {codeword::kCardsLine, 0, 0});
  TextSource& source = *Interpreter().currentSource;
  std::int32_t count = 0;
  while (!EndsStatement(source.PeekNonBlank())) {
    CompileCardItem(words, t);
    ++count;
  }
  words[1] = static_cast<std::int32_t>(words.size());
  words[2] = count;
}

// Points into the shared buffer, so the words last only until the next CARDS line is compiled.
const std::int32_t* CompiledCardsLine() { return CardsLineWords().data(); }

// Compiles and evaluates one item at once from text. An asterisk, or a result without a value,
// returns a zeroed cell, whose type id 0 marks the item as omitted.
ValueCell ReadCardItem(TextSource& source, int t) {
  if (source.PeekNonBlank() == '*') {
    source.GetChar();
    return ValueCell{};
  }
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(t, kModeBlankEnds, &source);
  int type = 0;
  EvaluateExpression(type, compiler.Block());
  const ValueCell& result = EvaluationResult();
  return result.typeId == 0 ? ValueCell{} : ConvertCardValue(result, t);
}
