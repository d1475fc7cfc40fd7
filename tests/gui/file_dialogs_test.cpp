// The Open and Save dialogs over the recording common dialogs: the type
// list, the once-refused OK of an extension that does not fit the type,
// a saved name completed by the chosen type or choosing the type by its
// extension, the file-open results (a FIFO, folder or device refused at
// once), the unit's file request; the file types' lookups and the folder
// listings.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/app/window_requests.h"
#include "core/messages/message_file.h"
#include "core/text/disk_file.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/file_types.h"
#include "gui/framework/folder_listing.h"
#include "gui/framework/working_folder.h"
#include "platform/gui_calls.h"
#include "platform/recording_window_system.h"
#include "tests/support/alert_capture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::FileDialogAnswer;

class FileDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::GuiCalls::Instance().Attach(&system_);
    WorkingFolder() = dir_.path();
  }
  void TearDown() override {
    platform::GuiCalls::Instance().Attach(nullptr);
    WorkingFolder().clear();
    if (slot_) std::fclose(slot_);
  }
  // Saves `name` with type `filter` (from 0) of the list chosen; the
  // person presses OK a second time when the first is refused.
  int Save(const std::string& name, const std::vector<int>& types, int filter, std::string& path) {
    system_.Dialogs().Script(FileDialogAnswer{false, {name}, filter});
    system_.Dialogs().Script(FileDialogAnswer{false, {name}, filter});
    path.clear();
    return RunFileDialog(slot_, path, "Save", types, 0, kFileWrite);
  }

  testsupport::AlertCapture capture_;
  std::vector<std::string>& alerts = testsupport::AlertCapture::Texts();
  testsupport::TempDir dir_;
  platform::RecordingWindowSystem system_;
  std::FILE* slot_ = nullptr;
};

