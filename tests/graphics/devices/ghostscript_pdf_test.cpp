// GhostScript as an outside program: the one named by GHOSTSCRIPT or gs
// on PATH, its output name kept a plain file name, a missing program or a
// failing one told apart from a conversion, and a real conversion checked
// with pdfinfo.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/devices/ghostscript_pdf.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

// Sets GHOSTSCRIPT for one scope, or removes it when value is null, and restores the earlier state
// at the end. The environment belongs to the whole process, so without this a setting would reach
// later tests.
class GhostscriptVariable {
 public:
  explicit GhostscriptVariable(const char* value) {
    const char* old = std::getenv("GHOSTSCRIPT");
    // An unset variable and an empty one are restored differently, so the flag is kept beside the
    // text. The text is copied because setenv may invalidate the pointer from getenv.
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value) setenv("GHOSTSCRIPT", value, 1);
    else unsetenv("GHOSTSCRIPT");
  }
  ~GhostscriptVariable() {
    if (had_) setenv("GHOSTSCRIPT", old_.c_str(), 1);
    else unsetenv("GHOSTSCRIPT");
  }

 private:
  bool had_;
  std::string old_;
};

// Collects standard output only; a command that cannot be started gives an empty string, which
// then fails the field checks.
std::string CommandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  return out;
}

// The value of a "Name:   value" line of pdfinfo.
std::string Field(const std::string& info, const std::string& name) {
  // The newline ties the name to the start of a line, so a name on the very first line is not
  // found. The 2 added below skips that newline and the colon.
  const std::size_t at = info.find("\n" + name + ":");
  if (at == std::string::npos) return {};
  const std::size_t start = info.find_first_not_of(' ', at + name.size() + 2);
  return info.substr(start, info.find('\n', start) - start);
}

TEST(GhostscriptPdf, ProgramFromTheVariableElseGs) {
  {
    GhostscriptVariable v(nullptr);
    EXPECT_EQ(GhostscriptProgram(), "gs");
  }
  {
    // An empty value counts as unset.
    GhostscriptVariable v("");
    EXPECT_EQ(GhostscriptProgram(), "gs");
  }
  GhostscriptVariable v("/opt/gs/bin/gs");
  EXPECT_EQ(GhostscriptProgram(), "/opt/gs/bin/gs");
}

TEST(GhostscriptPdf, OutputNamesStayFileNames) {
  EXPECT_EQ(GhostscriptOutputArgument("/a b/c.pdf"), "-sOutputFile=/a b/c.pdf");
  // A leading | would make GhostScript pipe to a command, and %d would number the pages; ./ and
  // the doubled % keep both literal.
  EXPECT_EQ(GhostscriptOutputArgument("|rm x"), "-sOutputFile=./|rm x");
  EXPECT_EQ(GhostscriptOutputArgument("/t/p%d.pdf"), "-sOutputFile=/t/p%%d.pdf");
}

TEST(GhostscriptPdf, MissingAndFailingProgramsAreToldApart) {
  TempDir dir;
  const std::string eps = dir.Write("in.eps", "%!PS-Adobe-2.0 EPSF-2.0\n");
  {
    GhostscriptVariable v((dir.path() + "/no-such-gs").c_str());
    const GhostscriptRun run = RunGhostscriptToPdf(eps, dir.path() + "/out.pdf");
    EXPECT_EQ(run.outcome, GhostscriptRun::kNotStarted);
  }
  {
    // The program false starts, ignores its arguments and exits with 1, hence the status below.
    GhostscriptVariable v("false");
    const GhostscriptRun run = RunGhostscriptToPdf(eps, dir.path() + "/out.pdf");
    EXPECT_EQ(run.outcome, GhostscriptRun::kFailed);
    EXPECT_EQ(run.status, 1);
  }
}

TEST(GhostscriptPdf, ConvertsAnEpsWithBlanksInBothNames) {
  GhostscriptVariable v(nullptr);
  TempDir dir;
  const std::string eps = dir.Write("in put.eps",
                                    "%!PS-Adobe-2.0 EPSF-2.0\n%%BoundingBox: 0 0 200 100\n"
                                    "newpath 10 10 moveto 190 90 lineto stroke showpage\n");
  const std::string pdf = dir.path() + "/out put.pdf";
  const GhostscriptRun run = RunGhostscriptToPdf(eps, pdf);
  ASSERT_EQ(run.outcome, GhostscriptRun::kConverted);
  // The quotes keep the blank in the name from splitting it in the shell.
  const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  EXPECT_EQ(Field(info, "Pages"), "1") << info;
  // The page takes its size from the BoundingBox, 200 by 100, not from a default paper size.
  EXPECT_EQ(Field(info, "Page size"), "200 x 100 pts") << info;
}

}  // namespace
