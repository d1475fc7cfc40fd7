// The settings of the ENV instruction, parsed from the current source.
#include <gtest/gtest.h>

#include <string>

#include "core/io/unit.h"
#include "core/io/unit_settings.h"
#include "core/io/unit_table.h"
#include "core/messages/message_mode.h"
#include "core/text/char_source.h"
#include "core/text/output_width.h"
#include "language/interpreter/environment_settings.h"
#include "language/interpreter/run_state.h"
#include "language/statements/interpreter_state.h"
#include "tests/core/messages/message_fixture.h"

namespace {

// Parses ENV setting texts and checks the global state they change: output width, input echo,
// message mode, graph saving, units and the default folder. Since that state outlives each call,
// SetUp puts known values in place, and TearDown resets most of them and deletes the units that
// settings created. The fixture also installs its own empty text as the current source and gives
// the earlier one back at the end. Within a test, successive Parse calls build on each other
// unless the test resets a setting itself.
class EnvironmentTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    saved = Interpreter().currentSource;
    Interpreter().currentSource = &source;
    GraphSaveSettings() = GraphSaving{};
    SetOutputWidth(kWidestOutput);
    RunState().inputEcho = true;
    CurrentUnitSettings() = UnitSettings{};
  }
  void TearDown() override {
    Interpreter().currentSource = saved;
    SetOutputWidth(kWidestOutput);
    RunState().inputEcho = true;
    RunState().interactiveFlag = 0;
    CurrentUnitSettings() = UnitSettings{};
    // The walk starts again from the first unit after each deletion, because a deleted unit cannot
    // be used to reach the next.
    for (UNIT* unit = UnitTable::First(); unit; unit = UnitTable::First()) DeleteUnit(unit);
    MessageTest::TearDown();
  }
  // The settings as the rest of a statement, then the statement's end.
  void Parse(const std::string& text) { ParseEnvironmentSettings(text); }

  StringSource source{""};
  TextSource* saved = nullptr;
};

