// GSAVE to PNG and metafiles from batch runs, the images decoded by
// python3-pil and the metafiles read record by record.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::PythonInFolder;

const char* const kTwoLines =
    "SET x 1 40 = t\nSET y 1 40 = 41 - t\n"
    "GSAVE(FORMAT=PNG) \"g*.png\"\n"
    "GRAPH(HEADER=\"Two lines\") 2\n# x 1 40 1\n# y 1 40 2\n"
    "GRAPH(WIDTH=6,HEIGHT=4) 2\n# x 1 40 1\n# y 1 40 2\n"
    "GRAPH(PATTERNS) 2\n# x 1 40 1\n# y 1 40 2\n";

bool HavePil() {
  static const bool have = testsupport::PythonHas({"PIL"});
  return have;
}

TEST(GraphExport, PngSizesTransparentCornersAndColours) {
  if (!HavePil()) GTEST_SKIP() << "python3-pil is not installed";
  ProgramFolder folder;
  const auto run = folder.Run(kTwoLines);
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const auto v = PythonInFolder(folder, R"(
from PIL import Image
out = []
for name in ['g1.png', 'g2.png']:
    im = Image.open(name)
    out += [im.width, im.height, 1 if im.mode == 'RGBA' else 0]
    px = im.load()
    out.append(max(px[x, y][3] for x in (0, im.width - 1) for y in (0, im.height - 1)))
px = Image.open('g1.png').load()
W, H = 720, 540
blue = [(x, y) for x in range(W) for y in range(H) if px[x, y][3] > 128 and px[x, y][2] > px[x, y][0] + 100 and px[x, y][2] > px[x, y][1] + 100]
red = sum(1 for x in range(W) for y in range(H) if px[x, y][3] > 0 and px[x, y][0] > px[x, y][1] + 100 and px[x, y][0] > px[x, y][2] + 100)
left = min(blue); right = max(blue)
out += [len(blue), red, left[1] < H / 3, right[1] > 2 * H / 3, right[0] - left[0] > W / 2]
px = Image.open('g3.png').load()
out.append(sum(1 for x in range(W) for y in range(H) if px[x, y][3] > 0 and not (px[x, y][0] == px[x, y][1] == px[x, y][2])))
print(*[int(o) for o in out])
)");
  ASSERT_EQ(v.size(), 14u);
  EXPECT_EQ(v[0], 720); EXPECT_EQ(v[1], 540); EXPECT_EQ(v[2], 1); EXPECT_EQ(v[3], 0);
  EXPECT_EQ(v[4], 576); EXPECT_EQ(v[5], 384); EXPECT_EQ(v[6], 1); EXPECT_EQ(v[7], 0);
  EXPECT_GT(v[8], 300);  // the falling line in blue
  EXPECT_EQ(v[9], 0);    // nothing red
  EXPECT_EQ(v[10], 1); EXPECT_EQ(v[11], 1); EXPECT_EQ(v[12], 1);
  EXPECT_EQ(v[13], 0);   // patterns: gray levels only
}

TEST(GraphExport, ASavePatternEndingInPngWritesPngFilesWithoutAFormat) {
  if (!HavePil()) GTEST_SKIP() << "python3-pil is not installed";
  ProgramFolder folder;
  // ENV's FORMAT is no setting (passed over) and GSAVE names no format:
  // the extension chooses PNG, where ZGF bytes were once written.
  const auto run = folder.Run(
      "SET x 1 20 = t\nENV GSAVE=\"k*.png\" FORMAT=PNG\nGRAPH 1\n# x\n"
      "GSAVE \"n*.png\"\nGRAPH 1\n# x\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const auto v = PythonInFolder(folder, R"(
from PIL import Image
out = []
for name in ['k1.png', 'n2.png']:
    im = Image.open(name)
    out += [1 if im.format == 'PNG' else 0, im.width, im.height]
print(*out)
)");
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0], 1);
  EXPECT_GT(v[1], 0);
  EXPECT_EQ(v[3], 1);
  EXPECT_GT(v[4], 0);
}

