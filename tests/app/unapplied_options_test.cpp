// Options an instruction keeps without applying: every instruction that
// has any runs a statement writing all of them, to its end, and each says
// once that it has no effect, naming the instruction and the option by
// their words. A word that is no option of the instruction is error 203.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/batch/batch_run.h"
#include "dataio/dedit_file.h"
#include "language/statements/instruction_def.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/option_words.h"
#include "tests/app/batch_session_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Series for the estimators: y on x over 60 entries.
constexpr const char* kRegressionData =
    "ALLOCATE 60\nSEED 11\nSET x = %RAN(1.0)\nSET y = 1.0 + 0.5*x + %RAN(1.0)\nSET d = y > 1.0\nSET lk = 0.0\n";
// A data file open for editing holding x and y.
constexpr const char* kEditedFile = "ALLOCATE 10\nSET x = t\nSET y = t*t\nDEDIT(NEW) work.zol\nSTORE x y\n";

// The word must be spelled as InstructionWord gives it, because it is looked up among the
// instructions found in the table; it also names the program's file and appears in the expected
// warnings.
struct UnappliedCase {
  const char* word;     // the instruction
  std::string program;  // writes each of its unapplied options
};

// One statement per instruction, with every option it does not apply.
std::vector<UnappliedCase> UnappliedCases() {
  // Held as std::string so that the literals in the table can be joined to it with +.
  const std::string reg = kRegressionData;
  // Programs that build on neither text bring their own ALLOCATE where they need one.
  const std::string file = kEditedFile;
  // Each program must write every option the table marks as unapplied for its instruction and must
  // otherwise run without a message, since the test counts both. Set-up statements therefore
  // supply what the statement refers to: MCOV's program first estimates a LINREG for the residuals
  // u, and DATA's writes x.csv with COPY before reading it. Options that do take effect may stand
  // beside the others.
  return {
      {"ALLOCATE", "ALLOCATE(REGRESSORS=5,CMOMENT=3) 20\n"},
      {"FRML", "ALLOCATE 10\nSET r = 0.0\nNONLIN a\nFRML(RESIDUALS=r) f y = a*t\n"},
      {"LINREG", reg + "LINREG(WINDOW=\"w\",CENTER,NOZUDEP,CVCRIT=0.1,LIKELIHOOD=lk) y\n# CONSTANT x\n"},
      {"CMOMENT", reg + "CMOMENT(EXTEND=ZEROS)\n# CONSTANT x y\n"},
      {"MCOV", reg + "LINREG(NOPRINT) y / u\n# CONSTANT x\nDECLARE RECTANGULAR m(2,1)\n"
                     "MCOV(NOZUDEP,MASK=m) / u\n# CONSTANT x\n"},
      {"FIND", "NONLIN x\nDECLARE REAL f\nCOMPUTE x=0.0\nFIND(SUBITERATIONS=5) MINIMUM f\nCOMPUTE f=(x-2.0)^2\n"
               "END FIND\n"},
      {"MAXIMIZE", reg + "NONLIN mu sigma\nCOMPUTE mu = 0.0, sigma = 1.0\n"
                         "FRML logl = -log(sigma) - 0.5*((y - mu)/sigma)**2\nMAXIMIZE(RECURSIVE) logl\n"},
      {"LQPROG", "LQPROG(GE=1,INITIAL=||1.0,1.0||) x ||1.0,2.0|| ||1.0,1.0|| ||2.0||\n"},
      {"NLLS", reg + "NONLIN a b\nFRML f y = a + b*x\nCOMPUTE a=1.0, b=0.1\nNLLS(FRML=f,SECOND,CENTER,NOZUDEP) y\n"},
      {"NLSYSTEM", reg + "NONLIN a b c\nFRML f1 y = a + b*x\nFRML f2 d = c + b*x\n"
                         "COMPUTE a = 0.0, b = 0.1, c = 1.0\nNLSYSTEM(SV=%IDENTITY(2),DFC=1) / f1 f2\n"},
      {"SUR", reg + "EQUATION e1 y\n# CONSTANT x\nEQUATION e2 d\n# CONSTANT x\n"
                    "SUR(OPTIMALWEIGHTS,SECOND,UNRAVEL) 2\n# e1\n# e2\n"},
      {"AR1", reg + "AR1(SPREAD=1.0) y\n# CONSTANT x\n"},
      {"PFORM", "ALLOCATE 4\nSET a = t\nSET b = 10*t\nDECLARE VECTOR v(2)\nPFORM(INPUT=INDIV,ID=v,TID=v) s\n# a b\n"},
      {"PREGRESS", "CALENDAR(PANELOBS=5)\nALLOCATE 8//5\nSEED 8\nSET x = %RAN(1.0)\nSET y = 1.0 + 0.5*x + %RAN(1.0)\n"
                   "PREGRESS(METHOD=FIXED,ABSORB=INDIVIDUAL,UNRAVEL) y\n# x\n"},
      {"PSTATS", "CALENDAR(PANELOBS=5)\nALLOCATE 6//5\nSEED 8\nSET x = %RAN(1.0)\nPSTATS(AR1) x\n"},
      {"STWISE", reg + "STWISE(UNRAVEL) y\n# CONSTANT x\n"},
      {"PRBIT", reg + "PRBIT(UNRAVEL,LIKELIHOOD=lk) d\n# CONSTANT x\n"},
      {"LGT", reg + "LGT(UNRAVEL,LIKELIHOOD=lk) d\n# CONSTANT x\n"},
      {"LDV", reg + "DECLARE VECTOR[SERIES] dv\nLDV(CENSOR=LOWER,LOWER=0.0,UNRAVEL,SPREAD=1.0,LIKELIHOOD=lk,DERIVES=dv) y\n"
                    "# CONSTANT x\n"},
      {"DDV", reg + "DECLARE VECTOR[SERIES] dv\nDDV(UNRAVEL,SPREAD=1.0,LIKELIHOOD=lk,DERIVES=dv) d\n# CONSTANT x\n"},
      {"NNLEARN", "ALLOCATE 20\nSET x = t/20.0\nSET y = sin(3.0*x)\n"
                  "NNLEARN(NOTRACE,ITERATIONS=10,THETA=2.0,XMIN=0.0,XMAX=1.0,PRINT)\n# x\n# y\n"},
      {"NPREG", reg + "NPREG(SPREAD=1.0) y x / gx fx\n"},
      {"BOXJENK", reg + "BOXJENK(AR=1,FORECAST=lk,STEPS=3,LIKELIHOOD=lk) y\n"},
      {"CVMODEL", "ALLOCATE 50\nSEED 4\nSET u1 = %RAN(1.0)\nSET u2 = 0.5*u1 + %RAN(1.0)\nVCV(NOPRINT)\n# u1 u2\n"
                  "NONLIN b21\nCOMPUTE b21 = 0.0\nCVMODEL(OBS=50,VCV,A=||1.0,0.0|b21,1.0||) %SIGMA\n"},
      {"ESMOOTH", "ALLOCATE 30\nSET y = 10 + 0.5*t\nESMOOTH(TREND=LINEAR,WINDOW=\"w\") y\n"},
      {"DLM", reg + "NONLIN sv\nCOMPUTE sv = 1.0\nDECLARE SYMMETRIC h(1,1)\nCOMPUTE h(1,1) = 1.0\n"
                    "DLM(A=1.0,C=1.0,Y=y,SW=0.1,SV=sv,PRESAMPLE=DIFFUSE,METHOD=BFGS,HESSIAN=h) 1 60\n"},
      {"DSGE", "ALLOCATE 10\nSET k = 0.0\nCOMPUTE s = 0.3, a = 0.36\nFRML fk k = s*k{1}^a\nGROUP m fk\n"
               "DSGE(MODEL=m,EXPAND=LOG,DEFINE=e) k<<0.2\n"},
      {"SYSTEM", reg + "SYSTEM(KALMAN,MODEL=v)\nVARIABLES y x\nLAGS 1\nDETERMINISTIC CONSTANT\nEND(SYSTEM)\n"},
      {"ESTIMATE", reg + "SYSTEM(MODEL=v)\nVARIABLES y x\nLAGS 1\nDETERMINISTIC CONSTANT\nEND(SYSTEM)\n"
                         "ESTIMATE(NOPRINT,LAGS=1,TITLE=\"t\")\n"},
      {"KALMAN", reg + "SYSTEM\nVARIABLES y x\nLAGS 1\nDETERMINISTIC CONSTANT\nEND(SYSTEM)\n"
                       "ESTIMATE(NOPRINT) 2 50\nKALMAN(SMPL=1,TITLE=\"t\")\n"},
      {"DATA", "ALLOCATE 5\nSET x = t\nOPEN COPY x.csv\nCOPY(FORMAT=CDF,ORG=COL) / x\nCLOSE COPY\n"
               "DECLARE HASH[STRING] h\nOPEN DATA x.csv\nDATA(FORMAT=CDF,ORG=COL,MAP=h,REVERSE,INDEX=\"i\") / x\n"},
      {"COPY", "ALLOCATE 5\nSET x = t\nOPEN COPY x.csv\nCOPY(FORMAT=CDF,ORG=COL,VERBOSE,SERIES=\"s\") / x\n"},
      {"INPUT", "INPUT(SINGLE) a b\n1.5 2.5\n"},
      {"QUERY", "COMPUTE a = 1.0\nQUERY(VARYING,STATUS=ok) a\n"},
      {"REPORT", "REPORT(ACTION=DEFINE)\nREPORT(ATROW=1,ATCOL=1,PART=BODY,HLINE) \"x\" 1.5\n"},
      {"MESSAGE", "MESSAGE(BUTTONS=||\"a\"||) \"hello\"\n"},
      {"CNTRL", "CNTRL(CLEAR,INTERRUPT,TRACE)\n"},
      {"DEBUG", "DEBUG(I1=1,I2=2,R1=1.0,R2=2.0)\n"},
      {"INCLUDE", file + "INCLUDE(CLASS=1.0) z x\n"},
      {"DREPLACE", file + "DREPLACE(CLASS=1.0) x\n"},
      {"RENAME", file + "RENAME(CLASS=1.0) y squares\n"},
      {"STORE", file + "SET z = 2*t\nSTORE(CLASS=1.0,NUMBER=2) z\n"},
      {"PRTSER", file + "PRTSER(ACROSS=2,VERBOSE,PICTURE=\"*.##\",SERIES=\"s\") y\n"},
      {"GRAPH", "ALLOCATE 20\nSET y = sin(t/3.0)\nGSAVE(FORMAT=PNG) \"g*.png\"\nGRAPH(SAMESCALE) 1\n# y\n"},
      {"SCATTER", "ALLOCATE 20\nSET x = t\nSET y = t*t\nGSAVE(FORMAT=PNG) \"s*.png\"\nSCATTER(SAMESCALE,SORT) 1\n# x y\n"},
      {"GCONTOUR", "GSAVE(FORMAT=PNG) \"c*.png\"\nDECLARE VECTOR gx(5) gy(5)\nDECLARE RECTANGULAR fxy(5,5)\n"
                   "EWISE gx(i) = i\nEWISE gy(i) = i\nEWISE fxy(i,j) = gx(i)**2 + gy(j)**2\n"
                   "GCONTOUR(X=gx,Y=gy,F=fxy,SAMESCALE,VMAX=1.0,VMIN=0.0,HMAX=1.0,HMIN=0.0)\n"},
      {"GBOX", reg + "GSAVE(FORMAT=PNG) \"b*.png\"\nGBOX(SAMESCALE) 1\n# y\n"},
      {"FILTER", "ALLOCATE 10\nSET x = t\nDECLARE RECTANGULAR m(1,1)\nFILTER(TYPE=FLAT,WIDTH=3,END=m) x / fx\n"},
      {"BOOT", "ALLOCATE 5\nBOOT(SMPL=1) ix 1 5\n"},
      {"DUMMY", "ALLOCATE 10\nDUMMY(EASTER=1,THANKSGIVING=1,LABORDAY=1,AO=3) d\n"},
      {"X11", "CALENDAR(M) 2000:1\nALLOCATE 2004:12\nSEED 12\nSET y = 100.0*(1.0 + 0.1*sin(2*%PI*t/12))\n"
              "EQUATION e y\n# CONSTANT\nDECLARE VECTOR w(7)\nX11(LAGS=1,DAYWEIGHTS=w,EQUATION=e) y\n"},
      {"TABLE", reg + "BOOT ix 1 60\nTABLE(SHUFFLE=ix) / x y\n"},
      {"RESTRICT", reg + "LINREG(NOPRINT) y\n# CONSTANT x\nRESTRICT(VECTOR) 1\n# 2\n# 1.0 0.5\n"},
      {"MRESTRICT", reg + "LINREG(NOPRINT) y\n# CONSTANT x\nMRESTRICT(VECTOR) 1 ||0.0,1.0|| ||0.5||\n"},
      {"GARCH", reg + "GARCH(P=1,Q=1,NOPRINT,EXPONENTIAL,METHOD=SIMPLEX,FMEAN=fm,FH=fh,FVARIANCE=fv) / y\n"},
      {"MODIFY", "ALLOCATE 10\nSET x = t\nEQUATION(COEFFS=||1.0,2.0||) e x\n# CONSTANT x{1}\nMODIFY(UNRAVEL) e\n"},
  };
}

