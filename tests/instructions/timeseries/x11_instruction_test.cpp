// X11 on series whose decomposition is known: exact multiplicative and
// additive seasonals, a noisy series with an outlier, the calendar
// regression's listing, the print levels and the failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// Ten years of monthly data: y = 100 f, f a fixed monthly factor of mean 1
// with twelve distinct values.
const char* kMonthly =
    "CALENDAR(M) 1990:1\n"
    "ALLOCATE 1999:12\n"
    "SET f = 1+0.01*(%MONTH(T)-6.5)\n"
    "SET y = 100*f\n";

// 20 years of trend x factor x 0.5% noise, one +25% outlier in 1995:07.
const char* kNoisy =
    "CALENDAR(M) 1990:1\n"
    "ALLOCATE 2009:12\n"
    "SEED 11\n"
    "SET f = 1+0.1*(%MONTH(T)-6.5)/5.5\n"
    "SET y = (100+0.2*T)*f*(1+0.005*%RAN(1.0))\n"
    "SET y 1995:7 1995:7 = y*1.25\n";

// An absent tag gives 1e300, so a check against an upper bound fails instead of passing on missing
// output.
double Largest(const ProgramResult& r, const std::string& tag) {
  const std::vector<double> v = TaggedNumbers(r.output, tag);
  return v.empty() ? 1e300 : v[0];
}

// DISPLAY "tag" of the largest |a - b| over the whole series.
std::string MaxGap(const std::string& tag, const std::string& a, const std::string& b,
                   const std::string& range = "") {
  // b goes in parentheses so that a compound expression is subtracted whole. A range must begin
  // with a blank, since it is pasted straight after the series name. The fragments share the
  // series gap and %MAXIMUM, so each DISPLAY has to follow its own EXTREMUM. With 12 decimals
  // printed, a gap read as 0.0 is zero only to that precision.
  return "SET gap" + range + " = ABS(" + a + "-(" + b + "))\nEXTREMUM(NOPRINT) gap\nDISPLAY \"" + tag +
         "\" *.############ %MAXIMUM\n";
}

// The factors run from 0.945 in January to 1.055 in December and average 1, so a 12-month mean of
// y is 100 and the trend is flat; the tolerance of 1e-9 is there for rounding.
TEST(X11Exact, MultiplicativeFactorsAdjustedAndTrendAreExact) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(std::string(kMonthly) + "X11(PRINT=SHORT,TC=tc) y / adj fac\n" +
                                     MaxGap("fac", "fac", "f") + MaxGap("adj", "adj", "100") +
                                     MaxGap("tc", "tc", "100"));
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_LT(Largest(r, "fac"), 1e-9);
  EXPECT_LT(Largest(r, "adj"), 1e-9);
  EXPECT_LT(Largest(r, "tc"), 1e-9);
  // 12/(120*121) * 10 * 100 * 143: each month's ten values tie.
  EXPECT_NE(r.output.find("KW Statistic 118.181818 DOF 11"), std::string::npos) << r.output;
}

