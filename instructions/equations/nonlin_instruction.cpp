// NONLIN: fills a parameter set (the default set, or the one PARMSET names)
// with the items of the statement: parameters, formulas to run after every
// store of the parameters, and constraints a == b, a >= b, a <= b.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/format.h"
#include "estimation/optimization/parmset.h"
#include "instructions/data/entry_fields.h"
#include "instructions/data/series_fields.h"
#include "instructions/equations/equation_instructions.h"
#include "language/expressions/expression_block.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/opcodes.h"
#include "language/interpreter/compiled_rest.h"
#include "language/statements/interpreter_state.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"

namespace {

enum NonlinOption : int { kOptDrop = 0, kOptAdd = 1, kOptParmset = 2, kOptZero = 3 };
constexpr int kLabelWords = 4;  // 16 characters

bool EndsStatement(int c) { return c == '\n' || c == ';' || c < 0; }

// An item runs to a blank outside brackets and quotes, or to the end of
// the statement.
std::string ReadItem(TextSource& source) {
  std::string text;
  int depth = 0;
  bool quoted = false;
  for (;;) {
    const int c = source.PeekChar();
    if (EndsStatement(c)) break;
    if (!quoted && depth == 0 && (c == ' ' || c == '\t')) break;
    source.GetChar();
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '(' || c == '[' || c == '{')) ++depth;
    if (!quoted && (c == ')' || c == ']' || c == '}') && depth > 0) --depth;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

bool PlainName(const std::string& text) {
  if (text.empty() || text.size() > 16) return false;
  for (char c : text)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '%')) return false;
  return !std::isdigit(static_cast<unsigned char>(text[0]));
}

// The kind from the last operation; a comparison becomes a subtraction so
// that the code yields a - b.
std::int32_t ClassifyItem(std::vector<std::int32_t>& words) {
  const ExpressionBlock block{words.data()};
  std::int32_t& last = words[static_cast<std::size_t>(block.EndPosition()) - 1];
  switch (last) {
    case op::kEqReal: last = op::kSubReal; return parmkind::kEqual;
    case op::kGeReal: last = op::kSubReal; return parmkind::kAtLeast;
    case op::kLeReal: last = op::kSubReal; return parmkind::kAtMost;
    case op::kEqInteger: last = op::kSubInteger; return parmkind::kEqual;
    case op::kGeInteger: last = op::kSubInteger; return parmkind::kAtLeast;
    case op::kLeInteger: last = op::kSubInteger; return parmkind::kAtMost;
    default: break;
  }
  if (last >= op::kStoreFunction && last <= op::kDivByComplex) return parmkind::kFormula;
  return parmkind::kParameter;
}

// Compiled items: the count, then per item its kind, its label in four
// words and its counted block.
void CompileItems(std::vector<std::int32_t>& out) {
  TextSource& source = *Interpreter().currentSource;
  out.push_back(0);
  while (!EndsStatement(source.PeekNonBlank())) {
    const std::string item = ReadItem(source);
    if (item.empty()) break;
    // A new name is a new REAL parameter.
    SymbolEntry entry{};
    if (PlainName(item) && !LookupSymbol(item.c_str(), &entry, symbolscope::kNormal))
      FindOrCreateVariable(item.c_str(), typeid_::kReal);
    StringSource text(item);
    ExpressionCompiler& compiler = TheExpressionCompiler();
    compiler.CompileExpression(typeid_::kAny, kModeLineEnds, &text);
    std::vector<std::int32_t> words = compiler.Words();
    out.push_back(ClassifyItem(words));
    std::int32_t label[kLabelWords] = {};
    std::memcpy(label, item.c_str(), std::min<std::size_t>(item.size(), sizeof label));
    out.insert(out.end(), label, label + kLabelWords);
    out.push_back(static_cast<std::int32_t>(words.size()));
    out.insert(out.end(), words.begin(), words.end());
    ++out[0];
  }
}

void AddItems(PARMSET* set, const std::int32_t* words) {
  const std::int32_t count = *words++;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t kind = *words++;
    char label[17] = {};
    std::memcpy(label, words, 16);
    words += kLabelWords;
    const std::int32_t n = *words++;
    set->AddMember(label, kind, words, n);
    words += n;
  }
}

}  // namespace

void CompileRestOfNonlin(std::vector<std::int32_t>& words) { CompileItems(words); }

void ExecuteNONLIN() {
  if (OptionSwitch(kOptDrop)) {
    PrintOutput("////*DROP option is no longer supported.\n////*Use PARMSET data type to make adjustable parameter sets\n");
    if (!CompiledRestWords()) Interpreter().currentSource->SkipStatement();
    return;
  }
  auto* set = static_cast<PARMSET*>(OptionField(kOptParmset));
  if (!set) set = DefaultParmset();
  set->EnsureLists();
  if (!OptionSwitch(kOptAdd)) set->Clear();
  if (const std::int32_t* compiled = CompiledRestWords()) {
    AddItems(set, compiled);
  } else {
    std::vector<std::int32_t> words;
    CompileItems(words);
    AddItems(set, words.data());
  }
  if (OptionSwitch(kOptZero)) ZeroParameters(set);
}