// The instructions' words and, for each, the words of the options it
// keeps without applying.
std::map<std::string, std::vector<std::string>> UnappliedByInstruction() {
  // An entry is made only when a first unapplied option is found, so an instruction that applies
  // all its options is absent from the map. The test relies on that when it looks up a case's
  // word.
  std::map<std::string, std::vector<std::string>> out;
  // Instruction codes start at 1 while the table is indexed from 0, hence the code - 1 below.
  for (int code = 1; code <= InstructionCount(); ++code) {
    const InstructionDef& row = ::InstructionTable()[code - 1];
    // Runs parallel to the descriptors: words[i] is the word of the option that d points to on
    // pass i.
    const std::vector<std::string> words = OptionWordsAt(row.firstOption, row.optionCount);
    const std::int32_t* d = OptionDescriptorStream() + row.firstOption;
    // Descriptors differ in length, so d can only move on by the length of the one it stands on; i
    // and d must advance together or an option would be paired with another's word.
    for (int i = 0; i < row.optionCount; ++i, d += DescriptorLength(d))
      if (OptionUnapplied(d) == code) out[InstructionWord(code)].push_back(words[static_cast<std::size_t>(i)]);
  }
  return out;
}

// Counts the places where part starts in text. The search resumes one character after each hit, so
// overlapping hits count too: "aa" occurs twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class UnappliedOptions : public BatchSessionFixture {
 protected:
  // The cases leave a data file open for editing: it goes before its unit.
  void TearDown() override {
    DiscardDedit();
    BatchSessionFixture::TearDown();
  }
  // Runs the program and gives its output.
  std::string Run(const std::string& name, const std::string& program, BatchResult& result) {
    // The output lands beside the program under the same name with .out. Runs within a test share
    // the folder, so each needs a name of its own to keep its files apart.
    result = RunBatchFile(dir_.Write(name + ".zpf", program));
    return testsupport::ReadFile(dir_.path() + "/" + name + ".out");
  }
};