TEST(X11Exact, AdditiveQuarterlyWithLeadsFromTheExtension) {
  ProgramFolder folder;
  // The effects -50, 10, 20, 20 sum to zero, so the factors should equal e and the adjusted series
  // 50. No MODE is given, and y is 0 in first quarters; the run reports 3103 yet ends with status
  // 0. SET fills y to 2000:4 while X11 stops at 1999:4, which leaves four quarters to serve as the
  // extension. The adj gap is limited to the X11 range because adj has no values after it.
  const ProgramResult r = folder.Run(
      "CALENDAR(Q) 1990:1\n"
      "ALLOCATE 2000:4\n"
      "SET e = %IF(%PERIOD(T)==1,-50.0,%IF(%PERIOD(T)==2,10.0,20.0))\n"
      "SET y = 50+e\n"
      "X11(LEADS=4,EXTENSION=y) y 1990:1 1999:4 adj fac\n" +
      MaxGap("fac", "fac", "e") + MaxGap("adj", "adj", "50", " 1990:1 1999:4") +
      "DISPLAY \"lead\" fac(2000:4)\nDISPLAY adj(2000:1)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_NE(r.output.find("3103"), std::string::npos) << r.output;
  EXPECT_LT(Largest(r, "fac"), 1e-9);
  EXPECT_LT(Largest(r, "adj"), 1e-9);
  const std::vector<double> lead = TaggedNumbers(r.output, "lead");
  ASSERT_EQ(lead.size(), 1u) << r.output;
  // 2000:4 is the last of the four leads and a fourth quarter, whose effect is 20.
  EXPECT_NEAR(lead[0], 20.0, 1e-9);
  // The adjusted series stops at the end.
  EXPECT_NE(r.output.find("DISPLAY adj(2000:1)\n##undefined##"), std::string::npos) << r.output;
}

TEST(X11Noisy, FactorsTrackTheTruthThroughAnOutlier) {
  ProgramFolder folder;
  // adj is copied to adjfull before the second X11 overwrites it, so the gap tagged none compares
  // the run with PRINT=FULL with the one that has no PRINT option. The NOGRADUATE run writes to
  // raw and leaves fac intact for the outlier row.
  const ProgramResult r = folder.Run(
      std::string(kNoisy) + "X11(PRINT=FULL,ADJ=adj,FAC=fac) y\n" + MaxGap("fac", "fac", "f") +
      MaxGap("product", "adj*fac", "y") + "SET adjfull = adj\n" +
      "DISPLAY \"mark\"\n" + "X11(ADJ=adj,FAC=fac) y\n" + "DISPLAY \"after\"\n" +
      MaxGap("none", "adj", "adjfull") + "X11(NOGRADUATE,FAC=raw) y\n" +
      "DISPLAY \"outlier\" *.######## ABS(raw(1995:7)-f(1995:7)) ABS(fac(1995:7)-f(1995:7))\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_LT(Largest(r, "fac"), 0.02);
  EXPECT_LT(Largest(r, "product"), 1e-9);
  EXPECT_EQ(Largest(r, "none"), 0.0);
  const std::vector<double> outlier = TaggedNumbers(r.output, "outlier");
  ASSERT_EQ(outlier.size(), 2u);
  EXPECT_GT(outlier[0], 0.03);  // without extreme treatment the outlier leaks into its factor
  EXPECT_LT(outlier[1], 0.02);
  // FULL printed every table; NONE printed nothing between the marks.
  for (const char* title : {"B1. ", "B17. ", "C20. ", "D16. ", "Moving Seasonality Test"})
    EXPECT_NE(r.output.find(title), std::string::npos) << title;
  const std::size_t mark = r.output.find("mark"), after = r.output.find("after");
  ASSERT_NE(after, std::string::npos);
  // Only the text between the marks is searched, because the FULL run before them prints tables of
  // its own.
  EXPECT_EQ(r.output.substr(mark, after - mark).find("Table Total"), std::string::npos);
}

TEST(X11Print, ShortLevelPrintsItsTablesAndTheTests) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(std::string(kNoisy) + "X11(PRINT=SHORT) y\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  for (const char* title : {"B1. ", "C17. ", "D8. ", "D9. ", "D10. ", "D11. ", "Stable Seasonality Test",
                            "Moving Seasonality Test", "KW Statistic"})
    EXPECT_NE(r.output.find(title), std::string::npos) << title;
  // The dot and blank close the table name, so the title for C1 cannot match C17, which this level
  // does print.
  for (const char* title : {"B2. ", "B3. ", "C1. ", "C14. ", "C16. ", "D12. ", "D13. ", "D16. "})
    EXPECT_EQ(r.output.find(title), std::string::npos) << title;
  // Each table starts a line of its own, a form feed at most before it,
  // also after a test whose F-ratio line ends in the page break.
  for (const char* title : {"B1. ", "C17. ", "D8. ", "D9. ", "D10. ", "D11. "}) {
    const std::size_t at = r.output.find(title);
    ASSERT_NE(at, std::string::npos) << title;
    // Steps back over one form feed if it stands before the title; the spot reached must be the
    // start of the output or follow a newline.
    const std::size_t line = at >= 1 && r.output[at - 1] == '\f' ? at - 1 : at;
    EXPECT_TRUE(line == 0 || r.output[line - 1] == '\n') << title << " runs on from: "
                                                         << r.output.substr(line < 60 ? 0 : line - 60, 60);
  }
  // Factors print as percentages with three decimals.
  const std::size_t d10 = r.output.find("D10. ");
  // The search starts at the D10 title because earlier tables can have a 1990 row too. The matched
  // text is 8 characters with its newline, so January's cell begins at row + 8.
  const std::size_t row = r.output.find("\n 1990  ", d10);
  ASSERT_NE(row, std::string::npos);
  const std::string cell = r.output.substr(row + 8, 8);
  // A point at index 4 of an 8-wide cell leaves three decimals.
  EXPECT_EQ(cell.find('.'), 4u) << cell;
  const double value = std::stod(cell);
  // January's true factor is 1 + 0.1 * (-5.5) / 5.5 = 0.9, so about 90 is expected.
  EXPECT_NEAR(value, 100 * (1 + 0.1 * (1 - 6.5) / 5.5), 2.0) << cell;
}

