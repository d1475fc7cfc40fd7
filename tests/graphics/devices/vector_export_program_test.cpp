// GSAVE to EPS, PDF, HP-GL and PIC from batch runs: the files checked
// line by line and byte by byte, the EPS rendered by GhostScript and the
// PDF read by poppler's pdfinfo and pdftoppm.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;

const char* const kQuarterly = "CALENDAR(Q) 1990 1\nSET x 1 8 = t\n";

std::string ExportCommandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// The "Name: value" field of pdfinfo's report.
std::string InfoField(const std::string& info, const std::string& name) {
  for (const std::string& line : Lines(info))
    if (line.rfind(name + ":", 0) == 0) return line.substr(line.find_first_not_of(' ', name.size() + 1));
  return {};
}

// Names of temporary files left in a folder: the EPS files made for
// GhostScript and the new files that replace a PDF when complete.
std::string Leftovers(const std::string& folder) {
  std::string names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".eps") != std::string::npos || name.find(".pdf.") != std::string::npos) names += name + " ";
  }
  return names;
}

// Sets an environment variable for the life of the object.
class Environment {
 public:
  Environment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) had_ = true, old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~Environment() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(VectorExport, EpsHeadersBoxesAndRenderingInBothOrientations) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kQuarterly) +
                              "GSAVE(FORMAT=PORTRAIT) \"p*.eps\"\nGRAPH(HEADER=\"EPS (test)\") 1\n# x\n"
                              "GSAVE(FORMAT=LANDSCAPE) \"l*.eps\"\nGRAPH(HEADER=\"EPS (test)\") 1\n# x\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  for (const char* name : {"p1.eps", "l2.eps"}) {
    const bool portrait = name[0] == 'p';
    const std::string eps = folder.Read(name);
    const std::vector<std::string> lines = Lines(eps);
    ASSERT_GT(lines.size(), 5u) << name;
    EXPECT_EQ(lines[0], "%!PS-Adobe-2.0 EPSF-2.0");
    EXPECT_EQ(lines[1], "%%Creator: Korvane Pro (32-bit)");
    EXPECT_EQ(lines[2].rfind("%%CreationDate: ", 0), 0u);
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(lines[3].c_str(), "%%%%BoundingBox: 0 0 %d %d", &width, &height), 2) << lines[3];
    EXPECT_EQ(Count(eps, "%%BoundingBox"), 1);
    EXPECT_EQ(portrait, width > height) << width << " " << height;
    EXPECT_EQ(lines[4].rfind("/ZGFHORZ ", 0), 0u);
    EXPECT_EQ(portrait, lines[4].find("/ROTATE 0 def") != std::string::npos);
    EXPECT_NE(eps.find("(EPS \\(test\\))"), std::string::npos);
    EXPECT_EQ(Count(eps, "%%Page: "), 1);
    EXPECT_EQ(lines.back(), "%%Pages: 1");

    // GhostScript draws it at the box's size, without a complaint, and
    // draws something.
    const std::string png = folder.path() + "/" + name + ".png";
    const std::string complaints = ExportCommandOutput("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r72 "
                                                 "-sOutputFile='" + png + "' '" + folder.path() + "/" + name + "' 2>&1");
    EXPECT_EQ(complaints, "") << name;
    const std::vector<double> v = testsupport::PythonInFolder(folder, std::string(R"(
from PIL import Image
im = Image.open(')") + name + R"(.png').convert('L')
print(im.width, im.height, sum(1 for p in im.getdata() if p < 128))
)");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], width);
    EXPECT_EQ(v[1], height);
    EXPECT_GT(v[2], 1000) << name;  // the frame, the line and the texts
  }
}

