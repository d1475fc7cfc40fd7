// Printers of the recording window system: page geometry at 600 dots an
// inch from the paper, orientation and margins; jobs keep their pages'
// drawings; a missing printer refuses the job.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/recording_window_system.h"

namespace {

using platform::PageGeometry;
using platform::PrinterSettings;
using platform::Rect;

int Dots(double mm) { return static_cast<int>(std::lround(mm * 600 / 25.4)); }

TEST(RecordingPrinting, GeometryFollowsPaperOrientationAndMargins) {
  platform::RecordingWindowSystem system;
  PrinterSettings s;  // A4 portrait, no margins
  PageGeometry g;
  std::string error;
  ASSERT_TRUE(system.Printers().Geometry(s, g, error)) << error;
  EXPECT_EQ(g.dotsPerInchX, 600);
  EXPECT_EQ(g.sheet, (Rect{0, 0, 4961, 7016}));  // 210 x 297 mm at 600 dpi
  EXPECT_EQ(g.printable, (Rect{0, 0, 4961, 7016}));

  s.page = {"Letter", 215.9, 279.4, platform::Orientation::kLandscape, 10, 5, 20, 15};
  ASSERT_TRUE(system.Printers().Geometry(s, g, error));
  EXPECT_EQ(g.sheet, (Rect{-Dots(10), -Dots(5), 6600, 5100}));  // 11 x 8.5 in
  EXPECT_EQ(g.printable, (Rect{0, 0, 6600 - Dots(10) - Dots(20), 5100 - Dots(5) - Dots(15)}));
}

TEST(RecordingPrinting, AJobKeepsEachPagesDrawings) {
  platform::RecordingWindowSystem system;
  std::string error;
  PrinterSettings s;
  s.printer = "Recording Printer";
  auto job = system.Printers().BeginJob(s, "Report", error);
  ASSERT_TRUE(job) << error;
  Painter* p = job->BeginPage();
  ASSERT_TRUE(p);
  EXPECT_EQ(job->BeginPage(), nullptr);  // one page at a time
  p->DrawText(300, 300, 0, "first");
  EXPECT_TRUE(job->EndPage());
  EXPECT_FALSE(job->EndPage());
  p = job->BeginPage();
  ASSERT_TRUE(p);
  p->DrawText(300, 300, 0, "second");
  p->FillRectangle(0, 0, 10, 10);
  EXPECT_TRUE(job->End(error));  // ends the open page too
  EXPECT_FALSE(job->End(error));
  EXPECT_EQ(job->BeginPage(), nullptr);

  const auto& jobs = system.Printers().Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].document, "Report");
  EXPECT_TRUE(jobs[0].ended);
  ASSERT_EQ(jobs[0].pages.size(), 2u);
  ASSERT_EQ(jobs[0].pages[0].size(), 1u);
  EXPECT_EQ(jobs[0].pages[0][0].text, "first");
  ASSERT_EQ(jobs[0].pages[1].size(), 2u);
  EXPECT_EQ(jobs[0].pages[1][0].text, "second");
}

TEST(RecordingPrinting, AbortedJobsAndMissingPrinters) {
  platform::RecordingWindowSystem system;
  auto& printers = system.Printers();
  std::string error;
  auto job = printers.BeginJob({}, "Dropped", error);
  ASSERT_TRUE(job);
  job->BeginPage();
  job->Abort();
  EXPECT_FALSE(job->End(error));
  EXPECT_TRUE(printers.Jobs()[0].aborted);
  EXPECT_TRUE(printers.Jobs()[0].pages.empty());

  PrinterSettings s;
  s.printer = "Basement";
  EXPECT_EQ(printers.BeginJob(s, "x", error), nullptr);
  EXPECT_EQ(error, "no printer is named Basement");

  printers.SetPrinters({}, "");
  EXPECT_EQ(printers.DefaultPrinter(), "");
  EXPECT_EQ(printers.BeginJob({}, "x", error), nullptr);
  EXPECT_EQ(error, "no printer is installed");
  s.outputFile = "/tmp/out.pdf";  // a file needs no printer
  EXPECT_NE(printers.BeginJob(s, "x", error), nullptr);
  EXPECT_EQ(printers.Jobs().size(), 2u);
}

// Ended before any page: nothing was printed, which is no success.
TEST(RecordingPrinting, AJobWithoutPagesFails) {
  platform::RecordingWindowSystem system;
  std::string error;
  auto job = system.Printers().BeginJob({}, "Empty", error);
  ASSERT_TRUE(job);
  EXPECT_FALSE(job->End(error));
  EXPECT_EQ(error, "nothing was printed");
}

}  // namespace