TEST(GraphExport, ShadedEntriesSpanTheirSlots) {
  if (!HavePil()) GTEST_SKIP() << "python3-pil is not installed";
  ProgramFolder folder;
  const auto run = folder.Run(
      "SET a 1 10 = t\nSET s 1 10 = (t >= 3) * (t <= 5)\nGRPARM(SHADE=4)\n"
      "GSAVE(FORMAT=PNG) \"s*.png\"\nGRAPH(SHADE=s) 1\n# a 1 10 2\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  // Columns holding pure red, and the horizontal span of the blue line.
  const auto v = PythonInFolder(folder, R"(
from PIL import Image
im = Image.open('s1.png'); px = im.load()
red = [x for x in range(im.width) if any(px[x, y] == (255, 0, 0, 255) for y in range(im.height))]
blue = [x for x in range(im.width) if any(px[x, y][3] > 128 and px[x, y][2] > px[x, y][0] + 100 and px[x, y][2] > px[x, y][1] + 100 for y in range(im.height))]
runs = sum(1 for i, x in enumerate(red) if i == 0 or red[i - 1] != x - 1)
print(runs, min(red), max(red) + 1, min(blue), max(blue) + 1)
)");
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[0], 1);  // one band
  const double span = v[4] - v[3];
  // A slot is span / 9 wide: the band covers entries 3 to 5.
  EXPECT_NEAR((v[2] - v[1]) / span, 3.0 / 9, 2.5 / span);
  EXPECT_NEAR((v[1] - v[3]) / span, 1.5 / 9, 2.5 / span);
}

TEST(GraphExport, AVerticalTitleTakesOneLineOfMarginWhateverItsLength) {
  if (!HavePil()) GTEST_SKIP() << "python3-pil is not installed";
  ProgramFolder folder;
  const std::string forty(40, 'W');
  // The frames of time-series and x-y graphs as PNG and as EPS drawn by
  // GhostScript: no title, three lengths, two lines, a horizontal title.
  const std::vector<std::string> titles = {"",
                                           "VLABEL=\"Percent\"",
                                           "VLABEL=\"Billions of 1996 dollars\"",
                                           "VLABEL=\"" + forty + "\"",
                                           "VLABEL=\"Percent\\\\of GDP\"",
                                           "HLABEL=\"Billions of 1996 dollars\""};
  std::string program = "SET x 1 40 = t\nSET y 1 40 = 41 - t\nGSAVE(FORMAT=PNG) \"g*.png\"\n";
  const auto options = [](const std::string& t) { return t.empty() ? std::string() : "(" + t + ")"; };
  for (const std::string& t : titles) program += "GRAPH" + options(t) + " 1\n# x\n";
  for (const std::string& t : titles) program += "SCATTER" + options(t) + "\n# x y\n";
  program += "GSAVE(FORMAT=PORTRAIT) \"e*.eps\"\n";
  for (const std::string& t : titles) program += "GRAPH" + options(t) + " 1\n# x\n";
  const auto run = folder.Run(program);
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  for (int k = 13; k <= 18; ++k) {
    const std::string eps = folder.path() + "/e" + std::to_string(k) + ".eps";
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r96 -sOutputFile='" + eps +
                           ".png' '" + eps + "'").c_str()),
              0);
  }
  // The frame's width: from its left to its right edge, the columns
  // holding dark runs over half the picture's height.
  const auto v = PythonInFolder(folder, R"(
from PIL import Image
def frame(name):
    im = Image.open(name).convert('RGBA'); px = im.load(); edges = []
    for x in range(im.width):
        run = best = 0
        for y in range(im.height):
            r, g, b, a = px[x, y]
            run = run + 1 if a > 128 and max(r, g, b) < 100 else 0
            best = max(best, run)
        if best > im.height / 2: edges.append(x)
    return edges[-1] - edges[0] + 1 if edges else 0
names = ['g%d.png' % k for k in range(1, 13)] + ['e%d.eps.png' % k for k in range(13, 19)]
print(*[frame(n) for n in names])
)");
  ASSERT_EQ(v.size(), 18u);
  for (int graph = 0; graph < 3; ++graph) {
    SCOPED_TRACE(graph == 0 ? "GRAPH to PNG" : graph == 1 ? "SCATTER to PNG" : "GRAPH to EPS");
    const double* w = v.data() + 6 * graph;
    EXPECT_GT(w[0], 0.8 * (graph == 2 ? 768 : 720));  // most of the picture's width
    const double line = w[0] - w[1];
    EXPECT_GT(line, 10);
    EXPECT_LT(line, 30);
    EXPECT_NEAR(w[2], w[1], 1);  // any length: one line
    EXPECT_NEAR(w[3], w[1], 1);
    // PostScript scales its fonts with the frame's extent, so a narrower
    // plot has slightly narrower scale labels there.
    const double slack = graph == 2 ? 4 : 0;
    EXPECT_NEAR(w[0] - w[4], 2 * line, 2 + slack);  // two lines
    EXPECT_NEAR(w[5], w[0], slack);                 // a horizontal title leaves the width
  }
}