TEST(VectorExport, PdfPagesInBothOrientations) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kQuarterly) +
                              "GSAVE(FORMAT=PDF) \"d*.pdf\"\nGRAPH(HEADER=\"PDF\") 1\n# x\n"
                              "GSAVE(FORMAT=LPDF) \"d*.pdf\"\nGRAPH(HEADER=\"PDF\") 1\n# x\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  for (const char* name : {"d1.pdf", "d2.pdf"}) {
    const std::string path = folder.path() + "/" + name;
    const std::string info = ExportCommandOutput("pdfinfo '" + path + "' 2>&1");
    EXPECT_EQ(InfoField(info, "Pages"), "1") << info;
    double width = 0, height = 0;
    ASSERT_EQ(std::sscanf(InfoField(info, "Page size").c_str(), "%lf x %lf", &width, &height), 2) << info;
    EXPECT_EQ(name[1] == '1', width > height) << info;
    EXPECT_EQ(std::system(("pdftoppm -r 20 -png '" + path + "' '" + path + "' >/dev/null 2>&1").c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(path + "-1.png"));
  }
  EXPECT_EQ(Leftovers(folder.path()), "");
}

TEST(VectorExport, TextsBeyondAsciiReadBackAsWrittenFromEpsAndPdf) {
  ProgramFolder folder;
  // Texts and a font name whose UTF-8 holds bytes 0x80 to 0x9F (the
  // euro, the en dash); alpha has no glyph in the fonts.
  const auto run = folder.Run(std::string(kQuarterly) +
                              "GSAVE(FORMAT=PORTRAIT) \"u*.eps\"\nSPGRAPH\n"
                              "GRAPH(HEADER=\"caf\xC3\xA9 \xE2\x82\xAC 1990\xE2\x80\x93" "2000\") 1\n# x\n"
                              "GRT(FONT=\"Ari\xC3\xA1l\xE2\x82\xAC\",POS=LOL) \"Z\xC3\xBCrich \xCE\xB1=5%\"\n"
                              "SPGRAPH(DONE)\n"
                              "GSAVE(FORMAT=PDF) \"u*.pdf\"\nGRAPH(HEADER=\"na\xC3\xAFve \xC2\xA3 \xE2\x82\xAC\") 1\n# x\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const std::string eps = folder.Read("u1.eps");
  int high = 0;
  for (const char c : eps) high += static_cast<unsigned char>(c) >= 0x80;
  EXPECT_EQ(high, 0);  // 7-bit text throughout
  const struct {
    const char* file;
    std::vector<std::string> texts;
  } cases[] = {
      {"u1.eps", {"caf\xC3\xA9 \xE2\x82\xAC 1990\xE2\x80\x93" "2000", "Z\xC3\xBCrich ?=5%"}},
      {"u2.pdf", {"na\xC3\xAFve \xC2\xA3 \xE2\x82\xAC"}},
  };
  for (const auto& c : cases) {
    const std::string path = folder.path() + "/" + c.file;
    const std::string text = ExportCommandOutput("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=txtwrite "
                                           "-sOutputFile=- '" + path + "' 2>&1");
    for (const std::string& t : c.texts) EXPECT_NE(text.find(t), std::string::npos) << c.file << ":\n" << text;
    EXPECT_EQ(text.find("Error"), std::string::npos) << text;
  }
}

TEST(VectorExport, GhostscriptMissingOrFailingWarnsAndLeavesNoFiles) {
  struct Case {
    const char* program;  // in the folder when it has no '/' prefix of its own
    const char* warning;
  };
  const Case cases[] = {
      {"no-gs", "## 1240 GhostScript not found: PDF %/d1.pdf is not written"},
      {"false", "## 1241 GhostScript ended with status 1: PDF %/d1.pdf is not written"},
  };
  for (const Case& c : cases) {
    ProgramFolder folder;
    const std::string temporary = folder.path() + "/tmp";
    std::filesystem::create_directory(temporary);
    const std::string program = c.program[0] == 'n' ? folder.path() + "/" + c.program : c.program;
    Environment gs("GHOSTSCRIPT", program.c_str());
    Environment tmp("TMPDIR", temporary.c_str());
    // An earlier file of the name is kept as it was.
    folder.Write("d1.pdf", "old");
    const auto run = folder.Run(std::string(kQuarterly) + "GSAVE(FORMAT=PDF) \"d*.pdf\"\nGRAPH 1\n# x\nDISPLAY \"after\"\n");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    std::string warning = c.warning;
    warning.replace(warning.find('%'), 1, folder.path());
    EXPECT_NE(run.output.find(warning), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("after"), std::string::npos);
    EXPECT_EQ(folder.Read("d1.pdf"), "old");
    EXPECT_EQ(Leftovers(temporary), "");
    EXPECT_EQ(Leftovers(folder.path()), "");
  }
}

// A process killed while GhostScript converts (here by the converter
// itself) leaves the old PDF, and its two new files, the EPS and the PDF
// to be, beside it and nothing in the temporary folder; the next export
// of the PDF takes them away.
TEST(VectorExport, AnExportKilledWhileGhostscriptRunsLeavesItsFilesToTheNextExport) {
  ProgramFolder folder;
  const std::string temporary = folder.path() + "/tmp";
  std::filesystem::create_directory(temporary);
  // Files in the temporary folder: the export makes none there (a run
  // time folder that libraries make there is no file of it).
  const auto filesIn = [](const std::string& path) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path)) files += entry.is_regular_file();
    return files;
  };
  Environment tmp("TMPDIR", temporary.c_str());
  const std::string killer = folder.Write("killer", "#!/bin/sh\nkill -9 $PPID\nsleep 1\n");
  std::filesystem::permissions(killer, std::filesystem::perms::owner_all);
  folder.Write("d1.pdf", "old");
  const std::string program = std::string(kQuarterly) + "GSAVE(FORMAT=PDF) \"d*.pdf\"\nGRAPH 1\n# x\n";
  {
    Environment gs("GHOSTSCRIPT", killer.c_str());
    const auto run = folder.Run(program);
    ASSERT_NE(run.status, 0) << run.output << run.errors;
  }
  EXPECT_EQ(folder.Read("d1.pdf"), "old");
  EXPECT_EQ(Count(Leftovers(folder.path()), "d1.pdf.zolt-"), 2) << Leftovers(folder.path());
  EXPECT_EQ(filesIn(temporary), 0);
  const auto run = folder.Run(program);
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(folder.Read("d1.pdf").rfind("%PDF", 0), 0u);
  EXPECT_EQ(Leftovers(folder.path()), "");
  EXPECT_EQ(filesIn(temporary), 0);
}

