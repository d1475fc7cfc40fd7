// LAB, CLA, EQV and CEQV: new names for series. LAB and CLA read them
// from the supplementary card; EQV and CEQV from the lines that follow and
// also define each name as a variable for its series.
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/name16.h"
#include "instructions/fields/field_values_text.h"
#include "instructions/fields/input_lines.h"
#include "instructions/fields/series_lists.h"
#include "instructions/transforms/transform_instructions.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/series_value.h"
#include "language/values/symbol_context.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

// LABEL text items of a card: bare words read as labels.
constexpr int kLabelTextType = 408;

// The card comes back as fixed records of 16 bytes without terminators, so each is copied into a
// zeroed buffer one byte longer than a name. Trailing blanks are cut; a blank record gives an
// empty label, which SetSeriesLabels takes as "leave this series alone".
std::vector<std::string> CardLabels(std::int32_t wanted) {
  std::int32_t count = 0;
  const auto* labels = static_cast<const char*>(ReadSupplementaryCard(wanted, count, kLabelTextType, false));
  std::vector<std::string> out;
  for (std::int32_t i = 0; i < count; ++i) {
    char text[kNameLength + 1] = {};
    std::memcpy(text, labels + static_cast<std::size_t>(i) * 16, kNameLength);
    std::string label(text);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    out.push_back(label);
  }
  return out;
}

// Names from the lines after the instruction, until there are `wanted`.
std::vector<std::string> LineLabels(std::size_t wanted) {
  // Words are split at blanks, tabs and commas. With three wanted, the lines "A, B" and "C D" give
  // A, B and C; D is dropped with the rest of its line. When the input ends early the list is
  // shorter than asked.
  std::vector<std::string> out;
  std::string line;
  while (out.size() < wanted && ReadNextInputLine(line, 255)) {
    std::size_t i = 0;
    while (out.size() < wanted) {
      i = line.find_first_not_of(" \t,", i);
      if (i == std::string::npos) break;
      std::size_t end = line.find_first_of(" \t,", i);
      if (end == std::string::npos) end = line.size();
      std::string word = line.substr(i, end - i);
      i = end;
      char text[64] = {};
      std::strncpy(text, word.c_str(), sizeof text - 1);
      // The length is tested on the whole word, since the copy in the buffer is cut at 63
      // characters. What is kept is the buffer after validation, not the word.
      if (word.size() > kNameLength || !ValidateName(text)) RaiseError(103);
      out.emplace_back(text);
    }
  }
  return out;
}

void SetSeriesLabels(bool equivalence, int seriesType) {
  // Raised before any line is read, so a refused EQV or CEQV consumes no input.
  if (equivalence && (Symbols().mode == interpmode::kCompiling || Symbols().mode == interpmode::kExecuting)) RaiseError(1022, "EQV/CEQV");
  // Resolved first, because the number of series decides how many names are read.
  const std::vector<SERIES*> series =
      seriesType == typeid_::kSeriesReal ? ResolveSeriesList(1) : SeriesParameters(1);
  const std::vector<std::string> labels =
      equivalence ? LineLabels(series.size()) : CardLabels(static_cast<std::int32_t>(series.size()));
  // Stops at the shorter list: series beyond the last name read keep the name they had.
  for (std::size_t i = 0; i < series.size() && i < labels.size(); ++i) {
    SERIES* s = series[i];
    if (!s || labels[i].empty()) continue;
    if (equivalence) {
      SymbolEntry entry{};
      // A name already taken is accepted when it stands for this very series with the same type,
      // so repeating an EQV does no harm. Otherwise 101 is raised, after the series earlier in the
      // list have been named.
      if (LookupSymbol(labels[i].c_str(), &entry, symbolscope::kGlobal) &&
          !(entry.object == s && entry.typeId == seriesType))
        RaiseError(101, labels[i], DescribeSymbolType(entry.code, entry.typeId));
      DefineSymbol(labels[i].c_str(), s, symbolcode::kVariable, seriesType, symbolscope::kGlobal);
    }
    s->SetName(labels[i].c_str());
  }
}

}  // namespace

constexpr InstructionDeclaration kLabDeclaration{
    kCodeLabels, "LABELS", {typeid_::kListOf, typeid_::kElementArraySeriesReal}, {}, {}};

void ExecuteLAB() { SetSeriesLabels(false, typeid_::kSeriesReal); }
constexpr InstructionDeclaration kClaDeclaration{
    kCodeClabels, "CLABELS", {typeid_::kListOf, typeid_::kElementArraySeriesComplex}, {}, {}};

void ExecuteCLA() { SetSeriesLabels(false, typeid_::kSeriesComplex); }
constexpr InstructionDeclaration kEqvDeclaration{
    kCodeEqv, "EQV", {typeid_::kListOf, typeid_::kElementArraySeriesReal, typeid_::kRestOfStatement}, {}, {}};

void ExecuteEQV() { SetSeriesLabels(true, typeid_::kSeriesReal); }
constexpr InstructionDeclaration kCeqvDeclaration{
    kCodeCeqv, "CEQV", {typeid_::kListOf, typeid_::kElementArraySeriesComplex, typeid_::kRestOfStatement}, {}, {}};

void ExecuteCEQV() { SetSeriesLabels(true, typeid_::kSeriesComplex); }