TEST_F(EnvironmentTest, TheOutputWidthStaysWithin80And135) {
  const struct {
    // Values outside the limits are moved to the nearer one instead of being refused, and a
    // missing value ends up at 80.
    const char* text;
    int width;
  } cases[] = {{"COL=60", 80}, {"COL=200", 135}, {"COL=100", 100}, {"COLUMNS=80", 80}, {"col=135", 135},
               {"COL=", 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case starts from the same width, so a result cannot be left over from the case before.
    SetOutputWidth(kWidestOutput);
    Parse(c.text);
    EXPECT_EQ(OutputWidth(), c.width);
  }
}

TEST_F(EnvironmentTest, SwitchesAreNegatedByNoAndSeparatedByBlanksCommasOrSlashes) {
  Parse("NOECHO");
  EXPECT_FALSE(RunState().inputEcho);
  Parse("ECHO");
  EXPECT_TRUE(RunState().inputEcho);
  // NOECH shows that the shortened word is accepted after NO as well. One text mixes a comma, a
  // slash and a double blank as separators.
  Parse("NOECH,COL=90/NOSHOW  PRINT");
  EXPECT_FALSE(RunState().inputEcho);
  EXPECT_EQ(OutputWidth(), 90);
  EXPECT_EQ(GraphSaveSettings().show, 0);
  EXPECT_EQ(GraphSaveSettings().print, 1);
  // GSHOW and GPRINT set the same fields as SHOW and PRINT.
  Parse("GSHOW,NOGPRINT");
  EXPECT_EQ(GraphSaveSettings().show, 1);
  EXPECT_EQ(GraphSaveSettings().print, 0);
  // The sense is easy to misread: TRACE selects the silent message mode and NOTRACE the normal
  // one.
  Parse("TRACE");
  EXPECT_EQ(MessageMode(), kMessageSilent);
  Parse("NOTRACE");
  EXPECT_EQ(MessageMode(), kMessageNormal);
}

TEST_F(EnvironmentTest, WordsThatAreNoSettingsArePassedOver) {
  // Unknown words are skipped together with their values, and NOTHING is not taken as a negated
  // switch. Reading goes on past them, so COL=95 still applies.
  Parse("WIDTH=3 NOTHING XY COL=95 ## 7");
  EXPECT_EQ(OutputWidth(), 95);
  EXPECT_TRUE(RunState().inputEcho);
}

TEST_F(EnvironmentTest, GraphFormatsByTheirFirstThreeLetters) {
  const struct {
    const char* text;
    int code;
  } cases[] = {{"GFO=NONE", 0}, {"GFO=ZGF", 201}, {"GFO=LANDSCAPE", 202}, {"GFORMAT=portrait", 203},
               {"GFO=HPGL", 205}, {"GFO=WMF", 206}, {"GFO=PICT", 207}, {"GFO=PDF", 209}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Parse(c.text);
    EXPECT_EQ(GraphSaveSettings().fileFormat, c.code);
  }
  EXPECT_EQ(RaisedNumber([&] { Parse("GFO=BMP"); }), 404);
  // A single P is too short to select PDF, PICT or PORTRAIT, so it is refused like an unknown
  // format.
  EXPECT_EQ(RaisedNumber([&] { Parse("GFO=P"); }), 404);
}

TEST_F(EnvironmentTest, ASavePatternChoosesTheNativeFormatOnlyWhenNoneIsChosen) {
  Parse("GSAVE=graphs/fig*.zgf");
  EXPECT_EQ(GraphSaveSettings().savePattern, "graphs/fig*.zgf");
  EXPECT_EQ(GraphSaveSettings().fileFormat, 201);
  // The format given here stands; the pattern that follows does not put 201 back. Quotes let the
  // pattern contain a blank.
  Parse("GFO=PDF GSA=\"my plots/*.pdf\"");
  EXPECT_EQ(GraphSaveSettings().savePattern, "my plots/*.pdf");
  EXPECT_EQ(GraphSaveSettings().fileFormat, 209);
}

TEST_F(EnvironmentTest, WithNoFormatChosenASavePatternsExtensionChoosesIt) {
  struct Case {
    const char* settings;
    int format;
  };
  // FORMAT is no setting of ENV: it is passed over, and the pattern's
  // extension says PNG (a ZGF was once written into k1.png).
  const Case cases[] = {{"GSAVE=\"k*.png\" FORMAT=PNG", 211}, {"GSA=k*.PDF", 209}, {"GSA=k*.eps", 203},
                        {"GSA=k*.wmf", 206},                   {"GSA=k*.txt", 201}, {"GSA=k*", 201},
                        {"GFO=WMF GSA=k*.png", 206}};
  for (const Case& c : cases) {
    // Without this reset, the format chosen by one case would keep the next pattern's extension
    // from choosing.
    GraphSaveSettings() = GraphSaving{};
    Parse(c.settings);
    EXPECT_EQ(GraphSaveSettings().fileFormat, c.format) << c.settings;
  }
}

TEST_F(EnvironmentTest, SettingsWithValuesNeedAnEqualsSign) {
  // DEF needs the sign too, although it takes no value: the empty form DEF= is accepted.
  for (const char* text : {"COL 90", "DATA file.dat", "GFO PDF", "DEF"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(RaisedNumber([&] { Parse(text); }), 105);
  }
}

TEST_F(EnvironmentTest, UnitsAndTheFolderTakeFileNamesAsWritten) {
  // File names keep their case, and a slash within one does not separate settings as it does
  // between switches.
  Parse("DATA=Prices.DAT, COPY='out dir/Copy.txt' PLOT=graph.plt PATH=/tmp/Work");
  const struct {
    const char* unit;
    const char* file;
  } cases[] = {{"DATA", "Prices.DAT"}, {"COPY", "out dir/Copy.txt"}, {"PLOT", "graph.plt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    UNIT* unit = UnitTable::FindUnit(c.unit, UnitTable::kIfPresent);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->FileName(), c.file);
  }
  EXPECT_EQ(UnitTable::FindUnit("COPY", UnitTable::kIfPresent)->Mode() & unitmode::kOpenBits,
            unitmode::kWrite | unitmode::kCreate);
  EXPECT_EQ(CurrentUnitSettings().defaultFolder, "/tmp/Work");
  // A folder is kept to 256 characters.
  Parse("PATH=" + std::string(300, 'a'));
  EXPECT_EQ(CurrentUnitSettings().defaultFolder, std::string(256, 'a'));
}

TEST_F(EnvironmentTest, TheInteractiveFlagIsTakenOnlyWithAPersonAtTheKeyboard) {
  RunState().interactiveFlag = 0;
  Parse("DEF=");
  EXPECT_EQ(RunState().interactiveFlag, 0);
  CurrentUnitSettings().interactive = true;
  // The empty value of DEFER= ends at the blank, so COL=88 is still read as a setting of its own.
  Parse("DEFER= COL=88");
  EXPECT_EQ(RunState().interactiveFlag, 1);
  EXPECT_EQ(OutputWidth(), 88);
}

TEST_F(EnvironmentTest, SettingTextsEndAtTheirTerminatorOrClosingQuote) {
  // A blank, comma, plus sign or closing bracket that ends a text is consumed with it, so "x+y"
  // continues at y. A newline is left unread, even when it ends an unclosed quote. After a closing
  // quote, reading resumes at the very next character, which may be a blank. Once its text is used
  // up, the source gives a newline, as the last case shows.
  const struct {
    const char* input;
    const char* text;
    int next;  // the character read after the text
  } cases[] = {
      {"abc def", "abc", 'd'},        {"a,b", "a", 'b'},          {"x+y", "x", 'y'},
      {"'a b,c' z", "a b,c", ' '},    {"\"q\"r", "q", 'r'},       {"name\n", "name", '\n'},
      {"'open\n", "open", '\n'},      {"dir/file.txt]", "dir/file.txt", '\n'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    StringSource text(c.input);
    EXPECT_EQ(ReadSettingText(text), c.text);
    EXPECT_EQ(text.GetChar(), c.next);
  }
}

TEST_F(EnvironmentTest, ReadingStopsAtTheEndOfTheSettings) {
  StringSource statement("COL=90\nNEXT\n");
  Interpreter().currentSource = &statement;
  char rest[256];
  // The rest of the line is copied out first, because the parser takes its settings as a string.
  // The limit of 255 leaves room in the buffer for the ending zero.
  statement.ReadRestOfLine(rest, 255);
  Parse(rest);
  EXPECT_EQ(OutputWidth(), 90);
  // The next statement is found where it starts, not skipped with this one.
  EXPECT_EQ(statement.SkipToNextLine(), 'N');
}

}  // namespace