TEST(X11Print, MidYearStartLeavesBlankCellsAndDecimalsFollowDec) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(std::string(kNoisy) + "X11(PRINT=SHORT,DEC=2) y 1990:4 2009:12\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::size_t b1 = r.output.find("B1. ");
  ASSERT_NE(b1, std::string::npos);
  // Year, three empty 8-wide cells with their blanks, then April in 2 decimals.
  const std::size_t row = r.output.find("\n 1990  ", b1);
  ASSERT_NE(row, std::string::npos);
  const std::string line = r.output.substr(row + 1, r.output.find('\n', row + 1) - row - 1);
  // The year takes the first 7 characters, and three empty cells of 8 with a blank each take 3 * 9
  // = 27, which puts April at 34.
  EXPECT_EQ(line.substr(7, 27), std::string(27, ' ')) << line;
  const std::string april = line.substr(34, 8);
  // Index 5 of 8 leaves two places after the point, as DEC=2 asks.
  EXPECT_EQ(april.find('.'), 5u) << line;
  EXPECT_NE(april.find_first_not_of(' '), std::string::npos) << line;
}

TEST(X11Calendar, RegressorNamesAndThePlantedOutlier) {
  ProgramFolder folder;
  // July 1995 is raised by 1.25 in the base program and by 1.1 here, 1.375 in all. The DISPLAY
  // words split the output into the holiday run, the additive trading-day run and the trading-day
  // run in the default mode, so each label is looked for in its own part.
  const ProgramResult r = folder.Run(std::string(kNoisy) + "SET y 1995:7 1995:7 = y*1.1\n" +
                                     "X11(PRINT=STANDARD,EASTER=8,LABORDAY=8) y\n" +
                                     "DISPLAY \"additive\"\n" +
                                     "X11(PRINT=STANDARD,MODE=ADD,TRADEDAY=COMPUTE) y\n" +
                                     "DISPLAY \"mult\"\n" +
                                     "X11(PRINT=STANDARD,TRADEDAY=COMPUTE) y\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::size_t additive = r.output.find("additive"), mult = r.output.find("mult");
  ASSERT_NE(mult, std::string::npos);
  const std::string holidays = r.output.substr(0, additive);
  EXPECT_NE(holidays.find("Labor Day[8]"), std::string::npos);
  EXPECT_NE(holidays.find("\nEaster[8]"), std::string::npos);
  EXPECT_NE(holidays.find("******************************************\nAO[1995:07]"), std::string::npos)
      << holidays;
  const std::string add = r.output.substr(additive, mult - additive);
  const std::string mul = r.output.substr(mult);
  for (const char* day : {"Monday", "\nSaturday"}) {
    EXPECT_NE(add.find(day), std::string::npos) << day;
    EXPECT_NE(mul.find(day), std::string::npos) << day;
  }
  // The leap year regressor is expected in the additive run and not in the other; the leading
  // newline ties the match to the start of a line.
  EXPECT_NE(add.find("\nLeap Year"), std::string::npos);
  EXPECT_EQ(mul.find("\nLeap Year"), std::string::npos);
  EXPECT_NE(mul.find("C14. "), std::string::npos);
}

TEST(X11Modes, NoMulRunsAdditivelyWhateverModeSays) {
  ProgramFolder folder;
  // a1 has to equal a2 if NOMUL overrides MODE=MULT. a3 is the control: its gap from a1 shows that
  // the modes give different results on this series, so the equality means something.
  const ProgramResult r = folder.Run(std::string(kNoisy) + "X11(NOMUL,MODE=MULT,ADJ=a1) y\n" +
                                     "X11(MODE=ADD,ADJ=a2) y\n" + "X11(ADJ=a3) y\n" + MaxGap("same", "a1", "a2") +
                                     MaxGap("other", "a1", "a3"));
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(Largest(r, "same"), 0.0);
  EXPECT_GT(Largest(r, "other"), 1e-6);
}

TEST(X11Modes, PseudoAdditiveAndLogAdditiveRunsTrackTheTrend) {
  // The noisy series without its outlier: every adjusted value lies within
  // the noise and the end effects of the trend.
  std::string clean = kNoisy;
  // Drops everything from the line that plants the outlier, so that line must stay the last in
  // kNoisy. If its text were not found, substr would keep the whole program, outlier included.
  clean = clean.substr(0, clean.find("SET y 1995:7"));
  ProgramFolder folder;
  // Dividing by the trend makes the gaps relative, so one bound serves from 100.2 at entry 1 to
  // 148 at entry 240. The p2 run fits Easter and trading-day effects that the series does not
  // contain and must stay just as close.
  const ProgramResult r = folder.Run(
      clean + "SET trend = 100+0.2*T\n" + "X11(MODE=PSEUDOADD,ADJ=p1) y\n" +
      "X11(MODE=PSEUDOADD,EASTER=8,TRADEDAY=COMPUTE,ADJ=p2) y\n" + "X11(MODE=LOGADD,ADJ=l1,FAC=lf) y\n" +
      MaxGap("plain", "p1/trend", "1") + MaxGap("calendar", "p2/trend", "1") + MaxGap("log", "l1/trend", "1") +
      MaxGap("product", "l1*lf", "y"));
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  for (const char* tag : {"plain", "calendar", "log"}) EXPECT_LT(Largest(r, tag), 0.03) << tag;
  // LOGADD factors still combine with the adjusted series by multiplication, not by addition.
  EXPECT_LT(Largest(r, "product"), 1e-9);
}

TEST(X11Errors, InputsTheInstructionRefuses) {
  // The missing value sits at entry 5, inside the range given to X11. The short series has 35
  // months, one less than three years. LEADS=2147483647 is the largest 32-bit signed integer, so
  // the last entry plus the leads would not fit in 32 bits; the case expects an error code
  // instead.
  const struct {
    const char* name;
    const char* program;
    const char* error;
  } cases[] = {
      {"annual", "CALENDAR(A) 1950\nALLOCATE 60\nSET y = 1+T\nX11 y\n", "## 3101"},
      {"weekly", "CALENDAR(W) 2000 1 3\nALLOCATE 200\nSET y = 1+T\nX11 y\n", "## 3101"},
      {"missing", "CALENDAR(M) 1990:1\nALLOCATE 120\nSET y = 1+T\nSET y 5 5 = %NA\nX11 y 1 120\n", "## 3102"},
      {"pseudoadd with prefactors",
       "CALENDAR(M) 1990:1\nALLOCATE 120\nSET y = 1+T\nX11(MODE=PSEUDOADD,PREFACTORS=y) y\n", "## 209"},
      {"leads without extension", "CALENDAR(M) 1990:1\nALLOCATE 120\nSET y = 1+T\nX11(LEADS=2) y\n", "## 210"},
      {"too short", "CALENDAR(M) 1990:1\nALLOCATE 35\nSET y = 1+T\nX11 y\n", "## 3104"},
      {"easter window", "CALENDAR(M) 1990:1\nALLOCATE 120\nSET y = 1+T\nX11(EASTER=26) y\n", "## 3105"},
      {"leads past every entry",
       "CALENDAR(M) 1990:1\nALLOCATE 120\nSET y = 1+T\nX11(LEADS=2147483647,EXTENSION=y) y\n", "## 3107"},
      {"quarterly holidays", "CALENDAR(Q) 1990:1\nALLOCATE 40\nSET y = 1+T\nX11(LABORDAY=8) y\n", "## 3106"},
  };
  for (const auto& c : cases) {
    ProgramFolder folder;
    const ProgramResult r = folder.Run(c.program);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_NE(r.output.find(c.error), std::string::npos) << c.name << "\n" << r.output;
  }
}

}  // namespace
