// The Qt back end's clipboard and printers, offscreen: text with
// non-ASCII characters and a private format survive a round trip through
// QClipboard, put whole or offered and made when first read; a job of two pages printed to a PDF file has those pages,
// the paper asked for and the texts drawn, as poppler's tools read them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "core/io/replacement_file.h"
#include "platform/clipboard.h"
#include "platform/printing.h"
#include "platform/qt_module.h"
#include "tests/support/killed_child.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/temp_dir.h"

namespace {

platform::WindowSystem* System() {
  static platform::WindowSystem* system = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string reason;
    platform::WindowSystem* s = platform::LoadQtWindowSystem(reason);
    if (!s) ADD_FAILURE() << reason;
    return s;
  }();
  return system;
}

using testsupport::CommandOutput;
using testsupport::PdfInfoField;

constexpr double kHalfPoint = 600.0 / 72 / 2;  // in dots at 600 dpi

TEST(QtClipboard, TextAndAPrivateFormatRoundTrip) {
  ASSERT_TRUE(System());
  platform::Clipboard& board = System()->SystemClipboard();
  const std::string utf8 = "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC 5\xC2\xBD";
  const std::string biff("\x09\x02\x06\x00\x00\xff\x80\x7f", 8);
  ASSERT_TRUE(board.Put({{platform::kTextFormat, utf8}, {"Biff3", biff}}));
  std::string got;
  ASSERT_TRUE(board.Get(platform::kTextFormat, got));
  EXPECT_EQ(got, utf8);
  ASSERT_TRUE(board.Has("Biff3"));
  ASSERT_TRUE(board.Get("Biff3", got));
  EXPECT_EQ(got, biff);
  EXPECT_FALSE(board.Has("Csv"));

  // Windows-1252 text reads back as UTF-8; the put before is gone.
  ASSERT_TRUE(board.Put({{platform::kTextFormat, "Gr\xF6\xDF" "e \x80 5\xBD"}}));
  ASSERT_TRUE(board.Get(platform::kTextFormat, got));
  EXPECT_EQ(got, utf8);
  EXPECT_FALSE(board.Has("Biff3"));
}

// Offered formats are listed at once and made the first time they are
// read, then kept; an offered text follows the rules of text put whole.
TEST(QtClipboard, OfferedFormatsAreMadeWhenFirstRead) {
  ASSERT_TRUE(System());
  platform::Clipboard& board = System()->SystemClipboard();
  int madeText = 0, madeCsv = 0;
  const std::string biff("\x09\x02\x00\xff", 4);
  platform::ClipboardItem text{platform::kTextFormat, "", [&] {
                                 ++madeText;
                                 return std::string("Gr\xF6\xDF" "e\tx\r\n");
                               }};
  platform::ClipboardItem csv{"Csv", "", [&] {
                                ++madeCsv;
                                return std::string("a,1\r\n");
                              }};
  ASSERT_TRUE(board.Put({text, csv, {"Biff3", biff}}));
  EXPECT_TRUE(board.Has(platform::kTextFormat));
  EXPECT_TRUE(board.Has("Csv"));
  EXPECT_TRUE(board.Has("Biff3"));
  EXPECT_FALSE(board.Has("DIF"));
  EXPECT_EQ(madeText + madeCsv, 0) << "nothing is made before it is read";
  std::string got;
  for (int read = 0; read < 2; ++read) {
    ASSERT_TRUE(board.Get(platform::kTextFormat, got));
    EXPECT_EQ(got, "Gr\xC3\xB6\xC3\x9F" "e\tx\r\n");
  }
  EXPECT_EQ(madeText, 1);
  EXPECT_EQ(madeCsv, 0);
  ASSERT_TRUE(board.Get("Csv", got));
  EXPECT_EQ(got, "a,1\r\n");
  ASSERT_TRUE(board.Get("Biff3", got));
  EXPECT_EQ(got, biff);
  EXPECT_EQ(madeCsv, 1);
}

TEST(QtClipboard, AnImageKeepsItsPngBytes) {
  ASSERT_TRUE(System());
  platform::Clipboard& board = System()->SystemClipboard();
  // A PNG of one red pixel, as Python's zlib and struct write one.
  const std::string png(
      "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90wS\xde\0\0\0\x0cIDATx\x9c"
      "c\xf8\xcf\xc0\0\0\x03\x01\x01\0\xc9\xfe\x92\xef\0\0\0\0IEND\xae"
      "B`\x82",
      69);
  ASSERT_TRUE(board.Put({{platform::kPngImageFormat, png}, {platform::kMetafileFormat, "EMF"}}));
  ASSERT_TRUE(board.Has(platform::kPngImageFormat));
  std::string got;
  ASSERT_TRUE(board.Get(platform::kPngImageFormat, got));
  EXPECT_EQ(got, png);
  ASSERT_TRUE(board.Get(platform::kMetafileFormat, got));
  EXPECT_EQ(got, "EMF");
}