TEST_F(FileDialogTest, AnExtensionThatDoesNotFitTheTypeIsRefusedOnceUnlessBothAreText) {
  struct Case {
    const char* name;
    int type;
    bool warned;
  };
  const Case cases[] = {
      {"data.dat", 125, true},   // Excel 3.0-2003 Files(*.XLS): no type's extension
      {"data.txt", 122, false},  // Comma Separated(*.*): "*.*" fits
      {"data.txt", 123, false},  // Tab Delimited: no patterns
      {"data.csv", 124, false},  // DIF: both text kinds
      {"data.xls", 125, false},
      {"data", 125, false},      // no extension typed: the type's own is added
  };
  for (const Case& c : cases) {
    alerts.clear();
    system_.Dialogs() = platform::RecordingCommonDialogs{};
    std::string path;
    EXPECT_EQ(Save(c.name, {c.type, filetype::kAnyFiles}, 0, path), 3) << c.name << " " << c.type;
    EXPECT_EQ(alerts.size(), c.warned ? 1u : 0u) << c.name << " " << c.type;
    EXPECT_EQ(system_.Dialogs().AllAnswered(), c.warned) << c.name;  // the second OK was needed
    EXPECT_EQ(GetLastFileType(), c.type);
    EXPECT_EQ(path, GetLastFilePath());
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
  alerts.clear();
  system_.Dialogs() = platform::RecordingCommonDialogs{};
  std::string path;
  Save("data.dat", {125}, 0, path);
  EXPECT_EQ(alerts, (std::vector<std::string>{"Check \"File of type:\".\nExtension dat is non-standard for the type chosen"}));
  EXPECT_EQ(path, dir_.path() + "/data.dat");
}

// Opening, a name whose extension fits no listed type is warned about
// once and taken at the second OK; one with the extension of another
// listed type is taken at once (the caller tells the file by it), the
// chosen type staying.
TEST_F(FileDialogTest, OpeningWarnsOnceOnAStrangeExtensionAndTakesAnotherListedTypesAtOnce) {
  const std::vector<int> workbenchTypes = {3, 4, 5, filetype::kTextFiles, 101, 201};
  struct Case {
    const char* name;
    bool warned;
  };
  const Case cases[] = {{"macro.zol", false}, {"graph.zgf", false}, {"notes.xyz", true}, {"prog.zpf", false}};
  for (const Case& c : cases) {
    alerts.clear();
    system_.Dialogs() = platform::RecordingCommonDialogs{};
    system_.Dialogs().Script(FileDialogAnswer{false, {c.name}, 0});
    system_.Dialogs().Script(FileDialogAnswer{false, {c.name}, 0});
    std::string path;
    EXPECT_EQ(ChooseFileName(path, "File to Open", workbenchTypes, 3, 0), 0) << c.name;
    EXPECT_EQ(path, dir_.path() + "/" + c.name);
    EXPECT_EQ(GetLastFileType(), 3) << c.name;
    EXPECT_EQ(system_.Dialogs().AllAnswered(), c.warned) << c.name;
    const std::vector<std::string> expected =
        c.warned ? std::vector<std::string>{"Check \"File of type:\".\nExtension xyz is non-standard for the type chosen"}
                 : std::vector<std::string>{};
    EXPECT_EQ(alerts, expected) << c.name;
  }
}

// A saved name with the extension of a type other than those the dialog
// writes is refused at every OK, with the types it writes named, so that
// no file is written in one format under another's name; under "Any
// Files" the name must fit one of the other types listed, which it then
// chooses. Under another listed type the first OK is refused with the
// warning (data.txt under the Excel type), the second writes the type the
// name names.
TEST_F(FileDialogTest, ANameWithAnotherTypesExtensionIsNeverSaved) {
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  struct Case {
    const char* typed;
    std::vector<int> types;
    int chosen;       // place in the list
    int type;             // the type taken; 0: refused
    const char* written;  // the types the refusal names
    bool warned = false;  // the first OK refused with the warning
  };
  const Case cases[] = {
      {"monthly_out.xlsx", {125, 1}, 0, 0, "Excel 3.0-2003 Files(*.XLS)"},
      {"monthly_out.xlsx", {125, 1}, 1, 0, "Excel 3.0-2003 Files(*.XLS)"},
      {"data.txt", {125, 1}, 0, 0, "Excel 3.0-2003 Files(*.XLS)"},
      {"data.xlsx", {122, 1}, 0, 0, "Comma Separated(*.*)"},  // "*.*" matches, the format is not
      {"data.zol", {2, 1}, 0, 0, "Text Files (*.*)"},
      {"graph.pdf", {201, 211}, 0, 0, "ZOLT Graphics(*.ZGF), PNG Portable Bitmap(*.PNG)"},
      {"out.xls", {125, 1}, 1, 125, ""},            // under Any Files: the Excel type's own
      {"notes.csv", {3, 2, 1}, 2, 3, ""},           // text under Any Files: the first text type
      {"notes.csv", {3, 2, 1}, 1, 2, ""},           // text as text
      {"out.xlsx", {125, 126, 1}, 0, 126, "", true},  // a listed type's extension chooses it, warned
      {"out.xls", {125, 126, 1}, 1, 125, "", true},
      {"data2.txt", {125, 126, 123, 1}, 0, 123, "", true},  // text under Excel: warned, then text
      {"data2.txt", {122, 123, 1}, 0, 122, ""},     // text under another text type: kept, unsaid
      {"q.xml", {132, 1}, 0, 132, ""},              // another type's row, this type's extension
  };
  for (const Case& c : cases) {
    alerts.clear();
    system_.Dialogs() = platform::RecordingCommonDialogs{};
    system_.Dialogs().Script(FileDialogAnswer{false, {c.typed}, c.chosen});
    system_.Dialogs().Script(FileDialogAnswer{false, {c.typed}, c.chosen});
    system_.Dialogs().Script(FileDialogAnswer{true, {}, 0});
    std::string path;
    const int result = ChooseFileName(path, "Save", c.types, c.types[0], kFileWrite);
    if (c.type == 0) {
      EXPECT_EQ(result, -1) << c.typed;
      const std::string extension = std::string(c.typed).substr(std::string(c.typed).rfind('.') + 1);
      const std::string text = "3280 A name ending in ." + extension + " is that of another type than this dialog writes (" +
                               c.written + "): type a name with one of their extensions, or none and the type chosen adds its own";
      EXPECT_EQ(alerts, (std::vector<std::string>{text, text})) << c.typed;
    } else {
      EXPECT_EQ(result, 0) << c.typed;
      const std::string extension = std::string(c.typed).substr(std::string(c.typed).rfind('.') + 1);
      const std::vector<std::string> warning = {"Check \"File of type:\".\nExtension " + extension +
                                                " is non-standard for the type chosen"};
      EXPECT_EQ(alerts, c.warned ? warning : std::vector<std::string>{}) << c.typed;
      EXPECT_EQ(GetLastFileType(), c.type) << c.typed;
      EXPECT_EQ(path, dir_.path() + "/" + c.typed);
    }
  }
  // Opening is not saving: an extension of another type opens.
  alerts.clear();
  system_.Dialogs() = platform::RecordingCommonDialogs{};
  system_.Dialogs().Script(FileDialogAnswer{false, {"book.xlsx"}, 1});
  std::string path;
  EXPECT_EQ(ChooseFileName(path, "Open", {125, 1}, 125, 0), 0);
  EXPECT_TRUE(alerts.empty());
}

TEST_F(FileDialogTest, ASavedNameTakesTheChosenTypesExtensionOrItsExtensionChoosesTheType) {
  // The graph window's Save list, the dialog started on PNG (its
  // remembered type) as the default.
  const std::vector<int> graphTypes = {201, 203, 202, 209, 210, 206, 211};
  struct Case {
    const char* typed;
    int chosen;  // place in the list
    const char* file;
    int type;
    bool warned;
  };
  const Case cases[] = {
      {"graph2", 6, "graph2.png", 211, false},      // started on PNG: not the first type's zgf
      {"graph1.png", 6, "graph1.png", 211, false},
      {"graph3.png", 0, "graph3.png", 211, true},   // ZGF chosen, a PNG name: warned, then PNG
      {"graph4.PDF", 6, "graph4.PDF", 209, true},   // the first PDF type listed
      {"graph5.eps", 2, "graph5.eps", 202, false},  // landscape EPS fits: kept
      {"graph6", 0, "graph6.zgf", 201, false},
      {"graph7.xyz", 6, "graph7.xyz", 211, true},   // no type's: warned once, then PNG
  };
  for (const Case& c : cases) {
    alerts.clear();
    system_.Dialogs() = platform::RecordingCommonDialogs{};
    system_.Dialogs().Script(FileDialogAnswer{false, {c.typed}, c.chosen});
    system_.Dialogs().Script(FileDialogAnswer{false, {c.typed}, c.chosen});
    std::string path;
    EXPECT_EQ(ChooseFileName(path, "Save Graph As", graphTypes, 211, kFileWrite), 0) << c.typed;
    EXPECT_EQ(path, dir_.path() + "/" + c.file) << c.typed;
    EXPECT_EQ(GetLastFileType(), c.type) << c.typed;
    EXPECT_EQ(alerts.size(), c.warned ? 1u : 0u) << c.typed;
    EXPECT_EQ(system_.Dialogs().AllAnswered(), c.warned) << c.typed;
  }
  // Opening, an extension chooses nothing: the chosen type stays.
  system_.Dialogs() = platform::RecordingCommonDialogs{};
  system_.Dialogs().Script(FileDialogAnswer{false, {"old.png"}, 0});
  system_.Dialogs().Script(FileDialogAnswer{false, {"old.png"}, 0});
  std::string path;
  EXPECT_EQ(ChooseFileName(path, "Open Graph", graphTypes, 201, 0), 0);
  EXPECT_EQ(GetLastFileType(), 201);
}

TEST_F(FileDialogTest, AFolderAFifoOrADeviceIsRefusedForReadingAtOnce) {
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  const std::string fifo = dir_.path() + "/x.zpf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir_.path() + "/folder.zol";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  struct Case {
    std::string path;
    const char* kind;
  };
  // A FIFO without a writer once blocked the window thread in open().
  const Case cases[] = {{fifo, "a FIFO"}, {folder, "a folder"}, {"/dev/zero", "a device"}};
  for (const Case& c : cases) {
    alerts.clear();
    std::FILE* slot = nullptr;
    EXPECT_EQ(OpenFileChecked(slot, c.path, "", 0), -1) << c.path;
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(alerts, (std::vector<std::string>{"3130 " + c.path + " is " + c.kind + ", not a file: it is not opened"}));
  }
}

