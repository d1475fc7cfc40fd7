// Print Series of the data manager on the Qt back end offscreen, printed
// into a PDF file that pdftotext reads as a person's viewer would: each
// selected series on a page of its own, headed by its dates and comments.
#include <string>

#include "datamanager/data_manager_commands.h"
#include "datamanager/zolt_file_document.h"
#include "platform/gui_calls.h"
#include "tests/datamanager/data_manager_session.h"
#include "tests/datamanager/series_commands_fixture.h"
#include "tests/support/alert_capture.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/program_run.h"

namespace {

class SeriesCommandsOffscreenTest : public OffscreenQtTest {};

TEST_F(SeriesCommandsOffscreenTest, PrintSeriesOfTwoGivesTheirBlocksInAPdf) {
  if (!testsupport::PythonHas({"struct"})) GTEST_SKIP() << "no python3";
  testsupport::ProgramFolder folder;
  WriteSeriesCommandsFile(folder.path());
  DataManagerSession manager;
  ASSERT_TRUE(manager.Start(system_));
  ZOLTDataAppl& app = manager.App();
  testsupport::AlertCapture alerts;
  // Printed straight into the file: no Print dialog.
  const std::string pdf = folder.path() + "/series.pdf";
  PrintIntoFile(pdf);
  app.OpenStartupFiles({folder.path() + "/series.zol"});
  ZOLTFileDocument* file = app.CurrentDataWindow();
  ASSERT_NE(file, nullptr);
  file->Items().SelectRange(1, 2, 1);  // A and B
  platform::GuiCalls::Instance().Post([&] {
    app.RunFrameCommand(datacommand::kPrintSeries);
    app.RequestQuit();
  });
  app.Run();
  StopPrintingIntoFile();

  EXPECT_TRUE(alerts.Texts().empty());
  EXPECT_EQ(testsupport::PdfInfoField(testsupport::PdfInfo(pdf), "Pages"), "2");
  const std::string text = testsupport::CommandOutput("pdftotext '" + pdf + "' - 2>&1");
  const std::size_t a = text.find("A\nMonthly Data From 1990:01 To 1999:12\nFirst series\n");
  const std::size_t b = text.find("B\nMonthly Data From 1995:01 To 2004:12\nSecond series\nfrom 1995\n");
  EXPECT_NE(a, std::string::npos) << text;
  EXPECT_NE(b, std::string::npos) << text;
  EXPECT_LT(a, b);
  EXPECT_NE(text.find('\f', a), std::string::npos);
  EXPECT_LT(text.find('\f', a), b) << "B starts a page of its own";
}

}  // namespace