platform::PrinterSettings ToFile(const std::string& path) {
  platform::PrinterSettings s;
  s.outputFile = path;
  return s;
}

TEST(QtPrinting, TwoPagesPrintedToPdf) {
  ASSERT_TRUE(System());
  testsupport::TempDir dir;
  const std::string pdf = dir.path() + "/report.pdf";
  std::string error;
  auto job = System()->Printers().BeginJob(ToFile(pdf), "Report", error);
  ASSERT_TRUE(job) << error;
  const platform::PageGeometry& g = job->Geometry();
  EXPECT_EQ(g.dotsPerInchX, 600);
  EXPECT_EQ(g.dotsPerInchY, 600);
  // A4 at 600 dpi is 4960.6 x 7015.7 dots; Qt keeps paper sizes in whole
  // points, so within half a point (4.2 dots, 0.18 mm).
  EXPECT_NEAR(g.sheet.width, 210 / 25.4 * 600, kHalfPoint);
  EXPECT_NEAR(g.sheet.height, 297 / 25.4 * 600, kHalfPoint);
  EXPECT_EQ(g.printable.width, g.sheet.width);  // a file has no unprintable edge

  const char* texts[] = {"First page of the report", "Second page: Gr\xC3\xB6\xC3\x9F" "e"};
  for (const char* text : texts) {
    Painter* p = job->BeginPage();
    ASSERT_TRUE(p);
    PainterFont font;
    font.pixelSize = 100;  // 12 points at 600 dpi
    p->SetFont(font);
    p->DrawText(300, 300, 0, text);
    p->FillRectangle(300, 500, 4600, 520);
    EXPECT_TRUE(job->EndPage());
  }
  ASSERT_TRUE(job->End(error)) << error;

  const std::string info = CommandOutput("pdfinfo '" + pdf + "' 2>&1");
  EXPECT_EQ(PdfInfoField(info, "Pages"), "2") << info;
  EXPECT_EQ(PdfInfoField(info, "Page size"), "595 x 842 pts (A4)") << info;
  const std::string first = CommandOutput("pdftotext -f 1 -l 1 '" + pdf + "' - 2>&1");
  const std::string second = CommandOutput("pdftotext -f 2 -l 2 '" + pdf + "' - 2>&1");
  EXPECT_NE(first.find(texts[0]), std::string::npos) << first;
  EXPECT_EQ(first.find("Second"), std::string::npos) << first;
  EXPECT_NE(second.find(texts[1]), std::string::npos) << second;
}

TEST(QtPrinting, LandscapeLetterWithMargins) {
  ASSERT_TRUE(System());
  testsupport::TempDir dir;
  platform::PrinterSettings s = ToFile(dir.path() + "/wide.pdf");
  s.page = {"Letter", 215.9, 279.4, platform::Orientation::kLandscape, 12.7, 25.4, 12.7, 25.4};
  std::string error;
  platform::PageGeometry g;
  ASSERT_TRUE(System()->Printers().Geometry(s, g, error)) << error;
  EXPECT_NEAR(g.sheet.width, 6600, kHalfPoint);  // 11 x 8.5 in
  EXPECT_NEAR(g.sheet.height, 5100, kHalfPoint);
  EXPECT_NEAR(g.sheet.x, -300, kHalfPoint);  // half an inch
  EXPECT_NEAR(g.sheet.y, -600, kHalfPoint);  // an inch
  EXPECT_NEAR(g.printable.width, 6000, 2 * kHalfPoint);
  EXPECT_NEAR(g.printable.height, 3900, 2 * kHalfPoint);

  auto job = System()->Printers().BeginJob(s, "Wide", error);
  ASSERT_TRUE(job && job->BeginPage()) << error;
  ASSERT_TRUE(job->End(error)) << error;
  const std::string info = CommandOutput("pdfinfo '" + s.outputFile + "' 2>&1");
  EXPECT_EQ(PdfInfoField(info, "Page size"), "792 x 612 pts (letter)") << info;
}

TEST(QtPrinting, AnAbortedOrFailedDocumentLeavesTheOldFile) {
  ASSERT_TRUE(System());
  testsupport::TempDir dir;
  const std::string pdf = dir.Write("old.pdf", "the old file");
  std::string error;
  auto job = System()->Printers().BeginJob(ToFile(pdf), "Dropped", error);
  ASSERT_TRUE(job) << error;
  Painter* p = job->BeginPage();
  ASSERT_TRUE(p);
  p->DrawText(100, 100, 0, "never printed");
  job->Abort();
  EXPECT_FALSE(job->End(error));
  job.reset();
  EXPECT_EQ(testsupport::ReadFile(pdf), "the old file");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no file left behind

  EXPECT_EQ(System()->Printers().BeginJob(ToFile(dir.path() + "/no/such/folder/x.pdf"), "x", error), nullptr);
  EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;

  // A document that ends replaces the file.
  job = System()->Printers().BeginJob(ToFile(pdf), "Kept", error);
  ASSERT_TRUE(job && job->BeginPage());
  ASSERT_TRUE(job->End(error)) << error;
  EXPECT_EQ(testsupport::ReadFile(pdf).substr(0, 5), "%PDF-");
}

