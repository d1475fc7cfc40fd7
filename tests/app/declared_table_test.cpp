// The instruction table as the instructions declare it equals, row by row,
// the table written by hand before: keys, parameter types, every option's
// token, kind, default and choices, and the option aliases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "language/statements/instruction_def.h"
#include "language/statements/option_vocabulary.h"
#include "tests/app/legacy_table/legacy_table.h"

namespace {

struct Vocabulary {
  const InstructionDef* rows;
  const OptionToken* tokens;
  const std::int32_t* types;
  const std::int32_t* descriptors;
  const OptionAlias* aliases;
  int aliasCount;
};

// One row as text: "KEY | types | options | aliases", options written as
// TOK, TOK(default), TOK=type:default or TOK{A,B}/default.
std::string RowText(const Vocabulary& v, int code) {
  const InstructionDef& row = v.rows[code - 1];
  std::string s = std::string(row.key) + " |";
  for (int i = 0; i < row.paramCount; ++i) s += " " + std::to_string(v.types[row.firstParam + i]);
  s += " |";
  const std::int32_t* d = v.descriptors + row.firstOption;
  for (int i = 0; i < row.optionCount; ++i, d += DescriptorLength(d)) {
    s += std::string(" ") + v.tokens[d[kDescToken]].text;
    const int kind = d[kDescKind];
    if (kind < 0) {
      s += "{";
      for (int k = 0; k < -kind; ++k) s += std::string(k ? "," : "") + v.tokens[d[kDescChoices + k]].text;
      s += "}";
    } else if (kind > 0) {
      s += "=" + std::to_string(kind);
    }
    s += "/" + std::to_string(d[kDescDefault]);
  }
  s += " |";
  for (int i = 0; i < v.aliasCount; ++i)
    if (v.aliases[i].code == code) s += std::string(" ") + v.aliases[i].alias + ">" + v.aliases[i].option;
  return s;
}

TEST(DeclaredInstructionTable, EqualsTheTableWrittenByHandRowByRow) {
  InstallInterpreter();
  ASSERT_EQ(InstructionCount(), legacy::kInstructionCount);
  const Vocabulary declared{InstructionTable(), OptionTokenTable(), ParameterTypeTable(), OptionDescriptorStream(),
                            OptionAliasTable(), OptionAliasCount()};
  const Vocabulary written{legacy::InstructionTable(), legacy::OptionTokenTable(), legacy::ParameterTypeTable(),
                           legacy::OptionDescriptorStream(), legacy::OptionAliasTable(), legacy::kOptionAliasCount};
  for (int code = 1; code <= legacy::kInstructionCount; ++code)
    EXPECT_EQ(RowText(declared, code), RowText(written, code)) << "code " << code;
  EXPECT_EQ(OptionDescriptorWords(), legacy::kOptionDescriptorWords);
  EXPECT_EQ(OptionAliasCount(), legacy::kOptionAliasCount);
  EXPECT_EQ(OptionTokenCount(), legacy::kOptionTokenCount);
}

}  // namespace