std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The texts of a metafile's EXTTEXTOUTW records (ASCII ones).
std::vector<std::string> EmfTexts(const std::string& b) {
  std::vector<std::string> texts;
  for (std::size_t at = 0; at + 8 <= b.size() && U32(b, at + 4) >= 8; at += U32(b, at + 4)) {
    if (U32(b, at) != 84 || at + 52 > b.size()) continue;
    const std::uint32_t n = U32(b, at + 44), off = U32(b, at + 48);
    std::string text;
    for (std::uint32_t i = 0; i < n && at + off + 2 * i < b.size(); ++i) text.push_back(b[at + off + 2 * i]);
    texts.push_back(text);
  }
  return texts;
}

// The numbers under the entries: the texts after the vertical scale's
// labels, which hold a decimal point.
std::vector<std::string> AxisNumbers(const std::string& emf) {
  std::vector<std::string> numbers;
  for (const std::string& t : EmfTexts(emf))
    if (t.find('.') == std::string::npos) numbers.push_back(t);
  return numbers;
}

// Where each text of a metafile starts, as a share of the picture's
// bounds across and down: text, x, y.
struct PlacedText {
  std::string text;
  double x, y;
};
std::vector<PlacedText> EmfPlacedTexts(const std::string& b) {
  std::vector<PlacedText> placed;
  if (b.size() < 24) return placed;
  const auto i32 = [&](std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); };
  const double left = i32(8), top = i32(12), width = i32(16) - left, height = i32(20) - top;
  const std::vector<std::string> texts = EmfTexts(b);
  std::size_t k = 0;
  for (std::size_t at = 0; at + 8 <= b.size() && U32(b, at + 4) >= 8; at += U32(b, at + 4)) {
    if (U32(b, at) != 84 || at + 52 > b.size() || k >= texts.size()) continue;
    placed.push_back({texts[k++], (i32(at + 36) - left) / width, (i32(at + 40) - top) / height});
  }
  return placed;
}

