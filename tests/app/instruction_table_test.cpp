// The instruction table, its aliases and the option vocabulary as the
// program's instructions declare them: the rows tile the streams, every
// option is reachable, every instruction has its handler, sample rows
// against the instruction list, keys that occur twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/batch/startup.h"
#include "instructions/regression/regression_instructions.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/instruction_def.h"
#include "language/statements/nearest_words.h"
#include "language/statements/option_value.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/option_words.h"

namespace {

std::string Token(int i) { return OptionTokenTable()[i].text; }

// An option as the instruction list writes it: TOK, TOK(on), TOK=t,
// TOK=t:d, TOK{X,Y}/d.
std::string OptionText(const std::int32_t* d) {
  std::string s = Token(d[kDescToken]);
  const int kind = d[kDescKind], def = d[kDescDefault];
  if (kind == 0) return def ? s + "(" + (def == 1 ? std::string("on") : std::to_string(def)) + ")" : s;
  if (kind > 0) return s + "=" + std::to_string(kind) + (def ? ":" + std::to_string(def) : "");
  s += "{";
  for (int i = 0; i < -kind; ++i) s += (i ? "," : "") + Token(d[kDescChoices + i]);
  return s + "}/" + std::to_string(def);
}

std::vector<std::string> Options(int code) {
  const InstructionDef& row = ::InstructionTable()[code - 1];
  std::vector<std::string> out;
  const std::int32_t* d = OptionDescriptorStream() + row.firstOption;
  for (int i = 0; i < row.optionCount; ++i, d += DescriptorLength(d)) out.push_back(OptionText(d));
  return out;
}

std::vector<int> Parameters(int code) {
  const InstructionDef& row = ::InstructionTable()[code - 1];
  return std::vector<int>(ParameterTypeTable() + row.firstParam,
                          ParameterTypeTable() + row.firstParam + row.paramCount);
}

class InstructionTable : public testing::Test {
 protected:
  static void SetUpTestSuite() { InstallInterpreter(); }
};

// The rows tile the streams in order of declaration: each row's
// parameter types and option descriptors begin where another row's end,
// and together they fill the streams; every descriptor reads tokens of the
// table, and every token of the table is read by some descriptor.
TEST_F(InstructionTable, RowsTileTheStreams) {
  const InstructionDef* t = ::InstructionTable();
  std::vector<std::pair<int, int>> params, options;  // (first, past the last)
  std::vector<bool> tokenUsed(OptionTokenCount(), false);
  int paramTotal = 0;
  for (int i = 0; i < InstructionCount(); ++i) {
    ASSERT_NE(t[i].key[0], 0) << "no instruction has code " << i + 1;
    EXPECT_LE(t[i].optionCount, kOptionValueCount) << i + 1;  // an OptionValue array holds them all
    if (i + 1 <= kLastControlCode) {
      EXPECT_EQ(t[i].paramCount + t[i].optionCount, 0) << i + 1;
    }
    paramTotal += t[i].paramCount;
    if (t[i].paramCount) params.emplace_back(t[i].firstParam, t[i].firstParam + t[i].paramCount);
    const std::int32_t* d = OptionDescriptorStream() + t[i].firstOption;
    for (int k = 0; k < t[i].optionCount; ++k, d += DescriptorLength(d)) {
      const int read = d[kDescKind] < 0 ? 1 - d[kDescKind] : 1;
      for (int w = 0; w < read; ++w) {
        const int token = w == 0 ? d[kDescToken] : d[kDescChoices + w - 1];
        ASSERT_GE(token, 0) << i + 1;
        ASSERT_LT(token, OptionTokenCount()) << i + 1;
        tokenUsed[token] = true;
      }
    }
    const int end = static_cast<int>(d - OptionDescriptorStream());
    if (t[i].optionCount) options.emplace_back(t[i].firstOption, end);
  }
  for (auto* stream : {&params, &options}) std::sort(stream->begin(), stream->end());
  int at = 0;
  for (const auto& [first, last] : params) EXPECT_EQ(first, std::exchange(at, last));
  EXPECT_EQ(at, paramTotal);
  at = 0;
  for (const auto& [first, last] : options) EXPECT_EQ(first, std::exchange(at, last));
  EXPECT_EQ(at, OptionDescriptorWords());
  for (int i = 0; i < OptionTokenCount(); ++i) EXPECT_TRUE(tokenUsed[i]) << Token(i) << " is read by no option";
  // Every alias belongs to a declared instruction.
  for (int i = 0; i < OptionAliasCount(); ++i) {
    const int code = OptionAliasTable()[i].code;
    ASSERT_TRUE(code >= 1 && code <= InstructionCount() && t[code - 1].key[0]) << OptionAliasTable()[i].alias;
  }
}

// A start adds the program's declarations without checking them: every
// row must come from a declaration the checks accept (a token no program
// can reach, a keyword given twice, a repeat that does not repeat ...), and
// hold what that declaration says.
TEST_F(InstructionTable, EveryDeclarationOfTheProgramPassesTheChecks) {
  const InstructionDef* t = ::InstructionTable();
  for (int code = 1; code <= InstructionCount(); ++code) {
    const InstructionDeclaration* d = InstructionDeclarationOf(code);
    ASSERT_NE(d, nullptr) << "no declaration made row " << code;
    try {
      CheckInstructionDeclaration(*d);
    } catch (const std::logic_error& e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(d->code, code);
    EXPECT_EQ(std::string(t[code - 1].key), std::string(d->word).substr(0, 3)) << code;
    EXPECT_EQ(t[code - 1].optionCount, static_cast<int>(d->options.size())) << code;
    EXPECT_EQ(t[code - 1].paramCount, static_cast<int>(d->parameterTypes.size())) << code;
  }
}

// The program registers a handler for every instruction it declares, so
// none answers that it is not available (error 1030).
TEST_F(InstructionTable, EveryInstructionOfTheProgramHasItsHandler) {
  for (int code = 1; code <= InstructionCount(); ++code)
    EXPECT_TRUE(HandlerAvailable(code)) << code << " " << std::string(::InstructionTable()[code - 1].key, 3);
}

TEST_F(InstructionTable, TokensAreDistinctAndNoOptionBeginsWithNo) {
  std::set<std::string> seen;
  for (int i = 0; i < OptionTokenCount(); ++i) {
    EXPECT_TRUE(seen.insert(Token(i)).second) << Token(i);
    EXPECT_LE(Token(i).size(), 3u);
  }
  const InstructionDef* t = ::InstructionTable();
  for (int i = 0; i < InstructionCount(); ++i) {
    const std::int32_t* d = OptionDescriptorStream() + t[i].firstOption;
    for (int k = 0; k < t[i].optionCount; ++k, d += DescriptorLength(d))
      EXPECT_NE(Token(d[kDescToken]).rfind("NO", 0), 0u) << Token(d[kDescToken]);
  }
}

// Every option of every instruction is reached by the first writing of
// its token, except STWISE's FORM, which shares FOR with FORCE and takes
// the second writing.
TEST_F(InstructionTable, EveryOptionIsReachedByItsToken) {
  const InstructionDef* t = ::InstructionTable();
  std::vector<std::string> secondWritings;
  for (int i = 0; i < InstructionCount(); ++i) {
    std::set<std::string> seen;
    const std::int32_t* d = OptionDescriptorStream() + t[i].firstOption;
    for (int k = 0; k < t[i].optionCount; ++k, d += DescriptorLength(d))
      if (!seen.insert(Token(d[kDescToken])).second)
        secondWritings.push_back(std::string(t[i].key) + " " + Token(d[kDescToken]));
  }
  EXPECT_EQ(secondWritings, std::vector<std::string>{"STW FOR"});
}

TEST_F(InstructionTable, SampleRowsMatchTheInstructionList) {
  struct Row {
    int code;
    const char* key;
    std::vector<int> params;
    std::vector<std::string> options;
  };
  const Row rows[] = {
      {1, "PRO", {}, {}},
      {5, "DO", {}, {}},
      {30, "DIS", {406}, {"STO=407", "UNI=408", "HOL", "DEL{NON,TAB,COM,SEM}/1", "WID=1"}},
      {32, "SET", {48, 43, 40, 45}, {"SCR", "FIR=45", "SMP=45", "STA=57", "PAN(on)"}},
      {46, "CAL", {420, 420, 420, 420},
       {"A", "Q", "M", "D", "W", "7", "B", "I", "DPP=1", "YPP=1", "PPY=1", "PPW=1", "PPD=1", "PAN=1",
        "REC=21", "SAV=421"}},
      {63, "INF", {5}, {"ACT{DEF,MOD,REM}/2", "PRO", "LOW=1:1", "UPP=1:1", "CUR=1:-32766"}},
      {69, "SOU", {426}, {"ECH", "STA=47"}},
      {126, "EQU", {52, 48, 50, 50},
       {"CON(2)", "AR=50", "MA=50", "IDE", "REG", "ENT=1", "LAS", "FRM=435", "COE=14", "VAR=2", "EMP"}},
      {144, "PAN", {23, 43, 48, 39, 438, 408, 2}, {}},
      {171, "END", {}, {}},
      {226, "QZ", {15, 15},
       {"CVA=462", "EVA=413", "Q=422", "Z=422", "LAM=422", "OME=422", "BLO{BEL,ABO,REA,IMA}/0", "CUT=45",
        "SIZ=47"}},
      {231, "NNT", {43, 14}, {"SMP=45", "VAL"}},
      {232, "DSG", {415, 23, 2},
       {"MOD=7", "INI=14", "ITE=1:50", "CVC=2", "EXP{NON,LIN,LOG}/1", "A=422", "F=422", "Z=413", "ETZ=437",
        "CUT=2", "STE=413", "TRA", "SOL{LU,SVD}/1", "ANA{FUL,OUT,INP}/1", "FOR{SIM,SEC,FIR}/1", "COM=437",
        "DEF=52", "CON=1", "ROO=413", "XSS=413"}},
  };
  for (const Row& r : rows) {
    const InstructionDef& row = ::InstructionTable()[r.code - 1];
    EXPECT_STREQ(row.key, r.key) << r.code;
    EXPECT_EQ(Parameters(r.code), r.params) << r.code;
    if (r.code != 144) {
      EXPECT_EQ(Options(r.code), r.options) << r.code;
    }
  }
  // PAN..: 23 options, the first and the last.
  const auto pan = Options(144);
  ASSERT_EQ(pan.size(), 23u);
  EXPECT_EQ(pan.front(), "ORG{IND,TIM}/1");
  EXPECT_EQ(pan.back(), "GLS{STA,FOR,BAC}/1");
}

TEST_F(InstructionTable, KeysThatOccurMoreThanOnceAndTheAliases) {
  const InstructionDef* t = ::InstructionTable();
  std::vector<int> ends, rets;
  for (int i = 0; i < InstructionCount(); ++i) {
    if (std::strcmp(t[i].key, "END") == 0) ends.push_back(i + 1);
    if (std::strcmp(t[i].key, "RET") == 0) rets.push_back(i + 1);
  }
  EXPECT_EQ(ends, (std::vector<int>{kCodeEndBlock, kCodeResetSession, kCodeEndSystem}));
  EXPECT_EQ(rets, (std::vector<int>{kCodeReturnCompiled, kCodeReturn}));
  EXPECT_EQ(FindInstructionKey("END"), kCodeEndBlock - 1);  // the row of the first END
  EXPECT_EQ(FindInstructionKey("XYZ"), -1);

  // ACCUMULATE's SCALE stands for STANDARDIZE; CALENDAR has nine aliases.
  const OptionAlias* a = OptionAliasTable();
  bool accumulate = false;
  int cal = 0;
  for (int i = 0; i < OptionAliasCount(); ++i) {
    accumulate |= a[i].code == 100 && std::strcmp(a[i].alias, "SCA") == 0 && std::strcmp(a[i].option, "STA") == 0;
    cal += a[i].code == 46;
  }
  EXPECT_TRUE(accumulate);
  EXPECT_EQ(cal, 9);
}

// The words messages propose: every declared instruction has the word a
// program writes, beginning with its key; every option's word, read from
// the handler's name for it, begins with its token and can be typed.
TEST_F(InstructionTable, WordsThatMessagesPropose) {
  const InstructionDef* t = ::InstructionTable();
  for (int code = 1; code <= InstructionCount(); ++code) {
    const InstructionDef& row = t[code - 1];
    if (!row.key[0]) continue;
    const char* word = InstructionWord(code);
    ASSERT_NE(word, nullptr) << row.key;
    EXPECT_EQ(std::string(word).rfind(row.key, 0), 0u) << code << " " << row.key << " " << word;
    const std::vector<std::string> words = OptionWordsAt(row.firstOption, row.optionCount);
    ASSERT_EQ(words.size(), static_cast<std::size_t>(row.optionCount)) << row.key;
    const std::int32_t* d = OptionDescriptorStream() + row.firstOption;
    for (int i = 0; i < row.optionCount; ++i, d += DescriptorLength(d)) {
      EXPECT_EQ(words[i].rfind(Token(d[kDescToken]), 0), 0u) << row.key << " " << words[i];
      EXPECT_TRUE(std::all_of(words[i].begin(), words[i].end(),
                              [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }))
          << row.key << " " << words[i];
    }
  }
  EXPECT_STREQ(InstructionWord(kLinregDeclaration.code), "LINREG");
  EXPECT_STREQ(InstructionWord(kCodeEndSystem), "END(SYSTEM)");
  const InstructionDef& linreg = t[kLinregDeclaration.code - 1];
  const std::vector<std::string> words = OptionWordsAt(linreg.firstOption, linreg.optionCount);
  for (const char* expected : {"ROBUST", "LWINDOW", "CVCRIT", "SMPL", "PRINT", "INSTRUMENTS"})
    EXPECT_NE(std::find(words.begin(), words.end(), expected), words.end()) << expected;
}

TEST(NearestWords, BestFirstEachOnceAtMostCountAndLikeEnough) {
  const std::vector<std::string> instructions{"LOG", "LINREG", "LGT", "LDV", "LIST", "LINREG", "SET"};
  struct Case {
    const char* typed;
    int count;
    bool noPrefix;
    double least;
    const char* expected;
  };
  const Case cases[] = {
      {"LNREG", 1, false, 0, "LINREG"},
      {"LNREG", 3, false, 0.9, "LINREG"},  // LINREG's likeness is 0.92
      {"LINRGE", 2, false, 0, "LINREG or LIST"},
      {"QQQ", 3, false, 0.5, ""},
      // A leading NO is the negation of an option word, when asked.
      {"NOSETX", 1, true, 0, "SET"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NearestWords(c.typed, instructions, c.count, c.noPrefix, c.least), c.expected) << c.typed;
  // Each word once, at most count of them, joined with "or" before the last.
  const std::string all = NearestWords("L", instructions, 9, false);
  EXPECT_EQ(std::count(all.begin(), all.end(), ','), 4) << all;
  EXPECT_NE(all.find(" or "), std::string::npos) << all;
  EXPECT_EQ(all.find("LINREG"), all.rfind("LINREG")) << all;
  EXPECT_EQ(NearestWords("X", {}, 3, false), "");
}

}  // namespace