TEST_F(FileDialogTest, TheRequestListsTheTypesStartsAtTheWorkingFolderAndPicksTheDefault) {
  system_.Dialogs().Script(FileDialogAnswer{true, {}, 0});
  std::string path = "start.zpf";
  EXPECT_EQ(RunFileDialog(slot_, path, "Open a program", {3, 125, 3, 1, 0, 101}, 3, 0), -1);
  const platform::FileDialogRequest& r = system_.Dialogs().FileRequests().back();
  EXPECT_EQ(r.kind, platform::FileDialogRequest::kOpen);
  EXPECT_EQ(r.title, "Open a program");
  EXPECT_EQ(r.folder, dir_.path());
  EXPECT_EQ(r.name, "start.zpf");
  ASSERT_EQ(r.filters.size(), 4u);  // the list ends at the first code below 1
  EXPECT_EQ(r.filters[0].description, "ZOLT Program Files(*.ZPF,*.PRG)");
  EXPECT_EQ(r.filters[0].patterns, "*.ZPF;*.PRG");
  EXPECT_EQ(r.filters[3].patterns, "*.*");
  EXPECT_EQ(r.filterIndex, 2);  // the default's last place
  EXPECT_EQ(r.defaultExtension, "ZPF");
  EXPECT_EQ(path, "start.zpf");  // cancelled: kept
}