// The key stands in the corner asked for, also where the series pass
// under it: two sine waves that start high on the left, the key asked for
// at the upper left, the upper right, the lower left and the lower right.
TEST(GraphExport, TheKeyStandsInTheCornerAskedFor) {
  ProgramFolder folder;
  const auto run = folder.Run(
      "SET s1 1 60 = 0.9*cos(t/6.0)\nSET s2 1 60 = 0.8*cos(t/6.0+0.3)\nGSAVE(FORMAT=WMF) \"k*.emf\"\n"
      "GRAPH(KEY=UPLEFT) 2\n# s1\n# s2\nGRAPH(KEY=UPRIGHT) 2\n# s1\n# s2\n"
      "GRAPH(KEY=LOLEFT) 2\n# s1\n# s2\nGRAPH(KEY=LORIGHT) 2\n# s1\n# s2\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const struct {
    const char* file;
    bool left, top;
  } cases[] = {{"k1.emf", true, true}, {"k2.emf", false, true}, {"k3.emf", true, false}, {"k4.emf", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    int labels = 0;
    for (const PlacedText& t : EmfPlacedTexts(folder.Read(c.file))) {
      if (t.text != "S1" && t.text != "S2") continue;
      ++labels;
      EXPECT_EQ(t.x < 0.4, c.left) << t.text << " at " << t.x;
      EXPECT_EQ(t.y < 0.4, c.top) << t.text << " at " << t.y;
    }
    EXPECT_EQ(labels, 2);
  }
}

TEST(GraphExport, NumberedEntriesStartFromNumber) {
  ProgramFolder folder;
  const auto run = folder.Run(
      "SET y 1 20 = 0.8 ** t\nGSAVE(FORMAT=WMF) \"m*.emf\"\n"
      "GRAPH 1\n# y\nGRAPH(NUMBER=0) 1\n# y\nGRAPH(NUMBER=0) 1\n# y 5 20\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const struct {
    const char* file;
    std::vector<std::string> axis;  // the numbers under the entries
  } cases[] = {
      {"m1.emf", {"2", "4", "6", "8", "10", "12", "14", "16", "18", "20"}},
      {"m2.emf", {"0", "2", "4", "6", "8", "10", "12", "14", "16", "18"}},
      {"m3.emf", {"0", "2", "4", "6", "8", "10", "12", "14"}},
  };
  for (const auto& c : cases) EXPECT_EQ(AxisNumbers(folder.Read(c.file)), c.axis) << c.file;
}

// A panel's entries of several individuals are labelled by individual: as
// dates they would run on past the panel's last period. Those of one
// individual keep its periods, as the same periods off a panel have them.
TEST(GraphExport, PanelEntriesAreLabelledByIndividualOrByTheirPeriods) {
  ProgramFolder folder;
  const auto run = folder.Run(
      "CALENDAR(PANELOBS=20,A) 1935:1\nALLOCATE 10//20\nSET y = 1.0/t\nGSAVE(FORMAT=WMF) \"a*.emf\"\n"
      "GRAPH 1\n# y\nGRAPH 1\n# y 2//1950:1 4//1940:1\nGRAPH 1\n# y 3//1935:1 3//1954:1\n"
      "CALENDAR(PANELOBS=20)\nGSAVE(FORMAT=WMF) \"u*.emf\"\nGRAPH 1\n# y\nGRAPH 1\n# y 2//1 2//20\n"
      "CALENDAR(PANELOBS=2)\nGSAVE(FORMAT=WMF) \"m*.emf\"\nGRAPH 1\n# y\n"
      "CALENDAR(A) 1935:1\nGSAVE(FORMAT=WMF) \"p*.emf\"\nGRAPH 1\n# y 1935:1 1954:1\n"
      "CALENDAR\nGSAVE(FORMAT=WMF) \"n*.emf\"\nGRAPH 1\n# y 1 20\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const std::vector<std::string> ten = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  EXPECT_EQ(AxisNumbers(folder.Read("a1.emf")), ten);
  EXPECT_EQ(AxisNumbers(folder.Read("a2.emf")), (std::vector<std::string>{"2", "3", "4"}));
  const std::vector<std::string> years = AxisNumbers(folder.Read("p7.emf"));
  ASSERT_FALSE(years.empty());
  EXPECT_GE(std::stoi(years.front()), 1935);
  EXPECT_LE(std::stoi(years.back()), 1954);
  EXPECT_EQ(AxisNumbers(folder.Read("a3.emf")), years);
  EXPECT_EQ(AxisNumbers(folder.Read("u4.emf")), ten);
  const std::vector<std::string> periods = AxisNumbers(folder.Read("n8.emf"));
  EXPECT_EQ(periods, (std::vector<std::string>{"2", "4", "6", "8", "10", "12", "14", "16", "18", "20"}));
  EXPECT_EQ(AxisNumbers(folder.Read("u5.emf")), periods);
  // 100 individuals of two entries: every s-th individual, s the step of
  // numbers that do not touch, up to the last.
  const std::vector<std::string> many = AxisNumbers(folder.Read("m6.emf"));
  ASSERT_GE(many.size(), 4u);
  const int step = std::stoi(many.front());
  EXPECT_GT(step, 1);
  for (std::size_t i = 0; i < many.size(); ++i) EXPECT_EQ(std::stoi(many[i]), step * static_cast<int>(i + 1));
  EXPECT_GT(std::stoi(many.back()), 100 - step);
  EXPECT_LE(std::stoi(many.back()), 100);
}

TEST(GraphExport, MetafileRecordsMatchTheirHeader) {
  ProgramFolder folder;
  const auto run = folder.Run(
      "SET y 1 40 = 41 - t\nGSAVE(FORMAT=WMF) \"m*.emf\"\nGRAPH(HEADER=\"Falling\") 1\n# y 1 40 2\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const std::string b = folder.Read("m1.emf");
  ASSERT_GE(b.size(), 108u);
  EXPECT_EQ(U32(b, 0), 1u);               // header first
  EXPECT_EQ(U32(b, 40), 0x464D4520u);     // " EMF"
  EXPECT_EQ(U32(b, 48), b.size());        // bytes
  // The frame of 720 x 540 pixels at 96 an inch, in 0.01 mm.
  EXPECT_EQ(static_cast<std::int32_t>(U32(b, 32)), 19050 - 1);
  EXPECT_EQ(static_cast<std::int32_t>(U32(b, 36)), 14288 - 1);
  std::size_t at = 0, records = 0, lastType = 0;
  while (at + 8 <= b.size()) {
    const std::uint32_t type = U32(b, at), size = U32(b, at + 4);
    ASSERT_GE(size, 8u);
    ASSERT_EQ(size % 4, 0u);
    ASSERT_LE(at + size, b.size());
    lastType = type;
    at += size;
    ++records;
  }
  EXPECT_EQ(at, b.size());
  EXPECT_EQ(U32(b, 52), records);
  EXPECT_EQ(lastType, 14u);  // EOF
  const std::vector<std::string> texts = EmfTexts(b);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Falling"), texts.end());
}

TEST(GraphExport, QtIsMappedOnlyOnceARasterIsDrawn) {
  ProgramFolder folder;
  // Counts the Qt libraries in the memory map of the running program.
  folder.Write("check.sh",
               "p=$PPID\n"
               "while [ \"$p\" -gt 1 ] && [ \"$(cat /proc/$p/comm)\" != zoltv9_pro ]; do "
               "p=$(awk '{print $4}' /proc/$p/stat); done\n"
               "grep -c libQt6 /proc/$p/maps >> qt.txt\n");
  const auto run = folder.Run(
      "SET y 1 40 = t\nGSAVE(FORMAT=ZGF) \"z*.zgf\"\nGRAPH 1\n# y\nDOS \"sh check.sh\"\n"
      "GSAVE(FORMAT=PNG) \"g*.png\"\nGRAPH 1\n# y\nDOS \"sh check.sh\"\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const std::string counts = folder.Read("qt.txt");
  ASSERT_EQ(counts.substr(0, 2), "0\n") << counts;
  EXPECT_GT(std::stoi(counts.substr(2)), 0) << counts;
}

TEST(GraphExport, APngWithoutTheRasterModuleNamesWhyAndLeavesNoFile) {
  // A copy of the program with its message file but no Qt module beside it.
  ProgramFolder folder;
  namespace fs = std::filesystem;
  fs::create_directory(folder.path() + "/bin");
  fs::copy_file(testsupport::BuildDir() + "/zoltv9_pro", folder.path() + "/bin/zoltv9_pro");
  fs::copy_file(testsupport::BuildDir() + "/zolterrs.msg", folder.path() + "/bin/zolterrs.msg");
  folder.Write("p.zpf", "SET x 1 8 = t\nGSAVE(FORMAT=PNG) \"g*.png\"\nGRAPH 1\n# x\n");
  const std::string command = "cd '" + folder.path() + "' && ./bin/zoltv9_pro -RUN p.zpf >/dev/null 2>&1";
  // The graph was not written: the run stops there.
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(folder.Read("p.out").find("/g1.png could not be opened: libzolt_qt.so is not installed"),
            std::string::npos)
      << folder.Read("p.out");
  EXPECT_FALSE(fs::exists(folder.path() + "/g1.png"));
}

}  // namespace