TEST_F(UnappliedOptions, EveryInstructionRunsWithThemAndWarnsOncePerOption) {
  // Taken from the instruction table rather than from the cases, so an option newly marked as
  // unapplied is expected here at once and fails until a program writes it.
  const std::map<std::string, std::vector<std::string>> unapplied = UnappliedByInstruction();
  std::set<std::string> covered;
  for (const UnappliedCase& c : UnappliedCases()) {
    covered.insert(c.word);
    const auto options = unapplied.find(c.word);
    // Stops the test here, since the loop below reads through this iterator. It also catches a
    // case left behind after its instruction has come to apply all its options.
    ASSERT_NE(options, unapplied.end()) << c.word << " keeps no option without applying it";
    BatchResult result;
    // The DISPLAY is added after the case, so the run still has a statement to execute once the
    // options have been warned about.
    const std::string out = Run(c.word, c.program + "DISPLAY \"ran\"\n", result);
    EXPECT_EQ(result, BatchResult::kCompleted) << c.word << "\n" << out;
    // Counts the warnings expected, one for each option, for the comparison after the loop: an
    // instruction with two unapplied options must give exactly two "## " marks in its output, and
    // a further message of any number breaks the equality.
    std::size_t warnings = 0;
    for (const std::string& option : options->second) {
      // The text runs from the mark to the line end, so an option whose word begins with another
      // option's word cannot be counted for it.
      const std::string warning = std::string("## 3230 ") + c.word + ": the option " + option + " has no effect\n";
      EXPECT_EQ(Occurrences(out, warning), 1u) << warning << out;
      ++warnings;
    }
    // Nothing else is said to be wrong.
    EXPECT_EQ(Occurrences(out, "## "), warnings) << c.word << "\n" << out;
  }
  // The reverse check: an instruction with unapplied options but no program in the table is
  // reported by its word.
  for (const auto& [word, options] : unapplied) EXPECT_TRUE(covered.count(word)) << word << " has no case";
}

