// An instruction added by a test needs one declaration and one handler:
// programs then use it with its options, aliases and parameters, in
// compiled blocks too, and the handler reads its options by the names the
// declaration gives. Declarations the table cannot hold are refused.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "language/interpreter/dispatch.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/instruction_def.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_vocabulary.h"
#include "tests/language/interpreter/interpreter_fixture.h"

namespace {

#define PROBE_OPTIONS(X)                 \
  X(kOptLoud, "LOU", kSwitchOption, 0) \
  X(kOptShape, "SHA", kChoiceOption, 2, "ROU SQU FLA") \
  X(kOptQuiet, "QUI", kSwitchOption, 1)
ZOLT_OPTION_ENUM(ProbeOption, PROBE_OPTIONS);

constexpr InstructionDeclaration kProbeDeclaration{
    kFreeCode250, "ZZPROBE", {}, ZOLT_OPTION_ROWS(PROBE_OPTIONS), {{"VOL", "LOU"}}};

struct Seen {
  long loud, shape, quiet;
  bool operator==(const Seen&) const = default;
};
std::vector<Seen> seen;

void ExecuteZZPROBE() {
  const OptionValue* v = Interpreter().optionValues;
  seen.push_back({static_cast<long>(v[kOptLoud].value), static_cast<long>(v[kOptShape].value),
                  static_cast<long>(v[kOptQuiet].value)});
}

class DeclaredInstructionTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    RegisterInstruction(kProbeDeclaration, ExecuteZZPROBE);
    seen.clear();
  }
};

TEST_F(DeclaredInstructionTest, ProgramsUseItsOptionsAliasesAndDefaults) {
  const std::string out = RunProgram(
      "ZZPROBE\n"
      "zzprobe(LOUD, SHAPE=FLAT, NOQUIET)\n"
      "ZZP(VOLUME)\n"
      "DO I=1,2\n"
      "  ZZPROBE(SHAPE=ROUND)\n"
      "END DO\n"
      "ZZPROBE(COLOUR)\n");
  const std::vector<Seen> want = {{0, 2, 1}, {1, 3, 0}, {1, 2, 1}, {0, 1, 1}, {0, 1, 1}};
  EXPECT_EQ(seen, want);
  EXPECT_NE(out.find("## 203 Unknown option COL"), std::string::npos) << out;
}

// An option the instruction keeps but does not apply is read as any other:
// the statement runs, and once the statement has been read the option says,
// once in the run, that it has no effect, naming the instruction and the
// option by their words.
TEST_F(DeclaredInstructionTest, AnUnappliedOptionRunsAndSaysOnceItHasNoEffect) {
  static const InstructionDeclaration kDry{
      kFreeCode254, "ZZDRY", {}, {{"DRY", kSwitchOption, 0, "", "kOptDryRun"}, {"WET", kSwitchOption, 0, ""}},
      {}, {}, {"DRY"}};
  static int runs = 0;
  RegisterInstruction(kDry, [] { ++runs; });
  const std::string out = RunProgram("ZZD(WET)\nZZD(NODRY)\nZZD(DRY)\nDO I=1,2\n  ZZD(WET,DRY)\nEND DO\n");
  EXPECT_EQ(runs, 5) << out;
  const std::string warning = "## 3230 ZZDRY: the option DRYRUN has no effect\n";
  const std::size_t first = out.find(warning);
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find(warning, first + 1), std::string::npos) << out;
  // Right after the line of the first statement that wrote it.
  EXPECT_EQ(out.substr(0, first).rfind("ZZD(NODRY)\n"), first - 11) << out;
}

TEST_F(DeclaredInstructionTest, ItsRowFollowsTheRowsDeclaredBefore) {
  const InstructionDef& row = InstructionTable()[kProbeDeclaration.code - 1];
  // The word as programs write it; its first three letters key the row.
  EXPECT_STREQ(row.key, "ZZP");
  EXPECT_STREQ(InstructionWord(kProbeDeclaration.code), "ZZPROBE");
  EXPECT_EQ(InstructionWord(kProbeDeclaration.code - 1), nullptr) << "no instruction has code 249";
  EXPECT_EQ(row.optionCount, 3);
  EXPECT_EQ(row.paramCount, 0);
  EXPECT_GE(InstructionCount(), kFreeCode250);
  // Registering again keeps the first row; another instruction under the
  // code is refused.
  const InstructionDef before = row;
  DeclareInstruction(kProbeDeclaration);
  EXPECT_THROW(DeclareInstruction(InstructionDeclaration{kFreeCode250, "ZZQ", {1}, {}, {}}), std::logic_error);
  EXPECT_THROW(
      DeclareInstruction(InstructionDeclaration{kFreeCode250, "ZZPLAIN", {}, ZOLT_OPTION_ROWS(PROBE_OPTIONS), {}}),
      std::logic_error);
  EXPECT_STREQ(InstructionTable()[249].key, "ZZP");
  EXPECT_EQ(InstructionTable()[249].firstOption, before.firstOption);
}

