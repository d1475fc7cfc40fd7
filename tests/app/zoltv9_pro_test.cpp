// Runs the built zoltv9_pro as a child process, without a display, with
// settings from a private configuration folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ReadFile;

// Every test has its own temporary folder, which serves as working directory, configuration home
// and place of the captured error text. Each Run replaces errors_, so a test has to check it
// before it runs the program again.
class ProgramRunTest : public testing::Test {
 protected:
  // Runs zoltv9_pro with the arguments in the temporary folder; returns
  // its exit status and keeps its standard error.
  int Run(const std::string& arguments) {
    // Both display variables are removed, so a command line that needs a window fails at once even
    // on a desktop. The paths are quoted, but the arguments are not: the shell splits them into
    // words, and a test can add a redirection such as >usage.txt.
    const std::string command = "cd '" + dir_.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" +
                                dir_.path() + "/config' '" + testsupport::BuildDir() + "/zoltv9_pro' " + arguments +
                                " 2>'" + dir_.path() + "/stderr.txt'";
    const int raw = std::system(command.c_str());
    errors_ = ReadFile(dir_.path() + "/stderr.txt");
    // std::system returns a wait status, not an exit status. An ending without an exit status
    // becomes -1, which no exit status can equal.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  // The name may include folders, as in sub/b.prg; they are created first. For a plain name the
  // parent is the temporary folder itself, and nothing is created.
  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir_.path() + "/" + name).parent_path());
    return dir_.Write(name, text);
  }
  std::string Output(const std::string& name) { return ReadFile(dir_.path() + "/" + name); }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir_.path() + "/" + name); }

  testsupport::TempDir dir_;
  std::string errors_;
};

// The output goes to the program's own folder, not to the working directory: sub/b.prg gives
// sub/b.out. The label after HALT comes back in capitals.
TEST_F(ProgramRunTest, EachProgramWritesItsOutputBesideIt) {
  Write("a.zpf", "* first\nHALT\n");
  Write("sub/b.prg", "HALT b\n");
  EXPECT_EQ(Run("-RUN a.zpf sub/b.prg"), 0) << errors_;
  EXPECT_EQ(Output("a.out"), "* first\nHALT\n\n\nNormal Completion\n");
  EXPECT_EQ(Output("sub/b.out"), "HALT b\n\n\nNormal Completion. Halt at B\n");
  EXPECT_EQ(errors_, "");
}

// The exit status is 1 although the second program completes. The first output stops at the
// failing line with its message number, so line three must not appear in it.
TEST_F(ProgramRunTest, AnErrorEndsItsProgramAndTheNextProgramStillRuns) {
  Write("c.zpf", "* line one\nFROBNICATE now\n* line three\n");
  Write("d.zpf", "HALT\n");
  EXPECT_EQ(Run("-RUN c.zpf d.zpf"), 1);
  const std::string c = Output("c.out");
  EXPECT_NE(c.find("FROBNICATE <<<<\n## 301 "), std::string::npos) << c;
  EXPECT_EQ(c.find("line three"), std::string::npos) << c;
  EXPECT_EQ(Output("d.out"), "HALT\n\n\nNormal Completion\n");
  EXPECT_NE(errors_.find("c.zpf stopped on an error"), std::string::npos) << errors_;
}

// Status 2 marks a command line that cannot be carried out, status 1 a program that failed or
// could not be opened. Switches take either a dash or a slash, in either case, but must match in
// full: -RUNNER is not taken for -RUN. With -minimized the program runs without a display, as with
// -RUN.
TEST_F(ProgramRunTest, CommandLinesAndTheirExitStatus) {
  Write("a.zpf", "HALT\n");
  Write("lib/inside.prg", "HALT\n");
  struct Case {
    std::string arguments;
    int status;
    std::string error;  // part of standard error; empty: none at all
  };
  const Case cases[] = {
      {"-run a.zpf", 0, ""},
      {"/RUN a.zpf", 0, ""},
      {"-minimized a.zpf", 0, ""},
      {"-MINIMIZED", 2, "needs at least one program file"},
      {"", 2, "Create Window Failed: no display"},
      {"-RUNNER a.zpf", 2, "zoltv9_pro: unknown switch -RUNNER\nUsage: zoltv9_pro -RUN"},
      {"-RUN /x a.zpf", 2, "unknown switch /x\nUsage:"},
      {"-RUN -Dn=5 -proc=a.zpf a.zpf", 0, ""},
      {"a.zpf", 2, "Create Window Failed: no display"},  // the workbench would open it in an editor
      {"-RUN", 2, "needs at least one program file"},
      {"-RUN missing.zpf a.zpf", 1, "cannot open program file missing.zpf: No such file or directory"},
      {"-RUN lib a.zpf", 1, "cannot open program file lib: Is a directory"},
  };
  // The cases share one folder, so a.out from an earlier case is still there when the next one
  // starts. An output left by a previous run does not stop a program.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments), c.status) << c.arguments;
    if (c.error.empty()) {
      EXPECT_EQ(errors_, "") << c.arguments;
    } else {
      EXPECT_NE(errors_.find(c.error), std::string::npos) << c.arguments << ": " << errors_;
    }
  }
}

