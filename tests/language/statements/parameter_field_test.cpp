// The parameter field: plain parameters, omitted ones, ranges, the equals
// sign, calendar values, pairs, lists with and without modifiers, the
// rest of the statement left to the handler. (Compile mode, which needs the
// expression compiler's whole language state, is tested with compiled
// code.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/memory/ehandle.h"
#include "language/statements/instruction_recognizer.h"
#include "language/statements/option_field.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/parameter_field.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "tests/language/statements/statement_fixture.h"

namespace {

class ParameterField : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    Interpreter().parameterList = NewParameterList(0, 200);
    Interpreter().optionValues = values_;
  }
  // Reads a whole statement; returns the handler's rest flag.
  int Parse(const std::string& text, int mode = interpmode::kInteractive) {
    Symbols().mode = mode;
    Read(text);
    const InstructionDef row = ReadInstructionName();
    ParseOptionField(row.optionCount, OptionDescriptorStream() + row.firstOption,
                     mode == interpmode::kCompiling ? kOptionsCompile : kOptionsInteractive);
    int rest = 0;
    ParseParameterField(row.paramCount, ParameterTypeTable() + row.firstParam, rest);
    return rest;
  }
  static std::string Describe(std::int32_t type, const ParameterValue& v) {
    if (type == 0) return "*";
    const auto* text = static_cast<const ExpressionText*>(v.pointer);
    return std::string(text->Text()) + "/" + std::to_string(type);
  }
  // Each record filled: "text/type", "*" when omitted, then "<modifier"
  // when it has one.
  static std::vector<std::string> Records() {
    std::vector<std::string> out;
    for (int k = 1; k <= Interpreter().parameterCount; ++k) {
      const ParameterRecord& r = Parameter(k);
      std::string s = Describe(r.type, r.value);
      if (r.modifierType) s += "<" + Describe(r.modifierType, r.modifier);
      out.push_back(s);
    }
    return out;
  }

  OptionValue values_[kOptionValueCount] = {};
};

using Strings = std::vector<std::string>;

TEST_F(ParameterField, FormsFillTheirRecords) {
  struct Case {
    const char* text;
    Strings records;
    const char* rest;  // left unread for the caller to skip
  };
  const Case cases[] = {
      // SMP..: an entry range.
      {"SMPL 1 10 extra\n", {"1/-1", "10/-1"}, " extra"},
      {"SMPL / \n", {"*", "*"}, "  "},
      {"SMPL\n", {}, ""},
      {"SMPL 1959:1 1990:4\n", {"1959:1/-1", "1990:4/-1"}, ""},
      // SET..: series, range, equals sign, formula to the end of the line.
      {"SET y 1 10 = log(x) + 1\n", {"y/-23", "1/-1", "10/-1", "log(x) + 1/-2"}, ""},
      {"SET y = x{1}*2\n", {"y/-23", "*", "*", "x{1}*2/-2"}, ""},
      {"SET(FIRST=0) y * 5 = x\n", {"y/-23", "*", "5/-1", "x/-2"}, ""},
      // CAL..: calendar values, a colon between year and period.
      {"CAL 1959:1 12\n", {"1959/-1", "1/-1", "12/-1"}, ""},
      {"CAL(Q) 1959:2\n", {"1959/-1", "2/-1"}, ""},
      // PRI..: range, then a repeated list of series.
      {"PRINT 1 10 a b(2) c\n", {"1/-1", "10/-1", "a/-23", "b(2)/-23", "c/-23"}, ""},
      {"print / a * \"q r\"\n", {"*", "*", "a/-23", "*", "\"q r\"/-23"}, ""},
      // Braces of a lag list stand alone and end the item before them.
      {"PRINT / x{1 2} y\n", {"*", "*", "x/-23", "{/-23", "1/-23", "2/-23", "}/-23", "y/-23"}, ""},
      // SHO..: label text, where an asterisk is text too.
      {"SHOW * file.txt\n", {"*/-4", "file.txt/-5"}, ""},
      // PAN..: pairs after four single parameters.
      {"PANEL y 1 10 z 4 a 1.5 b 2\n", {"y/-23", "1/-1", "10/-1", "z/-23", "4/-1", "a/-4", "1.5/-2", "b/-4", "2/-2"}, ""},
      // DAT..: range, then items with optional modifiers.
      {"DATA 1 10 x<<abc y z>>'d e'\n", {"1/-1", "10/-1", "x/-48<abc/-5", "y/-48", "z/-48<'d e'/-5"}, ""},
      {"DATA 1 10 x<<* y\n", {"1/-1", "10/-1", "x/-48<*/-5", "y/-48"}, ""},
      // EQU..: plain parameters; fewer than the list.
      {"EQUATION eq y\n", {"eq/-6", "y/-23"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.text), 0) << c.text;
    EXPECT_EQ(Records(), c.records) << c.text;
    EXPECT_EQ(RestOfLine(), c.rest) << c.text;
  }
}

TEST_F(ParameterField, TheHandlerReadsTheRestAfterItsOwnForm) {
  EXPECT_EQ(Parse("DISPLAY(HOLD) a b\n"), 1);
  EXPECT_EQ(Records(), Strings{});
  EXPECT_EQ(RestOfLine(), " a b");
  // GSE..: the range and the equals sign come first.
  EXPECT_EQ(Parse("GSET g 1 5 = rest of it\n"), 1);
  EXPECT_EQ(Records(), (Strings{"g/-35", "1/-1", "5/-1"}));
  EXPECT_EQ(RestOfLine(), " rest of it");
}

TEST_F(ParameterField, ResetClearsTheFirstRecordsAndListsGrow) {
  Parse("PRINT 1 10 a b c\n");
  EXPECT_EQ(Interpreter().parameterCount, 5);
  ResetParameters();
  EXPECT_EQ(Interpreter().parameterCount, 0);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(Parameter(k).type, 0);
  // A short list grows to hold every item.
  Interpreter().parameterList = NewParameterList(0, 2);
  std::string text = "PRINT /";
  for (int i = 0; i < 30; ++i) text += " s" + std::to_string(i);
  Parse(text + "\n");
  ASSERT_EQ(Interpreter().parameterCount, 32);
  EXPECT_EQ(Records()[31], "s29/-23");
}

TEST_F(ParameterField, ErrorsOfTheField) {
  struct Case {
    const char* text;
    int number;
  };
  const Case cases[] = {
      {"SMPL 5\n", 402},
      {"PANEL y 1 10 z 4 a 1.5 b\n", 402},
      {"SET y 1 10 x\n", 105},
  };
  for (const Case& c : cases) {
    sink.lines.clear();
    EXPECT_EQ(ErrorOf([&] { Parse(c.text); }), c.number) << c.text;
    FlushOutputLine();
    EXPECT_EQ(sink.lines.empty() ? "" : sink.lines.front(), "<<<<\n") << c.text;
  }
}

TEST_F(ParameterField, OptionListTypeIsAReferenceOfForm5) {
  const int t = OptionListType(23);
  EXPECT_EQ(OptionListType(23), t);
  const TypeKey& key = CurrentTypeTable().Key(t);
  EXPECT_EQ(key.kind, 16);
  EXPECT_EQ(key.sub, 5);
  EXPECT_EQ(key.sub2, 23);
  EXPECT_EQ(OptionListType(33), 56);  // predefined: reference form 5 of ANY
}

}  // namespace