TEST(VectorExport, HpglAndPicOfAGraphWithAHeader) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kQuarterly) +
                              "GSAVE(FORMAT=HPGL) \"h*.plt\"\nGRAPH(HEADER=\"Plot\") 1\n# x\n"
                              "GSAVE(FORMAT=PIC) \"c*.pic\"\nGRAPH(HEADER=\"Plot\") 1\n# x\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const std::string plt = folder.Read("h1.plt");
  EXPECT_EQ(plt.rfind("INSP1;", 0), 0u);
  // The header at (0.5, 1) of the plot area: x 32767 and y 62257 of
  // 65535 on the 10365 by 7962 page, centred, hanging from the top.
  EXPECT_NE(plt.find(std::string("SP1DIPAPU5182,7563LO6LBPlot\x03;")), std::string::npos) << plt;
  EXPECT_EQ(plt.substr(plt.size() - 3), "SP0");
  const std::string pic = folder.Read("c2.pic");
  const std::string header("\x01\x00\x00\x00\x01\x00\x08\x00\x44\x00\x00\x00\x00\x0C\x7F\x09\x06", 17);
  EXPECT_EQ(pic.substr(0, 17), header);
  // Pen 1, a move to (1599, 2194), the centred top label.
  EXPECT_NE(pic.find(std::string("\xB0\xA0\x06\x3F\x08\x92\xA8\x02Plot\x00", 13)), std::string::npos);
  EXPECT_EQ(pic.back(), '\x60');
}

}  // namespace
