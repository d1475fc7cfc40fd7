// The option field: switches, NO-switches, choices by keyword and by
// number, values kept as expression text (compiled too in compile mode),
// aliases, the three modes, and
// the field's input errors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ehandle.h"
#include "language/statements/instruction_recognizer.h"
#include "language/statements/option_field.h"
#include "language/statements/option_vocabulary.h"
#include "tests/language/statements/statement_fixture.h"

namespace {

// An entry as a test expects it: a constant, or expression text of a
// required type.
struct Entry {
  long value;  // constant (type 0)
  int type;    // 0, or -t for text of type t
  int given;
  const char* text = nullptr;
};

class OptionField : public StatementTest {
 protected:
  // Reads the instruction word and its option field.
  InstructionDef Parse(const std::string& text, int mode = kOptionsInteractive) {
    Read(text);
    Interpreter().optionValues = values_;
    const InstructionDef row = ReadInstructionName();
    ParseOptionField(row.optionCount, OptionDescriptorStream() + row.firstOption, mode);
    return row;
  }
  // The index of an option of an instruction, by its token.
  static int IndexOf(int code, const char* token) {
    const InstructionDef& row = InstructionTable()[code - 1];
    const std::int32_t* d = OptionDescriptorStream() + row.firstOption;
    for (int i = 0; i < row.optionCount; ++i, d += DescriptorLength(d))
      if (std::strcmp(OptionTokenTable()[d[kDescToken]].text, token) == 0) return i;
    return -1;
  }
  void ExpectEntry(int i, const Entry& want, const std::string& what) {
    const OptionValue& got = values_[i];
    EXPECT_EQ(got.type, want.type) << what << " entry " << i;
    EXPECT_EQ(got.given, want.given) << what << " entry " << i;
    if (want.type == 0) {
      EXPECT_EQ(got.value, want.value) << what << " entry " << i;
    } else {
      const auto* text = reinterpret_cast<const ExpressionText*>(got.value);
      ASSERT_NE(text, nullptr);
      EXPECT_STREQ(text->Text(), want.text) << what << " entry " << i;
      EXPECT_EQ(text->length, static_cast<int>(std::strlen(want.text)));
      EXPECT_EQ(text->mode, 3);
    }
  }