// Once a run: written again, in a compiled block or in DEF.., the option
// says nothing more; the next run (a new language state) warns again.
TEST_F(UnappliedOptions, EachWarnsOnceARun) {
  // The options are repeated in different ways. EASTER is written in two plain statements and
  // again on three passes of the loop, five executions in all; THANKSGIVING appears only inside
  // the loop; LABORDAY appears only in the two DEFAULT statements. Each must still give one
  // warning.
  const std::string program =
      "ALLOCATE 10\nDUMMY(EASTER=1,AO=3) d\nDUMMY(EASTER=2,AO=4) d\nDO i=1,3\n  DUMMY(EASTER=i,THANKSGIVING=i,AO=3) d\n"
      "END DO\nDEFAULT DUMMY(LABORDAY=1)\nDEFAULT DUMMY(LABORDAY=2)\nDISPLAY d(3) d(4)\n";
  // Both runs happen in the same process, so the second one shows that the record of warnings
  // already given does not carry over: it must again find each warning exactly once.
  for (int run = 0; run < 2; ++run) {
    BatchResult result;
    const std::string out = Run("once" + std::to_string(run), program, result);
    EXPECT_EQ(result, BatchResult::kCompleted) << out;
    for (const char* option : {"EASTER", "THANKSGIVING", "LABORDAY"})
      EXPECT_EQ(Occurrences(out, std::string("## 3230 DUMMY: the option ") + option + " has no effect\n"), 1u)
          << option << "\n" << out;
    // The warning follows the statement that wrote the option.
    EXPECT_NE(out.find("DUMMY(EASTER=1,AO=3) d\n## 3230 DUMMY: the option EASTER"), std::string::npos) << out;
    // The ignored options leave the applied one working. The last DUMMY executed is the loop's,
    // with AO=3, so d(3) shows 1 and d(4) shows 0, although the second statement had asked for
    // AO=4.
    EXPECT_NE(out.find("\n            1             0\n"), std::string::npos) << out;
  }
}

