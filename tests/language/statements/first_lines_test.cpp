// The first lines a gretl or R user types before reading anything, each
// run as a program of its own in batch mode: every one ends at once with
// a few lines of output, and its message names what to write here.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/program_run.h"

namespace {

constexpr unsigned long long kOutputLimit = 64 * 1024;

struct Outcome {
  int status = -2;  // the exit status; -1 ended by a signal (the file limit), -2 killed for time
  std::string output;
};

// Runs the program with its output limited, and kills it after 20 s. A
// fixture a program reads is written beside it.
Outcome RunBounded(const std::string& program, const char* fixture = nullptr, const char* contents = "") {
  testsupport::ProgramFolder folder;
  if (fixture) folder.Write(fixture, contents);
  folder.Write("first.zpf", program);
  const pid_t child = testsupport::StartProgram(folder, "first.zpf", kOutputLimit);
  Outcome outcome;
  if (child < 0) return outcome;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      outcome.output = folder.Read("first.out");
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.output = folder.Read("first.out");
  return outcome;
}

TEST(FirstLines, EachOtherPackagesLineStopsAtOnceNamingTheZoltForm) {
  struct Case {
    const char* program;
    const char* message;  // the start of the message
    const char* form;     // what the message must name
  };
  const Case cases[] = {
      // gretl's loop: LOOP given a count would repeat without end.
      {"loop i=1..3\nDISPLAY i\nendloop\n", "## 2120 LOOP takes nothing after its word", "DO i = 1,3 ... END DO"},
      {"LOOP 3\nDISPLAY 1\nEND LOOP\n", "## 2120 LOOP takes nothing after its word", "until a BREAK"},
      {"# a comment\nDISPLAY 1\n", "## 302 A statement must begin with an instruction word",
       "a comment line begins with *"},
      {"x <- 1\n", "## 3393 X followed by = or <- is read as an instruction word", "COMPUTE X = "},
      {"k = 1\n", "## 3393 K followed by = or <- is read as an instruction word", "COMPUTE K = "},
      {"scalar k = 1\n", "## 3290 SCALAR is read as SCATTER", "COMPUTE k = 1"},
      {"ALLOCATE 5\nSET y = t\ngenr z = log(y)\n", "## 301 Unknown instruction GENR", "SET z = log(y)"},
      {"ALLOCATE 5\nSET y = t\nseries z = log(y)\n", "## 301 Unknown instruction SERIES", "SET z = log(y)"},
      {"ALLOCATE 5\nSET y = t\nSET x = t*t\nlm(y ~ x)\n", "## 301 Unknown instruction LM", "LINREG y"},
      // An assignment to a name whose letters make an instruction.
      {"ALLOCATE 5\nSET y = t\nlogy = log(y)\n", "## 3393 LOGY followed by = or <- is read as the instruction LOG",
       "COMPUTE LOGY = "},
      {"for i=1,3\nDISPLAY i\nendfor\n", "## 3290 FOR is read as FORECAST", "DO i = 1,3 ... END DO"},
      {"for (i in 1:3) {\nDISPLAY i\n}\n", "## 3290 FOR is read as FORECAST", "DO i = 1,3 ... END DO"},
      {"quit\n", "## 3391 QUIT is not what other packages mean by it", "HALT"},
      {"COMPUTE x = 3.0\nDISPLAY x != 3.0\n", "## 116 An operand is expected here", "x<>3.0"},
      {"COMPUTE x = 3.0\nDISPLAY x == 3.0\n", "## 116 An operand is expected here", "as x==3.0, not x == 3.0"},
      {"ALLOCATE 5\nSET y = t\nDISPLAY mean(y)\n", "MEAN of other packages is not defined here", "%AVG(y)"},
      {"ALLOCATE 5\nSET y = t\nDISPLAY mean(y)\n", "MEAN of other packages is not defined here", "STATISTICS y"},
      {"endif\n", "## 3290 ENDIF is read as END", "IF k > 1 { ... } then END"},
  };
  for (const Case& c : cases) {
    const Outcome r = RunBounded(c.program);
    EXPECT_EQ(r.status, 1) << c.program << r.output;
    EXPECT_LT(r.output.size(), 4096u) << c.program;
    const std::size_t at = r.output.find(c.message);
    ASSERT_NE(at, std::string::npos) << c.program << r.output;
    const std::size_t end = r.output.find('\n', at + 1);
    EXPECT_NE(r.output.substr(at, end - at).find(c.form), std::string::npos) << c.program << r.output;
  }
}

// The lines of a gretl or R user's second hour: each either stops or goes
// on, and its message names what was read and the form to write here.
TEST(SecondHourLines, EachLineSaysWhatWasReadAndNamesTheZoltForm) {
  struct Case {
    const char* program;
    int status;           // 0: the program goes on; 1: it stops
    const char* message;  // the start of the message
    const char* form;     // what the message's line must name
  };
  const std::string series = "ALLOCATE 20\nSET y = t\nSET x = t*t\nSET z = SIN(t)\n";
  const std::string levels = "ALLOCATE 5\nSET x = t\nSET level = 500+t\n";
  const Case cases[] = {
      // A series compared with a number, or in arithmetic with one.
      // A condition on a series' number stops: the block would run on it.
      {"IF level > 200\n DISPLAY \"yes\"\nEND\n", 1, "## 3430 LEVEL is a series: compared with a number", "%AVG(LEVEL)"},
      {"COMPUTE b = x > 1\n", 0, "## 3430 X is a series: compared with a number, its name stands for its series number, 2",
       "%MAXVALUE(X)"},
      {"DISPLAY x+0\n", 0, "## 3430 X is a series: in arithmetic with a number", "X(t)"},
      // Words read as an instruction they do not abbreviate.
      // Read as what its letters name, the line would replace x: it stops.
      {"logs x\n", 1, "## 3290 LOGS is read as LOG", "SET l_x = log(x)"},
      {"logit y const x\n", 1, "## 3290 LOGIT is read as LOG", "DDV(DISTRIBUTION=LOGIT)"},
      {"setobs 4 1990:1\n", 1, "## 3290 SETOBS is read as SET", "CALENDAR(M) 2010:1"},
      {"DISPLAYS 1\n", 0, "## 3290 DISPLAYS is read as DISPLAY", "write DISPLAY if it is meant"},
      {"setobs 12 2010:01\n", 1, "## 3290 SETOBS is read as SET", "CALENDAR(M) 2010:1"},
      {"garch 1 1 ; y\n", 1, "## 210 GARCH needs its series after the range", "GARCH(P=1,Q=1) / y"},
      {"printf \"%d\", 3\n", 1, "## 3290 PRINTF is read as PRINT", "DISPLAY"},
      // Series where the range goes.
      {"corr y x z\n", 0, "## 3390 CORRELATE reads X and Z", "CMOMENT(CORRELATE,PRINT) / y x z"},
      {"CORRELATE y z x\n", 1, "## 3390 CORRELATE reads Z and X", "CMOMENT(CORRELATE,PRINT)"},
      {"LINREG y x z\n# CONSTANT\n", 0, "## 3390 LINREG reads X and Z", "the next line, which begins with #"},
      // First words that lead nowhere by themselves.
      {"LINREG y\n# const x\n", 1, "CONST of other packages is not defined here", "CONSTANT"},
      {"loop foreach i a b c\nDISPLAY i\nendloop\n", 1, "## 2120 LOOP takes nothing after its word",
       "DOFOR i = a b c ... END DOFOR"},
      {"print(x)\n", 1, "## 203 Unknown option X; X is a series", "PRINT / X"},
      {"mean(x)\n", 1, "## 301 Unknown instruction MEAN", "%AVG(y)"},
      {"x != 1\n", 1, "## 3434 X followed by != is read as an instruction word", "DISPLAY X!=..."},
      {"x == 1\n", 1, "## 3434 X followed by == is read as an instruction word", "DISPLAY X==..."},
      {"poisson y const x\n", 1, "## 301 Unknown instruction POISSON", "DDV(TYPE=COUNT) y"},
      {"negbin y const x\n", 1, "## 301 Unknown instruction NEGBIN", "MAXIMIZE"},
      {"plot\n", 1, "## 301 Unknown instruction PLOT", "SCATTER"},
      {"gnuplot y x\n", 1, "## 301 Unknown instruction GNUPLOT", "GRAPH"},
      {"store out.csv y x\n", 1, "## 3391 STORE is not what other packages mean by it", "COPY(FORMAT=CDF"},
      {"open file.csv\n", 0, "## 3391 OPEN is not what other packages mean by it", "OPEN DATA file.csv"},
      {"matrix A = {1,2;3,4}\n", 1, "## 3290 MATRIX is read as COMPUTE", "COMPUTE A = ||1,2|3,4||"},
      {"var 2 x y\n", 1, "## 3290 VAR is read as VARIABLES", "SYSTEM(MODEL=v)"},
      {"lags x\n", 1, "## 3391 LAGS is not what other packages mean by it", "VARIABLES y x"},
      {"freq x\n", 1, "## 3290 FREQ is read as FREQUENCY", "STATISTICS(FRACTILES) x"},
      {"OPEN DATA q.csv\nDATA(FORMAT=CDF,ORG=COL) q r s\n", 1, "## 111 Q is not defined; Q stands where DATA reads",
       "DATA / Q"},
      {"scalar a = 1\n", 1, "## 3290 SCALAR is read as SCATTER", "COMPUTE k = 1"},
      {"summary(x)\n", 1, "## 3290 SUMMARY is read as SUMMARIZE", "STATISTICS"},
      {"CMOMENT(PRINT) / y x\n# a comment\n", 1, "## 111 A is not defined; A was read on the line that begins with #",
       "a comment line begins with *"},
      {"COMPUTE a = 1\nCOMPUTE b = 2\nDISPLAY (a + b)\n", 1, "## 120 Expected ); a blank ends each item here",
       "(a+b)"},
      {"DECLARE INTEGER n\nCOMPUTE n = 2.7\n", 1, "## 122 Type mismatch: REAL where INTEGER is required by N",
       "(2.7 is REAL)"},
      // Settings ENVIRONMENT does not know, and graphs saved over each other.
      {"ENVIRONMENT WIDTH=100\nDISPLAY \"on\"\n", 0, "## 3431 ENVIRONMENT knows no setting WIDTH", "COLUMNS=n"},
      {"GSAVE(FORMAT=PNG) \"g.png\"\nGRAPH 1\n# y\nGRAPH 1\n# x\n", 0, "## 3432 Graph 2 is saved as", "g*.png"},
      {"GSAVE(FORMAT=PDF) \"g.png\"\n", 0, "## 3433 GSAVE writes PDF files, here into g.png", ".pdf"},
  };
  for (const Case& c : cases) {
    // Each line after a few series, or levels for the comparisons.
    const std::string program = (std::string(c.program).find("level") != std::string::npos ? levels : series) +
                                c.program;
    const Outcome r = RunBounded(program, "q.csv", "q,r,s\n1,2,3\n2,3,4\n");
    EXPECT_EQ(r.status, c.status) << program << r.output;
    EXPECT_LT(r.output.size(), 8192u) << program;
    const std::size_t at = r.output.find(c.message);
    ASSERT_NE(at, std::string::npos) << program << r.output;
    const std::size_t end = r.output.find('\n', at + 1);
    EXPECT_NE(r.output.substr(at, end - at).find(c.form), std::string::npos) << program << r.output;
  }
}

// A line read as an instruction that would replace a series stops before
// its parameters are read: no message of theirs comes first (setobs once
// gave an unrelated 402), and the line after it is not run.
TEST(SecondHourLines, ALineThatWouldReplaceASeriesStopsBeforeItsParametersAreRead) {
  for (const char* line : {"setobs 4 1990:1", "setobs 4", "logs x y", "logit y const x", "DIFFS x"}) {
    const Outcome r = RunBounded(std::string("ALLOCATE 5\nSET x = t\nSET y = t\n") + line + "\nDISPLAY \"ran\"\n");
    EXPECT_EQ(r.status, 1) << line << r.output;
    EXPECT_EQ(r.output.find("## "), r.output.find("## 3290 ")) << line << r.output;
    EXPECT_EQ(r.output.find("ran"), std::string::npos) << line << r.output;
  }
}

// Series names where the range goes of an instruction that writes its
// result over its own series (LOG y x z): after 3390 the line stops with
// 3521, the series as it was; with a result series named it runs.
TEST(SecondHourLines, ATransformOverItsOwnSeriesAtEntriesOfSeriesNumbersStops) {
  for (const char* line : {"LOG y x z", "EXP y x z", "DIFFERENCE y x z", "SQRT y x z"}) {
    const Outcome r =
        RunBounded(std::string("ALLOCATE 5\nSET y = t\nSET x = t\nSET z = t\n") + line + "\nDISPLAY \"ran\"\n");
    EXPECT_EQ(r.status, 1) << line << r.output;
    EXPECT_NE(r.output.find("## 3390 "), std::string::npos) << line << r.output;
    EXPECT_NE(r.output.find("## 3521 "), std::string::npos) << line << r.output;
    EXPECT_NE(r.output.find("Y keeps its values"), std::string::npos) << line << r.output;
  }
  const Outcome named = RunBounded("ALLOCATE 5\nSET y = t\nSET x = t\nSET z = t\nLOG y x z ly\nDISPLAY \"y\" y(3)\n");
  EXPECT_EQ(named.status, 0) << named.output;
  EXPECT_EQ(named.output.find("## 3521"), std::string::npos) << named.output;
  EXPECT_EQ(testsupport::TaggedNumbers(named.output, "y"), std::vector<double>{3.0}) << named.output;
}

// CORRELATE y x z reads x and z (series 2 and 3) as the range's entries: two
// entries give no lag, and no empty table is printed after the warning.
TEST(SecondHourLines, ACorrelationOfNoLagPrintsNoTable) {
  const Outcome r = RunBounded("ALLOCATE 20\nSET y = t\nSET x = t*t\nSET z = SIN(t)\ncorr y x z\nDISPLAY \"on\"\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("## 3390 CORRELATE reads X and Z"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("## 3520 CORRELATE of Y over 2 entries has no lag to compute"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("Correlations of Series"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("Autocorrelations"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\non\n"), std::string::npos) << r.output;
}

// The same forms written as this language has them stay silent: a DOFOR
// over series, where a series' number is meant, included.
TEST(SecondHourLines, TheirZoltFormsRunWithoutAWord) {
  const std::string program =
      "ALLOCATE 20\nSET y = t\nSET x = t*t\nSET z = SIN(t)\n"
      "COMPUTE n = 0\n"
      "DOFOR s = y x z\n"
      "  IF s == x\n    COMPUTE n = n+1\n"
      "  STATISTICS(NOPRINT) s\n"
      "END DOFOR\n"
      "SET big = x > 100\n"
      "IF %AVG(x) > 100.0 {\n  COMPUTE n = n+10\n}\nEND\n"
      "CORR y\n"
      "STAT y /\n"
      "LOG x\n"
      "MATRIX A = ||1,2|3,4||\n"
      "ENVIRONMENT COLUMNS=100 NOECHO\n"
      "GSAVE(FORMAT=PNG) \"g*.png\"\n"
      "GRAPH 1\n# y\nGRAPH 1\n# z\n"
      "DISPLAY \"n\" n\n";
  const Outcome r = RunBounded(program);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("## "), std::string::npos) << r.output;
  EXPECT_EQ(testsupport::TaggedNumbers(r.output, "n"), std::vector<double>{11.0}) << r.output;
}

// The numbers of saved graphs carry on across GSAVEs, as GSAVE's page
// says; a template without * is told once, at its second graph.
TEST(SecondHourLines, GraphNumbersCarryOnAndOneFileIsToldOnce) {
  const Outcome r = RunBounded(
      "SET y 1 4 = t\nGSAVE(FORMAT=PNG) \"a*.png\"\nGRAPH 1\n# y\nGRAPH 1\n# y\n"
      "GSAVE(FORMAT=PNG) \"b*.png\"\nGRAPH 1\n# y\n"
      "GSAVE(FORMAT=PNG) \"one.png\"\nGRAPH 1\n# y\nGRAPH 1\n# y\nGRAPH 1\n# y\n"
      "SHOW FILES \"*.png\"\n");
  EXPECT_EQ(r.status, 0) << r.output;
  for (const char* file : {"\na1.png\n", "\na2.png\n", "\nb3.png\n", "\none.png\n"})
    EXPECT_NE(r.output.find(file), std::string::npos) << file << r.output;
  EXPECT_EQ(r.output.find("b1.png"), std::string::npos) << r.output;
  const std::size_t first = r.output.find("## 3432 Graph 5 is saved as");
  EXPECT_NE(first, std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("## 3432", first + 1), std::string::npos) << r.output;
}

// The words of other packages that end a block are read as END: each says
// so when read, also where the program goes on without an error.
TEST(FirstLines, EndWordsOfOtherPackagesAreToldAtOnce) {
  struct Case {
    const char* program;
    const char* message;
  };
  const Case cases[] = {
      {"COMPUTE k = 0\nWHILE k < 3\nCOMPUTE k = k+1\nendwhile\nDISPLAY \"k\" k\n", "## 3290 ENDWHILE is read as END"},
      {"COMPUTE k = 0\nLOOP\nCOMPUTE k = k+1\nIF k>=3 ; BREAK\nendloop\nDISPLAY \"k\" k\n",
       "## 3290 ENDLOOP is read as END"},
      {"COMPUTE k = 0\nDO i = 1,3\nCOMPUTE k = k+1\nendfor\nDISPLAY \"k\" k\n", "## 3290 ENDFOR is read as END"},
  };
  for (const Case& c : cases) {
    const Outcome r = RunBounded(c.program);
    EXPECT_EQ(r.status, 0) << c.program << r.output;
    EXPECT_NE(r.output.find(std::string("\n") + c.message), std::string::npos) << c.program << r.output;
    EXPECT_EQ(testsupport::TaggedNumbers(r.output, "k"), std::vector<double>{3.0}) << c.program << r.output;
  }
}

// The look for = after an unknown word goes back onto the input: a line
// of more blanks than its push-back stack holds is told as unknown, with
// no push-back error.
TEST(FirstLines, AnUnknownWordBeforeAThousandBlanksIsToldAlone) {
  const Outcome r = RunBounded("k" + std::string(1000, ' ') + "= 1\n");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("## 301 Unknown instruction K"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("## 1521"), std::string::npos) << r.output;
}

// LOOP refuses a count, but a brace on its line stays its body's.
TEST(FirstLines, LoopWithItsBraceOnTheLineStillRuns) {
  const Outcome r = RunBounded("COMPUTE k = 0\nLOOP {\nCOMPUTE k = k+1\nIF k>=3 ; BREAK\n}\nDISPLAY \"k\" k\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("## "), std::string::npos) << r.output;
  EXPECT_EQ(testsupport::TaggedNumbers(r.output, "k"), std::vector<double>{3.0}) << r.output;
}

}  // namespace
