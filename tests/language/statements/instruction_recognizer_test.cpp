// The recognizer: instruction words by their first three letters, the
// aliases, END and RETURN resolution, and its input errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "language/statements/instruction_recognizer.h"
#include "tests/language/statements/statement_fixture.h"

namespace {

// Feeds one-line statements to ReadInstructionName and checks which instruction it settles on,
// which word it records, what it leaves unread and which errors it raises. CodeOf does the shared
// work: it sets the mode, makes the text the current source, runs the recognizer and returns the
// code left in the interpreter state. The mode has to be set before the read, because END, } and
// RETURN resolve differently when compiling. The error cases go through ErrorOf instead and
// compare the captured output.
class Recognizer : public StatementTest {
 protected:
  int CodeOf(const std::string& text, int mode = interpmode::kInteractive) {
    Symbols().mode = mode;
    Read(text);
    const InstructionDef row = ReadInstructionName();
    // Codes count from 1 and table indexes from 0, so code 30 must come with index 29.
    EXPECT_EQ(Interpreter().currentInstructionIndex, Interpreter().currentInstructionCode - 1);
    // Four bytes take in a three-letter key with its terminating null.
    EXPECT_EQ(std::memcmp(row.key, InstructionTable()[Interpreter().currentInstructionIndex].key, 4), 0);
    return Interpreter().currentInstructionCode;
  }
};

TEST_F(Recognizer, EveryInstructionWordByItsFirstThreeLettersInAnyCase) {
  const InstructionDef* t = InstructionTable();
  for (int i = 0; i < InstructionCount(); ++i) {
    const std::string key = t[i].key;
    // The first row of each key; longer words and lower case also find it.
    if (FindInstructionKey(t[i].key) != i) continue;
    std::string lower;
    // The cast keeps the argument of tolower in its valid range; a negative char would be
    // undefined behaviour.
    for (char c : key) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Row i has code i + 1. The exceptions below hold because CodeOf runs in interactive mode
    // here.
    int want = i + 1;
    if (want == 16) want = 72;  // RET outside compilation is the executable return
    if (want == 18) continue;   // END alone outside compilation: below
    // For DIS this tries DIS, dis, DISXYZ and disabc9: letters and digits after the third must not
    // disturb the match.
    for (const std::string& word : {key, lower, key + "XYZ", lower + "abc9"}) {
      // A two-letter key matches only a two-letter word: DOXYZ reads DOX.
      if (key.size() < 3 && word.size() > 3) continue;
      EXPECT_EQ(CodeOf("  " + word + " rest\n"), want) << word;
    }
  }
}

TEST_F(Recognizer, WordsAliasesAndWhatTheyLeaveToRead) {
  struct Case {
    const char* text;
    int mode;
    int code;
    const char* word;  // current instruction word
    const char* rest;  // what the next reader sees
  };
  // An alias can put text back for the next reader: EVAL a=1 becomes COM with " [REA] a=1" still
  // to read. The END( forms leave nothing of their line, so " junk" never shows up.
  const Case cases[] = {
      {"DISPLAY x\n", interpmode::kInteractive, 30, "DIS", " x"},
      {"Disp x\n", interpmode::kInteractive, 30, "DIS", " x"},
      {"?x\n", interpmode::kInteractive, 30, "DIS", " x"},
      {"@proc 1 2\n", interpmode::kInteractive, 40, "EXE", " proc 1 2"},
      {"EVAL a=1\n", interpmode::kInteractive, 29, "COM", " [REA] a=1"},
      {"ieval i=1\n", interpmode::kInteractive, 29, "COM", " [INT] i=1"},
      {"CEVAL z=1\n", interpmode::kInteractive, 29, "COM", " [COM] z=1"},
      {"MEVAL m=1\n", interpmode::kInteractive, 29, "COM", " [REA] m=1"},
      {"MATRIX m\n", interpmode::kInteractive, 29, "COM", " m"},
      {"MATCH m\n", interpmode::kInteractive, 29, "COM", " m"},
      {"GOTO 10\n", interpmode::kInteractive, 13, "BRA", " 10"},
      {"MVFILL x\n", interpmode::kInteractive, 110, "MVS", " x"},
      {"{ \n", interpmode::kInteractive, 3, "BEG", " "},
      {"}\n", interpmode::kCompiling, 18, "END", ""},
      {"RETURN x\n", interpmode::kCompiling, 16, "RET", " x"},
      {"RETURN x\n", interpmode::kInteractive, 72, "RET", " x"},
      {"END\n", interpmode::kCompiling, 18, "END", ""},
      {"END(SYSTEM) junk\n", interpmode::kInteractive, 171, "END", ""},
      {"end(sys)\n", interpmode::kCompiling, 171, "END", ""},
      {"END(RESETALL)\n", interpmode::kInteractive, 41, "END", ""},
      {"END(RES) more\n", interpmode::kCompiling, 41, "END", ""},
      {"QZ a b\n", interpmode::kInteractive, 226, "QZ", " a b"},
      {"X11 s\n", interpmode::kInteractive, 227, "X11", " s"},
  };
  for (const Case& c : cases) {
    // This call has to come first, since the checks after it look at the word and the read
    // position it leaves behind.
    EXPECT_EQ(CodeOf(c.text, c.mode), c.code) << c.text;
    EXPECT_STREQ(Interpreter().currentInstructionWord, c.word) << c.text;
    EXPECT_EQ(RestOfLine(), c.rest) << c.text;
  }
}

TEST_F(Recognizer, InputErrorsWithTheirArgumentsAndMarker) {
  struct Case {
    const char* text;
    int mode;
    int number;
    const char* message;
    // True when the marker line <<<< is printed ahead of the message.
    bool marker;
  };
  const Case cases[] = {
      {"DI x\n", interpmode::kInteractive, 301,
       "## 301 Unknown instruction DI; the nearest instructions are DISPLAY, DO or IF\n", true},
      {"FROBNICATE\n", interpmode::kInteractive, 301, "## 301 Unknown instruction FROBNICATE\n", true},
      {"= 3\n", interpmode::kInteractive, 302, "## 302 A statement must begin with an instruction word\n", true},
      {"END\n", interpmode::kInteractive, 121, "## 121 END or } has nothing to close\n", false},
      {"}\n", interpmode::kInteractive, 121, "## 121 END or } has nothing to close\n", false},
      {"END(XYZ)\n", interpmode::kInteractive, 203, "## 203 Unknown option XYZ; END takes (RESET) or (SYSTEM)\n", true},
      {"END(9)\n", interpmode::kCompiling, 203, "## 203 Unknown option 9; END takes (RESET) or (SYSTEM)\n", true},
      {"END( SYS)\n", interpmode::kCompiling, 206, "## 206 A word must follow the (\n", true},
  };
  for (const Case& c : cases) {
    // The whole capture is compared below, so output of the previous case has to go.
    sink.lines.clear();
    Symbols().mode = c.mode;
    Read(c.text);
    EXPECT_EQ(ErrorOf([] { ReadInstructionName(); }), c.number) << c.text;
    FlushOutputLine();
    EXPECT_EQ(sink.All(), std::string(c.marker ? "<<<<\n" : "") + c.message) << c.text;
  }
}

TEST_F(Recognizer, CountsListRecognizedStatements) {
  // Taking a listing first makes the test compare differences, so counts left by earlier
  // statements do not matter.
  const std::string before = [&] {
    DumpInstructionCounts();
    FlushOutputLine();
    return sink.All();
  }();
  EXPECT_NE(before.find("PRO,"), std::string::npos);
  const auto countOf = [](const std::string& listing, const std::string& key) {
    // The newline ties the match to the start of a line, so a key on the first line would not be
    // found. In "\nSMP,7" the number starts 3 + 2 = 5 characters after the match.
    const std::size_t at = listing.find("\n" + key + ",");
    return std::stol(listing.substr(at + key.size() + 2));
  };
  // Both spellings share the key SMP, so its count rises by two.
  CodeOf("SMPL 1 10\n");
  CodeOf("smp 1 10\n");
  sink.lines.clear();
  DumpInstructionCounts();
  FlushOutputLine();
  const std::string after = sink.All();
  EXPECT_EQ(countOf(after, "SMP"), countOf(before, "SMP") + 2);
  EXPECT_EQ(countOf(after, "SCR"), countOf(before, "SCR"));
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), InstructionCount());
}

}  // namespace