TEST(DeclareInstruction, RefusesWhatTheTableCannotHold) {
  const InstructionDeclaration bad[] = {
      {0, "ZZA", {}, {}, {}},
      {kMaxInstructionCode + 1, "ZZA", {}, {}, {}},
      {251, "Z-LONG", {}, {}, {}},
      {251, "zzlong", {}, {}, {}},
      {251, "", {}, {}, {}},
      {251, "ZZA", {}, {{"TOOLONG", kSwitchOption, 0, ""}}, {}},
      {251, "ZZA", {}, {{"CHO", kChoiceOption, 1, ""}}, {}},
      {251, "ZZA", {}, {{"SWI", kSwitchOption, 0, "A B"}}, {}},
      {251, "ZZA", {}, {}, {{"ALIAS", "X"}}},
  };
  const int rows = InstructionCount(), tokens = OptionTokenCount(), words = OptionDescriptorWords(),
            aliases = OptionAliasCount();
  for (const InstructionDeclaration& d : bad) EXPECT_THROW(DeclareInstruction(d), std::logic_error) << d.code;
  // Nothing of a refused declaration stays.
  EXPECT_EQ(InstructionCount(), rows);
  EXPECT_EQ(OptionTokenCount(), tokens);
  EXPECT_EQ(OptionDescriptorWords(), words);
  EXPECT_EQ(OptionAliasCount(), aliases);
}

// An option that no program can reach is a fault of the declaration: the
// parser reads upper-cased letters and digits, takes NO for a negation and
// gives a word to the first option of its token.
TEST(DeclareInstruction, RefusesAnOptionNoProgramCanReach) {
  const OptionDeclaration moments{"MOM", kSwitchOption, 1, ""};
  struct Case {
    InstructionDeclaration declaration;
    const char* why;
  };
  const Case cases[] = {
      {{252, "ZZB", {}, {moments, {"FRA", kSwitchOption, 0, ""}, moments}, {}}, "option MOM declared twice"},
      {{252, "ZZB", {}, {{"NOR", kSwitchOption, 0, ""}}, {}}, "begins with NO"},
      {{252, "ZZB", {}, {{"Mom", kSwitchOption, 0, ""}}, {}}, "upper-case letters and digits"},
      {{252, "ZZB", {}, {{"M-1", typeid_::kInteger, 0, ""}}, {}}, "upper-case letters and digits"},
      {{252, "ZZB", {}, {{"MET", kChoiceOption, 1, "BFG SIM BFG"}}, {}}, "keyword BFG given twice"},
      {{252, "ZZB", {}, {{"MET", kChoiceOption, 1, "BFG s2"}}, {}}, "keyword s2 is not readable"},
      {{252, "ZZB", {}, {moments}, {}, {"MOM"}}, "repeated token MOM keys one option only"},
      {{252, "ZZB", {}, {moments}, {}, {}, {"FRA"}}, "unapplied token FRA keys no option"},
  };
  const int rows = InstructionCount(), words = OptionDescriptorWords();
  for (const Case& c : cases) {
    try {
      DeclareInstruction(c.declaration);
      ADD_FAILURE() << "accepted: " << c.why;
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(InstructionCount(), rows);
  EXPECT_EQ(OptionDescriptorWords(), words);
  // A token listed as repeated keys its two options; choices may begin with
  // NO, since the parser reads them without the negation.
  // (The table keeps the declaration: a constant, as the program's are.)
  static const InstructionDeclaration kRepeated{
      253, "ZZC", {}, {{"FOR", typeid_::kInteger, 0, ""}, {"FOR", kChoiceOption, 0, "F NON"}}, {}, {"FOR"}};
  DeclareInstruction(kRepeated);
  EXPECT_EQ(InstructionTable()[252].optionCount, 2);
  EXPECT_EQ(InstructionDeclarationOf(253), &kRepeated);
}

}  // namespace