// A word that is an option of other instructions but not of this one is
// unknown here: error 203 names it, whatever the instruction.
TEST_F(UnappliedOptions, AWordThatIsNoOptionOfTheInstructionIsUnknown) {
  // Counts the instructions really run, for the check at the end.
  int tried = 0;
  // Starts after the last control code, so the control instructions are left out.
  for (int code = kLastControlCode + 1; code <= InstructionCount(); ++code) {
    const InstructionDef& row = ::InstructionTable()[code - 1];
    // Gathers every spelling to be avoided for this instruction: the tokens of its own descriptors
    // and, below, the aliases listed under its code. Without the aliases, a word the instruction
    // does accept could be picked as unknown.
    std::set<std::string> own;
    const std::int32_t* d = OptionDescriptorStream() + row.firstOption;
    for (int i = 0; i < row.optionCount; ++i, d += DescriptorLength(d)) own.insert(OptionTokenTable()[d[kDescToken]].text);
    for (int a = 0; a < OptionAliasCount(); ++a)
      if (OptionAliasTable()[a].code == code) own.insert(OptionAliasTable()[a].alias);
    std::string other;
    // Takes the first three-character token that this instruction does not have and stops there.
    // Being a real option elsewhere, it tests that options are looked up per instruction and not
    // in the vocabulary as a whole.
    for (int t = 0; t < OptionTokenCount() && other.empty(); ++t) {
      const std::string token = OptionTokenTable()[t].text;
      if (token.size() == 3 && !own.count(token)) other = token;
    }
    // Without such a token there would be nothing to write between the parentheses below.
    ASSERT_FALSE(other.empty()) << row.key;
    const std::string word = InstructionWord(code);
    // END(RESET) and END(SYSTEM) read their parenthesis as a word.
    if (word.find('(') != std::string::npos) continue;
    BatchResult result;
    // The appended X makes the written word longer than the token, and the message must repeat it
    // whole: token ROB would be written and reported as ROBX. The file is named by code, which is
    // unique to the instruction.
    const std::string out = Run("unknown" + std::to_string(code), word + "(" + other + "X)\n", result);
    // Unlike an unapplied option, which only warns and lets the run complete, an unknown one ends
    // it. The program is a single line without supplementary cards, so the option must be rejected
    // before anything else is asked for.
    EXPECT_EQ(result, BatchResult::kStoppedOnError) << word;
    EXPECT_NE(out.find("## 203 Unknown option " + other + "X"), std::string::npos) << word << "\n" << out;
    ++tried;
  }
  // Keeps the test from passing with little or nothing checked, for instance if the table came up
  // empty or the skip above matched too many words.
  EXPECT_GT(tried, 200);
}

}  // namespace
