#include "language/statements/typed_word.h"

#include "core/text/char_source.h"
#include "core/text/char_source_classes.h"
#include "language/statements/instruction_def.h"
#include "language/statements/nearest_words.h"
#include "language/statements/option_words.h"

namespace {

constexpr int kWordsProposed = 3;
// An instruction is proposed only when it is this much like the word:
// a word like none (FROBNICATE) gets no list of unrelated ones. Options
// are always proposed, as the instruction narrows them down already.
constexpr double kInstructionLikeness = 0.5;

}  // namespace

std::string ReadWordKeepingText(TextSource& source, char* key) {
  source.PeekWord(3, key);
  SourceFlagScope flags(source, 1, 1);
  std::string whole;
  int c;
  while (charclass::IsLetterOrDigit(c = source.GetChar())) whole += static_cast<char>(c);
  source.UngetChar(c);
  return whole;
}

// LINREG(ROBUSTERRORS y lacks its ), which says more than a missing comma.
std::string OptionSeparatorHint(TextSource& source, int separator) {
  const auto endsStatement = [](int c) {
    return c == '\n' || c == '\r' || c == ';' || c == TextSource::kEndOfInput || c == TextSource::kSourceEnd;
  };
  bool closed = false;
  if (!endsStatement(separator)) {
    int c = separator;
    // The statement is dropped by the error: reading it to its end loses
    // nothing, and its terminator stays for the recovery.
    while (!endsStatement(c)) {
      closed = closed || c == ')';
      c = source.GetChar();
    }
    source.UngetChar(c);
  }
  return closed ? std::string() : "; no ) closes the option field: end it with ) before the parameters";
}

std::string NearestOptionsHint(const std::string& typed, int instructionCode, int firstOption, int optionCount) {
  if (typed.empty()) return {};
  const std::string nearest = NearestWords(typed, OptionWordsAt(firstOption, optionCount), kWordsProposed, true);
  if (nearest.empty()) return {};
  const char* word = InstructionWord(instructionCode);
  return std::string("; ") + (word ? std::string(word) + "'s" : std::string("the")) + " nearest options are " +
         nearest;
}

std::string NearestInstructionsHint(const std::string& typed) {
  if (typed.empty()) return {};
  std::vector<std::string> words;
  const InstructionDef* rows = InstructionTable();
  for (int code = 1; code <= InstructionCount(); ++code) {
    const char* word = InstructionWord(code);
    // Only words that name a declared instruction, and no END(...) forms.
    if (word && rows[code - 1].key[0] && std::string_view(word).find('(') == std::string_view::npos)
      words.emplace_back(word);
  }
  const std::string nearest = NearestWords(typed, words, kWordsProposed, false, kInstructionLikeness);
  return nearest.empty() ? std::string() : "; the nearest instructions are " + nearest;
}
