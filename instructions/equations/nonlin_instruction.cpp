// NONLIN: fills a parameter set (the default set, or the one PARMSET names)
// with the items of the statement: parameters, formulas to run after every
// store of the parameters, and constraints a == b, a >= b, a <= b between
// scalars or, element by element, between arrays.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/format.h"
#include "estimation/optimization/parmset.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/series_fields.h"
#include "instructions/equations/equation_instructions.h"
#include "language/executor/compiled_source.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_block.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/opcode_table.h"
#include "language/expressions/opcodes.h"
#include "language/interpreter/compiled_rest.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/statement_end.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

#define NON_OPTIONS(X) \
  X(kNonlinDrop, "DRO", kSwitchOption, 0) \
  X(kNonlinAdd, "ADD", kSwitchOption, 0) \
  X(kNonlinParmset, "PAR", typeid_::kVarParmset, 0) \
  X(kNonlinZero, "ZER", kSwitchOption, 0)
ZOLT_OPTION_ENUM(NonlinOption, NON_OPTIONS);
constexpr int kLabelWords = 4;  // 16 characters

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

// A comparison ==, >= or <= (or .EQ., .GE., .LE.) outside brackets and
// quotes: its position and length, and the array constraint kind it makes.
struct Comparison {
  std::size_t at = 0;
  std::size_t length = 0;
  std::int32_t kind = 0;
};

// The item's only comparison at the outer level; none when it has none,
// more than one, or an assignment (a formula may compare inside).
bool FindComparison(const std::string& item, Comparison* found) {
  static const struct {
    const char* text;
    std::int32_t kind;
  } kOperators[] = {{"==", parmkind::kArrayEqual}, {">=", parmkind::kArrayAtLeast}, {"<=", parmkind::kArrayAtMost},
                    {".EQ.", parmkind::kArrayEqual}, {".GE.", parmkind::kArrayAtLeast},
                    {".LE.", parmkind::kArrayAtMost}};
  int depth = 0, count = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < item.size(); ++i) {
    const char c = item[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '(' || c == '[' || c == '{') ++depth;
    if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
    if (depth > 0) continue;
    bool matched = false;
    for (const auto& o : kOperators) {
      const std::size_t n = std::strlen(o.text);
      if (item.size() - i < n) continue;
      bool same = true;
      for (std::size_t k = 0; k < n && same; ++k)
        same = std::toupper(static_cast<unsigned char>(item[i + k])) == o.text[k];
      if (!same) continue;
      *found = {i, n, o.kind};
      ++count;
      i += n - 1;
      matched = true;
      break;
    }
    // Any other '=' at the outer level assigns (or is +=, !=, ...).
    if (!matched && c == '=') return false;
  }
  return count == 1;
}

int TypeKindOf(int type) { return type > 0 ? CurrentTypeTable().Key(type).kind : 0; }

bool IsArrayType(int type) {
  const int kind = TypeKindOf(type);
  return kind >= typekind::kVector && kind <= typekind::kMatrix;
}

int CompiledType(const std::string& text, int wanted = typeid_::kAny) {
  StringSource source(text);
  ExpressionCompiler& compiler = TheExpressionCompiler();
  compiler.CompileExpression(wanted, kModeLineEnds, &source);
  return compiler.ResultType();
}

// A comparison between arrays (or an array and a scalar) is compiled as
// the array a - b, one constraint per element; false for anything else.
// A symmetric array against another or a scalar keeps the difference
// symmetric, so each pair of mirrored elements is one constraint.
bool CompileArrayConstraint(const std::string& item, std::vector<std::int32_t>* words, std::int32_t* kind) {
  Comparison c;
  if (!FindComparison(item, &c)) return false;
  const std::string left = item.substr(0, c.at), right = item.substr(c.at + c.length);
  const int leftType = CompiledType(left), rightType = CompiledType(right);
  if (!IsArrayType(leftType) && !IsArrayType(rightType)) return false;
  const auto symmetricOrScalar = [](int type) {
    return TypeKindOf(type) == typekind::kSymmetric || !IsArrayType(type);
  };
  const bool symmetric = symmetricOrScalar(leftType) && symmetricOrScalar(rightType);
  const int wanted = !symmetric ? typeid_::kAny : IsArrayType(leftType) ? leftType : rightType;
  if (!IsArrayType(CompiledType("(" + left + ")-(" + right + ")", wanted))) return false;
  *words = TheExpressionCompiler().Words();
  *kind = c.kind;
  return true;
}

// Whether a block reads a procedure's frame (its LOCALs or arguments).
bool ReadsFrame(const std::int32_t* block) {
  const std::int32_t end = block[1];
  for (std::int32_t at = ExpressionBlock::kHeaderWords; at < end;) {
    const std::int32_t opcode = block[at];
    if (opcode == op::kPushLocal || opcode == op::kPushParameter) return true;
    at += opcode == op::kPushString ? 2 + StringWords(block[at + 1]) : 1 + op::InlineWords(opcode);
  }
  return false;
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
    std::vector<std::int32_t> words;
    std::int32_t kind = 0;
    if (!CompileArrayConstraint(item, &words, &kind)) {
      StringSource text(item);
      ExpressionCompiler& compiler = TheExpressionCompiler();
      compiler.CompileExpression(typeid_::kAny, kModeLineEnds, &text);
      words = compiler.Words();
      kind = ClassifyItem(words);
    }
    out.push_back(kind);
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
    // An item naming a procedure's LOCALs is bound to this call's frame.
    std::int32_t* frame = ReadsFrame(words) ? Evaluator().frame : nullptr;
    set->AddMember(label, kind, words, n, frame, frame ? RunningFrameOwner(frame) : nullptr);
    words += n;
  }
}

}  // namespace

void CompileRestOfNonlin(std::vector<std::int32_t>& words) { CompileItems(words); }

constexpr InstructionDeclaration kNonDeclaration{
    kCodeNonlin, "NONLIN", {typeid_::kRestOfStatement}, ZOLT_OPTION_ROWS(NON_OPTIONS), {}};

void ExecuteNON() {
  if (OptionSwitch(kNonlinDrop)) {
    PrintOutput("////*DROP option is no longer supported.\n////*Use PARMSET data type to make adjustable parameter sets\n");
    if (!CompiledRestWords()) Interpreter().currentSource->SkipStatement();
    return;
  }
  auto* set = static_cast<PARMSET*>(OptionField(kNonlinParmset));
  if (!set) set = DefaultParmset();
  set->EnsureLists();
  if (!OptionSwitch(kNonlinAdd)) set->Clear();
  if (const std::int32_t* compiled = CompiledRestWords()) {
    AddItems(set, compiled);
  } else {
    std::vector<std::int32_t> words;
    CompileItems(words);
    AddItems(set, words.data());
  }
  if (OptionSwitch(kNonlinZero)) ZeroParameters(set);
}