TEST_F(FileDialogTest, OpeningGivesTheDesignedResults) {
  const std::string existing = dir_.Write("old.txt", "old\n");
  std::FILE* slot = nullptr;
  EXPECT_EQ(OpenFileChecked(slot, "old.txt", dir_.path(), 0), 1);
  EXPECT_EQ(OpenFileChecked(slot, existing, "/elsewhere", kFileUpdate), 2);  // an absolute name is kept
  EXPECT_EQ(OpenFileChecked(slot, "new.txt", dir_.path(), kFileWrite), 3);
  EXPECT_EQ(OpenFileChecked(slot, "new.txt", dir_.path(), kFileWrite | kFileUpdate), 3);
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(OpenFileChecked(slot, "missing.txt", dir_.path(), 0), -1);
  EXPECT_EQ(alerts, (std::vector<std::string>{"Directory/Folder doesn't exist"}));
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(OpenFileChecked(slot, "no/such/folder.txt", dir_.path(), kFileWrite), 0);
  EXPECT_EQ(alerts.size(), 2u);
}

TEST_F(FileDialogTest, AUnitsFileComesFromADialogOnItsFormatAndAFileToWriteIsNotTouched) {
  const std::string existing = dir_.Write("keep.csv", "a,b\n1,2\n");
  system_.Dialogs().Script(FileDialogAnswer{false, {"keep.csv"}, 0});
  char buffer[4096] = "";
  EXPECT_EQ(QueryFileForFormat("OUTPUT", buffer, sizeof buffer, kFileWrite, 122), 3);
  EXPECT_EQ(std::string(buffer), existing);
  EXPECT_EQ(testsupport::ReadFile(existing), "a,b\n1,2\n");  // the unit replaces it itself
  const platform::FileDialogRequest& r = system_.Dialogs().FileRequests().back();
  EXPECT_EQ(r.title, "File for OUTPUT");
  EXPECT_EQ(r.kind, platform::FileDialogRequest::kSave);
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].description, "Comma Separated(*.*)");
  EXPECT_EQ(r.filters[1].description, "Any Files(*.*)");

  // Format 143 offers Text Files, then Any Files; a missing file to read
  // is -1 after the open rules' message.
  system_.Dialogs().Script(FileDialogAnswer{false, {"absent.txt"}, 0});
  EXPECT_EQ(QueryFileForFormat("INPUT", buffer, sizeof buffer, 0, 143), -1);
  EXPECT_EQ(system_.Dialogs().FileRequests().back().filters[0].description, "Text Files (*.*)");
  EXPECT_EQ(system_.Dialogs().FileRequests().back().filters[1].description, "Any Files(*.*)");
  EXPECT_EQ(alerts, (std::vector<std::string>{"Directory/Folder doesn't exist"}));
  system_.Dialogs().Script(FileDialogAnswer{true, {}, 0});
  EXPECT_EQ(QueryFileForFormat("INPUT", buffer, sizeof buffer, 0, 143), -1);
  EXPECT_EQ(std::string(buffer), existing);  // cancelled: untouched

  // Labelled ASCII is read from a .csv or a tab-separated file too: their
  // types stand beside PRN's, and a .csv opens without a warning; written,
  // PRN and Any Files alone.
  alerts.clear();
  system_.Dialogs().Script(FileDialogAnswer{false, {"keep.csv"}, 0});
  EXPECT_EQ(QueryFileForFormat("DATA", buffer, sizeof buffer, 0, 121), 1);
  EXPECT_EQ(std::string(buffer), existing);
  std::vector<std::string> offered;
  for (const platform::FileFilter& f : system_.Dialogs().FileRequests().back().filters) offered.push_back(f.description);
  EXPECT_EQ(offered, (std::vector<std::string>{"PRN Files(*.PRN)", "Comma Separated(*.*)", "Tab Delimited(*.*)",
                                               "Any Files(*.*)"}));
  EXPECT_TRUE(alerts.empty());
  system_.Dialogs().Script(FileDialogAnswer{false, {"out.prn"}, 0});
  EXPECT_EQ(QueryFileForFormat("COPY", buffer, sizeof buffer, kFileWrite, 121), 3);
  EXPECT_EQ(system_.Dialogs().FileRequests().back().filters.size(), 2u);
}