  OptionValue values_[kOptionValueCount] = {};
};

TEST_F(OptionField, DisplayFieldsGiveTheirEntries) {
  // DIS..: STO=407, UNI=408, HOL, DEL{NON,TAB,COM,SEM}/1, WID=1.
  struct Case {
    const char* text;
    std::vector<Entry> entries;
    const char* rest;  // the parameter field, left for its parser
  };
  const Entry none{0, 0, 0}, delDefault{1, 0, 0};
  const Case cases[] = {
      {"DIS x\n", {none, none, none, delDefault, none}, " x"},
      {"DISPLAY(HOLD) x\n", {none, none, {1, 0, 1}, delDefault, none}, " x"},
      {"dis(nohold) x\n", {none, none, {0, 0, 1}, delDefault, none}, " x"},
      {"DIS(DEL=TAB) x\n", {none, none, none, {2, 0, 1}, none}, " x"},
      {"DIS(DELIM=semicolon, HOL) x\n", {none, none, {1, 0, 1}, {4, 0, 1}, none}, " x"},
      {"DIS(DEL=3) x\n", {none, none, none, {0, -1, 1, "3"}, none}, " x"},
      // Read as a keyword first, so upper-cased; names ignore case.
      {"DIS(DEL = k+1 ) x\n", {none, none, none, {0, -1, 1, "K+1"}, none}, " x"},
      {"DIS(WIDTH=2*(a,b), UNIT=MyFile) x\n",
       {none, {0, -4, 1, "MyFile"}, none, delDefault, {0, -1, 1, "2*(a,b)"}}, " x"},
      {"DIS(STO=s(1,2),HOLD=k>1)\n", {{0, -5, 1, "s(1,2)"}, none, {0, -1, 1, "k>1"}, delDefault, none}, ""},
      {"DIS(STO=||1,2|3,4||,HOL)\n", {{0, -5, 1, "||1,2|3,4||"}, none, {1, 0, 1}, delDefault, none}, ""},
      {"DIS(NOHOLD=1) x\n", {none, none, {0, -1, 1, "1"}, delDefault, none}, " x"},
      {"DIS(WID=\"a,b)\") x\n", {none, none, none, delDefault, {0, -1, 1, "\"a,b)\""}}, " x"},
  };
  for (const Case& c : cases) {
    Parse(c.text);
    for (int i = 0; i < 5; ++i) ExpectEntry(i, c.entries[i], c.text);
    EXPECT_EQ(RestOfLine(), c.rest) << c.text;
  }
}

TEST_F(OptionField, SwitchesChoicesAndAliasesOfOtherInstructions) {
  // LIN..: PRI is on by default; ROB a switch; LWI a choice, default 0.
  Parse("LINREG(NOPRINT, ROBUST, LWINDOW=bartlett, ITERS=20) y\n");
  ExpectEntry(IndexOf(138, "PRI"), {0, 0, 1}, "PRI");
  ExpectEntry(IndexOf(138, "ROB"), {1, 0, 1}, "ROB");
  ExpectEntry(IndexOf(138, "LWI"), {2, 0, 1}, "LWI");
  ExpectEntry(IndexOf(138, "ITE"), {0, -1, 1, "20"}, "ITE");
  ExpectEntry(IndexOf(138, "VCV"), {0, 0, 0}, "VCV");
  ExpectEntry(IndexOf(138, "SCA"), {1, 0, 0}, "SCA");

  // An alias stands for an option only of its own instruction.
  Parse("CAL(WEEKLY) 1990\n");
  ExpectEntry(IndexOf(46, "W"), {1, 0, 1}, "CAL W");
  Parse("SMPL(SERIES=x) 1 10\n");
  // A formula of REAL (type id 45): the entry carries the base type REAL.
  ExpectEntry(IndexOf(49, "SER"), {0, -2, 1, "x"}, "SMP SER");
  EXPECT_EQ(ErrorOf([&] { Parse("SMPL(WEEKLY) 1 10\n"); }), 203);
  // A one-letter token matches only a one-letter word.
  EXPECT_EQ(ErrorOf([&] { Parse("CAL(AN) 1990\n"); }), 203);
  // The choice number of the option being read, for %CHOICE.
  Parse("DIS(DEL=k) x\n");
  EXPECT_EQ(Interpreter().currentOptionIndex, 3);
  EXPECT_EQ(FindChoiceOfCurrentOption("comma \t"), 3);
  EXPECT_EQ(FindChoiceOfCurrentOption("sem"), 4);
  EXPECT_EQ(FindChoiceOfCurrentOption("pipe"), -1);
  Interpreter().currentOptionIndex = 4;
  EXPECT_EQ(FindChoiceOfCurrentOption("comma"), -1);
}

TEST_F(OptionField, CompileModeAppendsIndexValuePairsAndCompiledExpressions) {
  ETempHandle code(4);
  Interpreter().compiledCode = &code;
  Parse("DIS(HOL, DEL=COMMA, WID=80) x\n", kOptionsCompile);
  // Three options: HOL 1, DEL 3; WID an INTEGER expression: its record
  // (type 1, mode 3, text length 2, block length), the text, the block.
  const std::vector<std::int32_t> want = {3, 2, 1, 3, 3, 4, -1, 1, 3, 2};
  ASSERT_GT(code.Count(), static_cast<long>(want.size()) + 2);
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(*code.WordAddress(static_cast<long>(i)), want[i]) << i;
  const std::int32_t blockWords = *code.WordAddress(10);
  EXPECT_STREQ(reinterpret_cast<const char*>(code.WordAddress(11)), "80");
  EXPECT_EQ(*code.WordAddress(12), blockWords);  // the block starts with its length
  EXPECT_EQ(code.Count(), 12 + blockWords);

  // No option field: the count word alone.
  ETempHandle none(4);
  Interpreter().compiledCode = &none;
  Parse("DIS x\n", kOptionsCompile);
  ASSERT_EQ(none.Count(), 1);
  EXPECT_EQ(*none.WordAddress(0), 0);
}

TEST_F(OptionField, SetDefaultsModeChangesTheStoredDefaults) {
  const InstructionDef& dis = InstructionTable()[29];
  std::int32_t* stream = OptionDescriptorStream() + dis.firstOption;
  const std::vector<std::int32_t> saved(stream, stream + 19);
  Parse("DIS(DEL=SEMICOLON, HOLD)\n", kOptionsSetDefaults);
  Parse("DIS x\n");
  ExpectEntry(2, {1, 0, 0}, "HOL default");
  ExpectEntry(3, {4, 0, 0}, "DEL default");
  Parse("DIS(NOHOLD)\n", kOptionsSetDefaults);
  Parse("DIS x\n");
  ExpectEntry(2, {0, 0, 0}, "HOL default");
  std::copy(saved.begin(), saved.end(), stream);
  NoteOptionDescriptorsChanged();
}

TEST_F(OptionField, InputErrorsWithTheirArgumentsAndMarker) {
  struct Case {
    const char* text;
    int number;
    const char* message;
  };
  const Case cases[] = {
      {"DISPLAY,1\n", 201, "## 201 An option field must begin with ( right after the instruction word\n"},
      {"DIS(HOL WID=1) x\n", 202, "## 202 Options must be separated by commas\n"},
      {"DIS(HOL\n", 202,
       "## 202 Options must be separated by commas; no ) closes the option field: end it with ) before the "
       "parameters\n"},
      {"DIS(HOL x\n", 202,
       "## 202 Options must be separated by commas; no ) closes the option field: end it with ) before the "
       "parameters\n"},
      {"DIS(XYZ) x\n", 203, "## 203 Unknown option XYZ; DISPLAY's nearest options are STORE, UNIT or HOLD\n"},
      {"DIS(NOHLDX) x\n", 203, "## 203 Unknown option NOHLDX; DISPLAY's nearest options are HOLD, WIDTH or UNIT\n"},
      {"DIS() x\n", 203, "## 203 Unknown option\n"},
      {"DIS(HOL,HOLD) x\n", 204, "## 204 Option HOL is given twice\n"},
      {"CAL(W,WEEKLY) 1990\n", 204, "## 204 Option WEE is given twice\n"},
      {"DIS(NOWIDTH=3) x\n", 205, "## 205 Option WID takes a value, so NOWID is not allowed\n"},
      {"DIS(NODEL=TAB) x\n", 205, "## 205 Option DEL takes a value, so NODEL is not allowed\n"},
      {"DIS(WIDTH 3) x\n", 208, "## 208 Option WID needs = and a value\n"},
      {"DIS(DEL) x\n", 208, "## 208 Option DEL needs = and a value\n"},
      {"DIS(WID=) x\n", 207, "## 207 Value '' of option WID is not an expression\n"},
      {"DIS(DEL=,HOL) x\n", 207, "## 207 Value '' of option DEL is not an expression\n"},
      {"DIS(HOL)x\n", 104, "## 104 Text follows the option field: a blank must come after its closing )\n"},
  };
  for (const Case& c : cases) {
    sink.lines.clear();
    EXPECT_EQ(ErrorOf([&] { Parse(c.text); }), c.number) << c.text;
    FlushOutputLine();
    EXPECT_EQ(sink.All(), std::string("<<<<\n") + c.message) << c.text;
  }
}

}  // namespace