// A request for help prints the usage and the help pages' folder (the one
// built beside the program) on standard output, runs nothing and ends with
// 0, with or without -RUN; an unknown switch prints the same on standard
// error and ends with 2.
TEST_F(ProgramRunTest, HelpPrintsTheUsageAndRunsNothing) {
  Write("a.zpf", "HALT\n");
  // The expected folder is brought to its canonical form, without links or dot parts, to match the
  // path printed.
  const std::string folder =
      std::filesystem::weakly_canonical(testsupport::BuildDir() + "/help").string() + "/ (start with index.html)\n";
  // The last case names a program as well, so the missing a.out shows that help takes precedence
  // over -RUN.
  for (const std::string arguments : {"--help", "-h", "-?", "/?", "-HELP -RUN a.zpf"}) {
    EXPECT_EQ(Run(arguments + " >usage.txt"), 0) << arguments;
    const std::string usage = Output("usage.txt");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with the usage line.
    EXPECT_EQ(usage.rfind("Usage: zoltv9_pro -RUN [-PROC=file] [-Dname=value ...] program ...\n", 0), 0u)
        << arguments;
    EXPECT_NE(usage.find("2 a bad command line"), std::string::npos) << arguments;
    EXPECT_NE(usage.find("\nHelp pages: " + folder), std::string::npos) << arguments << ": " << usage;
    EXPECT_EQ(errors_, "") << arguments;
    EXPECT_FALSE(Exists("a.out")) << arguments;
  }
  EXPECT_EQ(Run("--bogus a.zpf >usage.txt"), 2);
  EXPECT_EQ(Output("usage.txt"), "");
  EXPECT_EQ(errors_.rfind("zoltv9_pro: unknown switch --bogus\nUsage: zoltv9_pro -RUN", 0), 0u) << errors_;
  EXPECT_NE(errors_.find("\nHelp pages: " + folder), std::string::npos) << errors_;
  EXPECT_FALSE(Exists("a.out"));
}

// Replacing the extension of p.out by .out gives the same name. The refusal has to come before the
// output is opened, or the program's text would be lost; the unchanged contents show that.
TEST_F(ProgramRunTest, AProgramWhoseOutputWouldBeItselfIsRefused) {
  Write("p.out", "HALT\n");
  EXPECT_EQ(Run("-RUN p.out"), 1);
  EXPECT_EQ(Output("p.out"), "HALT\n");
  EXPECT_NE(errors_.find("its output file would be the program itself"), std::string::npos) << errors_;
}

// a.zpf and a.prg both write a.out: the later one is not run, so the
// earlier one's output is kept; programs without a clash still run.
TEST_F(ProgramRunTest, AProgramWhoseOutputAnEarlierProgramWroteIsRefused) {
  Write("a.zpf", "HALT zpf\n");
  Write("a.prg", "HALT prg\n");
  Write("b.zpf", "HALT\n");
  struct Case {
    std::string arguments;
    std::string refused;  // what standard error names
    std::string output;
    std::string earlier;
  };
  // The second case names one file in two spellings, a.zpf and ./a.zpf. The clash is still found,
  // and the message repeats each name as it was typed.
  const Case cases[] = {
      {"a.zpf a.prg b.zpf", "a.prg", "a.out", "a.zpf"},
      {"a.zpf b.zpf ./a.zpf", "./a.zpf", "./a.out", "a.zpf"},
  };
  for (const Case& c : cases) {
    // Both outputs are removed so that the checks below see only what this case writes. Removing a
    // file that is not there is no error, which matters in the first case.
    std::filesystem::remove(dir_.path() + "/a.out");
    std::filesystem::remove(dir_.path() + "/b.out");
    EXPECT_EQ(Run("-RUN " + c.arguments), 1) << c.arguments;
    EXPECT_EQ(Output("a.out"), "HALT zpf\n\n\nNormal Completion. Halt at ZPF\n") << c.arguments;
    EXPECT_TRUE(Exists("b.out")) << c.arguments;
    EXPECT_EQ(errors_, "zoltv9_pro: " + c.refused + " not run: its output file " + c.output +
                           " would replace that of " + c.earlier + "\n")
        << c.arguments;
  }
}

// Each program would stop on an error if it were reached. Status 0 and the halt at START in both
// outputs show that the start-up file ran before each of them, and that its HALT ended the session
// there.
TEST_F(ProgramRunTest, TheStartUpFileRunsFirstInEverySession) {
  Write("lib/start.prg", "HALT start\n");
  Write("a.zpf", "FROBNICATE\n");
  Write("b.zpf", "FROBNICATE\n");
  EXPECT_EQ(Run("-RUN -PROC=lib/start.prg a.zpf b.zpf"), 0) << errors_;
  EXPECT_EQ(Output("a.out"), "\n\nNormal Completion. Halt at START\n");
  EXPECT_EQ(Output("b.out"), "\n\nNormal Completion. Halt at START\n");
}

// The settings file must exist before Run, which passes the config folder on as XDG_CONFIG_HOME.
TEST_F(ProgramRunTest, TheBatchSettingNamesTheOutputExtension) {
  Write("config/Quenmark/ZOLT.ini", "[Software\\Quenmark\\ZOLT]\nBATCH=.lst\n");
  Write("a.zpf", "HALT\n");
  EXPECT_EQ(Run("-RUN a.zpf"), 0) << errors_;
  EXPECT_TRUE(Exists("a.lst"));
  EXPECT_FALSE(Exists("a.out"));
}

}  // namespace

// The missing value %NA is read back as NaN, which is unequal even to itself and so needs isnan.
// The other two numbers, 1.5 and 3, are exact in binary and can be compared directly.
TEST(ProgramFolderTest, TaggedNumbersReadBackWhatAProgramDisplays) {
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult r = folder.Run("COMPUTE a = 1.5, b = %NA\nDISPLAY \"vals\" a b 2*a\n");
  ASSERT_EQ(r.status, 0) << r.errors << r.output;
  const std::vector<double> v = testsupport::TaggedNumbers(r.output, "vals");
  ASSERT_EQ(v.size(), 3u) << r.output;
  EXPECT_EQ(v[0], 1.5);
  EXPECT_TRUE(std::isnan(v[1]));
  EXPECT_EQ(v[2], 3.0);
}
