// Common dialogs of the recording window system: scripted answers come
// back as a person's choices would, a dialog nobody scripted fails the
// test, and a file dialog's check may refuse an OK once.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/recording_window_system.h"

namespace {

using platform::FileDialogAnswer;
using platform::FileDialogRequest;

FileDialogRequest SaveRequest() {
  FileDialogRequest r;
  r.kind = FileDialogRequest::kSave;
  r.title = "Save Data";
  r.folder = "/data/work";
  r.filters = {{"Comma Separated(*.*)", "*.CSV;*.*", "CSV"}, {"Excel 3.0-2003 Files(*.XLS)", "*.XLS", "XLS"},
               {"Any Files(*.*)", "", ""}};
  r.defaultExtension = "CSV";
  return r;
}

TEST(RecordingDialogs, FileAnswersTakeTheFolderAndTheChosenTypesExtension) {
  struct Case {
    const char* typed;
    int filterIndex;
    const char* expected;
  } cases[] = {
      {"prices", 0, "/data/work/prices.csv"},        // the default extension
      {"prices", 1, "/data/work/prices.xls"},        // another type brings its own
      {"prices", 2, "/data/work/prices"},            // a type without one adds none
      {"prices.txt", 1, "/data/work/prices.txt"},    // a typed extension stays
      {"/elsewhere/p", 0, "/elsewhere/p.csv"},       // an absolute name keeps its folder
  };
  for (const Case& c : cases) {
    platform::RecordingWindowSystem system;
    system.Dialogs().Script(FileDialogAnswer{false, {c.typed}, c.filterIndex});
    const FileDialogAnswer a = system.Dialogs().ChooseFile(SaveRequest());
    EXPECT_FALSE(a.cancelled) << c.typed;
    EXPECT_EQ(a.paths, std::vector<std::string>{c.expected}) << c.typed << " " << c.filterIndex;
    EXPECT_EQ(a.filterIndex, c.filterIndex);
  }
  // Opening a name typed without its extension, as the real dialog does.
  platform::RecordingWindowSystem system;
  FileDialogRequest open = SaveRequest();
  open.kind = FileDialogRequest::kOpen;
  system.Dialogs().Script(FileDialogAnswer{false, {"prices"}, 0});
  EXPECT_EQ(system.Dialogs().ChooseFile(open).paths, std::vector<std::string>{"/data/work/prices.csv"});
}

TEST(RecordingDialogs, ACheckThatRefusesKeepsTheDialogForTheNextTry) {
  platform::RecordingWindowSystem system;
  auto& dialogs = system.Dialogs();
  FileDialogRequest r = SaveRequest();
  std::vector<std::string> checked;
  bool warned = false;
  // Refuses the first OK on a text name saved as Excel, as a warning would.
  r.check = [&](const std::vector<std::string>& paths, int filterIndex) {
    checked.push_back(paths.at(0) + " " + std::to_string(filterIndex));
    if (warned) return true;
    warned = true;
    return false;
  };
  dialogs.Script(FileDialogAnswer{false, {"data.txt"}, 1});
  dialogs.Script(FileDialogAnswer{false, {"data.txt"}, 1});
  const FileDialogAnswer a = dialogs.ChooseFile(r);
  EXPECT_EQ(checked, (std::vector<std::string>{"/data/work/data.txt 1", "/data/work/data.txt 1"}));
  EXPECT_EQ(a.paths, std::vector<std::string>{"/data/work/data.txt"});
  EXPECT_TRUE(dialogs.AllAnswered());
  ASSERT_EQ(dialogs.FileRequests().size(), 1u);
  EXPECT_EQ(dialogs.FileRequests()[0].title, "Save Data");

  // Refused with nothing more scripted: the test fails loudly.
  warned = false;
  dialogs.Script(FileDialogAnswer{false, {"data.txt"}, 1});
  EXPECT_THROW(dialogs.ChooseFile(r), std::logic_error);
}

TEST(RecordingDialogs, CancelledAnswersKeepTheStartingType) {
  platform::RecordingWindowSystem system;
  FileDialogRequest r = SaveRequest();
  r.filterIndex = 2;
  system.Dialogs().Script(FileDialogAnswer{});
  const FileDialogAnswer a = system.Dialogs().ChooseFile(r);
  EXPECT_TRUE(a.cancelled);
  EXPECT_TRUE(a.paths.empty());
  EXPECT_EQ(a.filterIndex, 2);
}

TEST(RecordingDialogs, EveryKindRoundTripsItsScriptedAnswer) {
  platform::RecordingWindowSystem system;
  auto& d = system.Dialogs();
  platform::FontDialogAnswer font{false, {"Courier New", 12, 700, true}};
  platform::PrintDialogAnswer print;
  print.cancelled = false;
  print.settings.printer = "Office";
  print.settings.copies = 3;
  print.settings.fromPage = 2, print.settings.toPage = 3;
  platform::PageSetupAnswer page;
  page.cancelled = false;
  page.page.paper = "Letter", page.page.widthMm = 215.9, page.page.heightMm = 279.4;
  page.page.orientation = platform::Orientation::kLandscape;
  d.Script(platform::FolderDialogAnswer{false, "/data/projects"});
  d.Script(font);
  d.Script(print);
  d.Script(page);
  d.Script(platform::FileDialogAnswer{false, {"/a/one.zpf", "/a/two.zpf"}, 0});

  EXPECT_EQ(d.ChooseFolder({platform::kNoWindow, "Directory", "/data"}).folder, "/data/projects");
  platform::FontDialogRequest fontRequest;
  fontRequest.font = {"Courier New", 10, 400, false};
  fontRequest.fixedPitchOnly = true;
  EXPECT_EQ(d.ChooseFont(fontRequest).font, font.font);
  platform::PrintDialogRequest printRequest;
  printRequest.offerPageRange = true;
  EXPECT_EQ(d.ChoosePrinter(printRequest).settings, print.settings);
  EXPECT_EQ(d.PageSetup({}).page, page.page);
  FileDialogRequest several;
  several.kind = FileDialogRequest::kOpenSeveral;
  EXPECT_EQ(d.ChooseFile(several).paths, (std::vector<std::string>{"/a/one.zpf", "/a/two.zpf"}));

  EXPECT_EQ(d.FolderRequests().at(0).folder, "/data");
  EXPECT_TRUE(d.FontRequests().at(0).fixedPitchOnly);
  EXPECT_TRUE(d.PrintRequests().at(0).offerPageRange);
  EXPECT_EQ(d.PageSetupRequests().size(), 1u);
  EXPECT_TRUE(d.AllAnswered());
}

TEST(RecordingDialogs, AnUnscriptedOrMismatchedDialogFailsTheTest) {
  platform::RecordingWindowSystem system;
  auto& d = system.Dialogs();
  EXPECT_THROW(d.ChooseFolder({}), std::logic_error);
  EXPECT_THROW(d.ChooseFile({}), std::logic_error);
  d.Script(platform::FolderDialogAnswer{false, "/x"});
  try {
    d.ChooseFont({});
    ADD_FAILURE() << "a font dialog took a folder answer";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "a font dialog met a scripted folder answer");
  }
  EXPECT_FALSE(d.AllAnswered());  // the mismatched answer is still there
  EXPECT_EQ(d.ChooseFolder({}).folder, "/x");
}

}  // namespace