// A job prints beside its file; another job on the same file that ends
// first takes away the new file a killed process left there, not the one
// of the job still under way, which then ends well.
TEST(QtPrinting, AJobUnderWayKeepsItsNewFileAndTheNextEndTakesAKilledOnesAway) {
  ASSERT_TRUE(System());
  testsupport::TempDir dir;
  const std::string pdf = dir.Write("out.pdf", "the old file");
  ASSERT_TRUE(testsupport::RunKilledChild([&] {
    std::string name;
    if (CreateReplacementFile(pdf, name) >= 0) testsupport::KillThisProcess();
  }));
  ASSERT_EQ(testsupport::FolderNames(dir.path()).size(), 2u);

  std::string error;
  auto first = System()->Printers().BeginJob(ToFile(pdf), "First", error);
  ASSERT_TRUE(first) << error;
  Painter* p = first->BeginPage();
  ASSERT_TRUE(p);
  p->DrawText(300, 300, 0, "the first job");
  auto second = System()->Printers().BeginJob(ToFile(pdf), "Second", error);
  ASSERT_TRUE(second && second->BeginPage()) << error;
  ASSERT_TRUE(second->End(error)) << error;
  // The old file, replaced, and the first job's new file beside it.
  std::vector<std::string> left = testsupport::FolderNames(dir.path());
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0], "out.pdf");
  EXPECT_EQ(left[1].rfind("out.pdf.zolt-", 0), 0u) << left[1];
  ASSERT_TRUE(first->End(error)) << error;
  EXPECT_EQ(testsupport::FolderNames(dir.path()), std::vector<std::string>{"out.pdf"});
  EXPECT_NE(CommandOutput("pdftotext '" + pdf + "' - 2>&1").find("the first job"), std::string::npos);

}

// A document ended before any page printed nothing: that is no success,
// and the old file stays.
TEST(QtPrinting, ADocumentWithoutPagesFailsAndLeavesTheOldFile) {
  ASSERT_TRUE(System());
  testsupport::TempDir dir;
  const std::string pdf = dir.Write("old.pdf", "the old file");
  std::string error;
  auto job = System()->Printers().BeginJob(ToFile(pdf), "Empty", error);
  ASSERT_TRUE(job) << error;
  EXPECT_FALSE(job->End(error));
  EXPECT_EQ(error, "nothing was printed");
  EXPECT_EQ(testsupport::ReadFile(pdf), "the old file");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A replaced file keeps its permissions; a new one gets those the mask
// gives, as any file the program makes.
TEST(QtPrinting, APrintedFileKeepsItsPermissions) {
  ASSERT_TRUE(System());
  testsupport::TempDir dir;
  const std::string kept = dir.Write("kept.pdf", "the old file");
  ASSERT_EQ(chmod(kept.c_str(), 0604), 0);
  const std::string made = dir.path() + "/made.pdf";
  const mode_t mask = umask(027);
  for (const std::string& pdf : {kept, made}) {
    std::string error;
    auto job = System()->Printers().BeginJob(ToFile(pdf), "Modes", error);
    ASSERT_TRUE(job && job->BeginPage()) << error;
    ASSERT_TRUE(job->End(error)) << error;
  }
  umask(mask);
  struct stat info {};
  ASSERT_EQ(stat(kept.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  ASSERT_EQ(stat(made.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(QtPrinting, AJobRunsOnTheInterpretersThreadToo) {
  ASSERT_TRUE(System());
  testsupport::TempDir dir;
  const std::string pdf = dir.path() + "/worker.pdf";
  std::string error;
  bool ended = false;
  std::thread worker([&] {
    auto job = System()->Printers().BeginJob(ToFile(pdf), "Worker", error);
    if (!job) return;
    for (const char* text : {"printed by a worker", "its second page"}) {
      Painter* p = job->BeginPage();
      if (!p) return;
      p->DrawText(300, 300, 0, text);
      job->EndPage();
    }
    ended = job->End(error);
  });
  worker.join();
  ASSERT_TRUE(ended) << error;
  EXPECT_EQ(PdfInfoField(CommandOutput("pdfinfo '" + pdf + "' 2>&1"), "Pages"), "2");
  EXPECT_NE(CommandOutput("pdftotext '" + pdf + "' - 2>&1").find("its second page"), std::string::npos);
}

TEST(QtPrinting, ANamedPrinterThatIsNotThereRefusesTheJob) {
  ASSERT_TRUE(System());
  platform::PrinterSettings s;
  s.printer = "No Such Printer Here";
  std::string error;
  EXPECT_EQ(System()->Printers().BeginJob(s, "x", error), nullptr);
  EXPECT_EQ(error, "no printer is named No Such Printer Here");
}

}  // namespace
