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

// What tests read back besides the answers: the request each dialog was
// shown with.
TEST(RecordingDialogs, EachKindKeepsTheRequestsItWasShownWith) {
  platform::RecordingWindowSystem system;
  auto& d = system.Dialogs();
  d.Script(platform::FolderDialogAnswer{});
  d.Script(platform::FontDialogAnswer{});
  d.Script(platform::PrintDialogAnswer{});
  d.Script(platform::PageSetupAnswer{});
  d.ChooseFolder({platform::kNoWindow, "Directory", "/data"});
  platform::FontDialogRequest font;
  font.fixedPitchOnly = true;
  d.ChooseFont(font);
  platform::PrintDialogRequest print;
  print.offerPageRange = true;
  d.ChoosePrinter(print);
  d.PageSetup({});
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