TEST(FileTypes, LookupsOverTheTable) {
  EXPECT_EQ(LookupFileTypeForFormat(143), (std::vector<int>{2, 1}));
  EXPECT_EQ(LookupFileTypeForFormat(125), (std::vector<int>{125, 1}));
  EXPECT_EQ(LookupFileTypeForFormat(999), (std::vector<int>{1}));
  EXPECT_EQ(TypeCodeForExtension("/d/a.XLSX"), 126);
  EXPECT_EQ(TypeCodeForExtension("a.txt"), 2);  // the first row with TXT
  EXPECT_EQ(TypeCodeForExtension("a.eps"), 202);
  EXPECT_EQ(TypeCodeForExtension("a.unknown"), 1);
  EXPECT_EQ(TypeCodeForExtension("noext"), 1);
  EXPECT_EQ(ExtensionIsNonStandard(127, "wk1"), 0);  // *.WK*
  EXPECT_EQ(ExtensionIsNonStandard(129, "shtml"), 0);
  EXPECT_EQ(ExtensionIsNonStandard(125, "xlsx"), 1);
  EXPECT_EQ(ExtensionIsNonStandard(1, "any"), 0);
  EXPECT_EQ(FindFileType(301), nullptr);
}

class Listing : public FileListGenerator {
 protected:
  bool AcceptFile(const std::string& name) override { return name.ends_with(".zpf"); }
};

TEST(FolderListing, ScanEntersSubfoldersButNotHiddenOnesNorLinksToFolders) {
  testsupport::TempDir dir;
  dir.Write("a.zpf", "");
  dir.Write("b.txt", "");
  std::filesystem::create_directories(dir.path() + "/sub/deeper");
  std::filesystem::create_directories(dir.path() + "/.hidden");
  dir.Write("sub/c.zpf", "");
  dir.Write("sub/deeper/d.zpf", "");
  dir.Write(".hidden/e.zpf", "");
  // A link back up would recurse for ever.
  ASSERT_EQ(symlink(dir.path().c_str(), (dir.path() + "/sub/loop").c_str()), 0);
  Listing listing;
  listing.Scan(dir.path(), true);
  std::vector<std::string> names;
  for (int i = 0; i < listing.Count(); ++i) names.push_back(listing.GetName(i).substr(dir.path().size()));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"/a.zpf", "/sub/c.zpf", "/sub/deeper/d.zpf"}));
  Listing top;
  top.Scan(dir.path(), false);
  EXPECT_EQ(top.Count(), 1);

  std::string name;
  std::vector<std::string> found;
  for (int kind = FindFiles((dir.path() + "/*.ZPF").c_str(), name); kind; kind = FindFiles(nullptr, name))
    found.push_back(std::to_string(kind) + name.substr(dir.path().size()));
  EXPECT_EQ(found, (std::vector<std::string>{"1/a.zpf"}));
  EXPECT_EQ(FindFiles((dir.path() + "/su*").c_str(), name), 2);
  EXPECT_EQ(FindFiles((dir.path() + "/none*").c_str(), name), 0);
}

}  // namespace
