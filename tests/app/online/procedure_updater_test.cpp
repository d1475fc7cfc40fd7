// Help/Update Procedures against recorded replies of a server on
// 127.0.0.1: the index request, the rows of the procedure entries, the
// alerts of a faulty index and a refused connection, downloads repeated
// by Update, a failed fetch or write that leaves the old file, and the
// names that would leave the chosen folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/online/procedure_updater.h"
#include "app/program_commands.h"
#include "core/io/durable_file.h"
#include "tests/app/online/online_app_fixture.h"
#include "tests/support/loopback_server.h"

namespace {

using platform::RecordingDialogs;
using platform::WindowId;
using testsupport::LoopbackServer;
using testsupport::ReadFile;
using testsupport::TempDir;

// Joins the texts as they are, without escaping, so an argument must not hold characters that XML
// reserves, such as & or <.
std::string UpdaterEntry(const char* procedure, const char* shortName, const std::string& longName,
                         const char* description) {
  return std::string("<File><Procedure>") + procedure + "</Procedure><Short>" + shortName + "</Short><Long>" +
         longName + "</Long><Description>" + description + "</Description><Categories>cat</Categories></File>";
}

class ProcedureUpdaterTest : public OnlineAppTest {
 protected:
  // The two folders carry the paths that are asked for, /cgi-bin/ for the index and /files/ for
  // the procedures. A test may still add or replace files once the server runs.
  void SetUp() override {
    OnlineAppTest::SetUp();
    ASSERT_EQ(mkdir((site_.path() + "/cgi-bin").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((site_.path() + "/files").c_str(), 0700), 0);
    server_ = std::make_unique<LoopbackServer>(site_.path());
    ASSERT_TRUE(server_->started());
  }
  // host:port/path, as the index names files.
  std::string Long(const std::string& path) { return "127.0.0.1:" + std::to_string(server_->port()) + path; }
  // A second call replaces the index, and the next fetch is answered with the new one.
  void ServeIndex(const std::string& body) { site_.Write("cgi-bin/procupdater.cgi", body); }
  // Gives four rows out of five entries: a.src, b.src, gone.src and c.src, as n.src is marked
  // FALSE. No test writes files/gone.src, so its download is answered with 404. The last entry has
  // another element name and neither address nor description.
  std::string Entries() {
    return UpdaterEntry("TRUE", "a.src", Long("/files/a.src"), "First one") +
           UpdaterEntry("FALSE", "n.src", Long("/files/n.src"), "Not a procedure") +
           UpdaterEntry("TRUE", "b.src", Long("/files/b.src"), "Second") +
           UpdaterEntry("TRUE", "gone.src", Long("/files/gone.src"), "Answered 404") +
           "<Other><Procedure>TRUE</Procedure><Short>c.src</Short></Other>";
  }
  // Takes the value kept at each list position and has it formatted, which is how the text of a
  // row comes about; the order is that of the index.
  static std::vector<std::string> Rows(PROCUPDATER::ProcedureSelectList& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetItemCount(); ++i) {
      std::string text;
      list.FormatItem(list.List()->GetValue(i), text);
      rows.push_back(text);
    }
    return rows;
  }

  // Declared before the server, so it is destroyed after it: the folder outlasts the server that
  // reads from it.
  TempDir site_;
  std::unique_ptr<LoopbackServer> server_;
};

TEST_F(ProcedureUpdaterTest, TheIndexIsAskedForVersion920AndItsProcedureEntriesBecomeRows) {
  ServeIndex("<?xml version=\"1.0\"?>\n<Root>" + Entries() + "</Root>");
  PROCUPDATER::ProcedureSelectList list("http");
  ASSERT_TRUE(PROCUPDATER::FetchProcedureIndex(*app_, server_->Url("/"), list));
  // Comparing the whole record shows that one request was made. The address ended in a slash here
  // and does not in the second fetch below, and both must reach the same page.
  EXPECT_EQ(server_->Requests(), "/cgi-bin/procupdater.cgi?Version=920\n");
  // Every sibling after the first File counts, whatever its name.
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"a.src\tFirst one", "b.src\tSecond", "gone.src\tAnswered 404",
                                                  "c.src\t"}));
  // The entries are parsed into more than the two columns shown; the categories stay with the row.
  EXPECT_EQ(list.Row(0).categories, "cat");
  std::string title;
  list.GetTitleText(title);
  EXPECT_EQ(title, "Name\tDescription");
  // "true" in lower case is no procedure; names leaving the folder are not listed.
  ServeIndex("<Root>" + UpdaterEntry("true", "l.src", Long("/files/l.src"), "Lower case") +
             UpdaterEntry("TRUE", "../x.src", Long("/files/a.src"), "Climbs out") +
             UpdaterEntry("TRUE", "/abs/x.src", Long("/files/a.src"), "Absolute") +
             UpdaterEntry("TRUE", "sub\\x.src", Long("/files/a.src"), "Backslash") +
             UpdaterEntry("TRUE", "..", Long("/files/a.src"), "Parent") + "</Root>");
  PROCUPDATER::ProcedureSelectList none("http");
  // True says that the index was fetched and parsed, not that it held anything to list: all five
  // entries are dropped and no alert comes up.
  ASSERT_TRUE(PROCUPDATER::FetchProcedureIndex(*app_, server_->Url(""), none));
  EXPECT_EQ(none.GetItemCount(), 0);
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(ProcedureUpdaterTest, AFaultyIndexARefusedConnectionAndNoFolderEndTheCommandWithTheirAlerts) {
  // No dialog may come up in any of them.
  bool dialogShown = false;
  // Should a dialog appear after all, the script notes it and presses button 2, so the test fails
  // at the check below instead of waiting in the dialog.
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    dialogShown = true;
    r.Press(w, 2);
  });
  struct Case {
    const char* index;
    const char* alert;
  };
  // Three ways to be faulty: well-formed but under a root named Top, not XML, and cut off before
  // its closing tags.
  for (const Case c : {Case{"<Top><File/></Top>", "Error processing update page"},
                       Case{"not xml at all <", "Error processing update page"},
                       Case{"<Root><File>", "Error processing update page"}}) {
    ServeIndex(c.index);
    const std::size_t before = Alerts().size();
    PROCUPDATER::RunProcedureUpdater(*app_, server_->Url(""), {folder_.path()});
    // Exactly one alert more for each index, so a failure is not told twice.
    ASSERT_EQ(Alerts().size(), before + 1) << c.index;
    EXPECT_EQ(Alerts().back(), c.alert);
  }
  // An index cut at 100000 bytes does not parse.
  std::string big = "<Root>";
  while (big.size() < PROCUPDATER::kMostIndexBytes) big += Entries();
  ServeIndex(big + "</Root>");
  PROCUPDATER::RunProcedureUpdater(*app_, server_->Url(""), {folder_.path()});
  EXPECT_EQ(Alerts().back(), "Error processing update page");
  // Nothing listens on the port of a stopped server.
  const std::string refused = server_->Url("");
  server_.reset();
  PROCUPDATER::RunProcedureUpdater(*app_, refused, {folder_.path()});
  // Only the beginning is compared, because the reason after the line break comes from the system.
  EXPECT_EQ(Alerts().back().rfind("Can't Open Page " + refused + "/cgi-bin/procupdater.cgi?Version=920\n", 0), 0u)
      << Alerts().back();
  // Checked before the last call, which is the one that does run a command.
  EXPECT_TRUE(app_->commands.empty());
  EXPECT_FALSE(dialogShown);
  // An empty folder list ends in the alert about the folder and then opens the Preferences, where
  // it can be set. The application of the fixture records that command.
  PROCUPDATER::RunProcedureUpdater(*app_, refused, {});
  EXPECT_EQ(Alerts().back(), "No Target Procedure Directory Available\nFix This in the Directory Tab of the Preferences");
  EXPECT_EQ(app_->commands, std::vector<int>{command::kPreferences});
}

// The dialog stays open over several presses of Update. The list keeps its selection between them,
// so the second press with rows selected fetches the same two rows again.
TEST_F(ProcedureUpdaterTest, UpdateFetchesTheSelectedRowsEachTimeAndAFailedRowKeepsItsOldFile) {
  ServeIndex("<Root>" + Entries() + "</Root>");
  site_.Write("files/a.src", "procedure a\nend\n");
  site_.Write("files/b.src", "procedure b\nend\n");
  const std::string other = folder_.path() + "/other";
  ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
  // An older copy of the file whose download fails; it must still be there unchanged afterwards.
  const std::string gone = folder_.Write("other/gone.src", "old gone\n");
  PROCUPDATER::ProcedureSelectList list("http");
  ASSERT_TRUE(PROCUPDATER::FetchProcedureIndex(*app_, server_->Url(""), list));
  PROCUPDATER::ProcUpdaterClass dialog(*app_, list, {folder_.path(), other});
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Procedure Updates");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(PROCUPDATER::kUpdateFolders)).items,
              (std::vector<std::string>{folder_.path(), other}));
    EXPECT_EQ(r.Selection(w, platform::DialogControlId(PROCUPDATER::kUpdateFolders)), 0);
    r.Choose(w, platform::DialogControlId(PROCUPDATER::kUpdateFolders), 1);
    r.Press(w, 1);  // nothing selected: nothing fetched
    // An empty text stands for a file that is not there.
    EXPECT_EQ(ReadFile(other + "/a.src"), "");
    // Selects rows 0 and 2, a.src and gone.src. Row 1, b.src, is left out.
    list.List()->SelectRange(0, 0, 1);
    list.List()->SelectRange(2, 2, 1);
    r.Press(w, 1);
    EXPECT_EQ(ReadFile(other + "/a.src"), "procedure a\nend\n");
    EXPECT_EQ(ReadFile(gone), "old gone\n");
    // The server's copy changes between two presses, so the new text can arrive only by a second
    // fetch.
    site_.Write("files/a.src", "procedure a, second\n");
    r.Press(w, 1);
    EXPECT_EQ(ReadFile(other + "/a.src"), "procedure a, second\n");
    EXPECT_FALSE(r.Get(w).ended);
    r.Press(w, 2);
  });
  // The script above runs inside this call; the requests and alerts are read once it has returned.
  dialog.RunModal();
  const std::string requests = server_->Requests();
  std::size_t fetches = 0;
  // The line break in the searched text ties the match to the end of a request, and stepping on by
  // one keeps the same place from being counted again.
  for (std::size_t at = 0; (at = requests.find("/files/a.src\n", at)) != std::string::npos; ++at) ++fetches;
  EXPECT_EQ(fetches, 2u);
  const std::vector<std::string> alerts = Alerts();
  // One alert for each press, as gone.src failed both times while a.src beside it went through.
  ASSERT_EQ(alerts.size(), 2u);
  // The index names files without a scheme; the "http" given to the list is put in front of them.
  EXPECT_EQ(alerts[0].rfind("1970 Procedure gone.src was not updated: http://" + Long("/files/gone.src"), 0), 0u)
      << alerts[0];
  EXPECT_NE(alerts[0].find("404"), std::string::npos);
}

TEST_F(ProcedureUpdaterTest, AWriteThatFailsLeavesTheOldFileAndNamesIt) {
  ServeIndex("<Root>" + Entries() + "</Root>");
  std::string page;
  // About 80000 bytes, so that the file is written in more than one chunk and a fault at the
  // second one can strike.
  for (int i = 0; i < 3000; ++i) page += "* line " + std::to_string(i) + " of a procedure\n";
  site_.Write("files/b.src", page);
  const std::string target = folder_.Write("b.src", "old b\n");
  PROCUPDATER::ProcedureSelectList list("http");
  ASSERT_TRUE(PROCUPDATER::FetchProcedureIndex(*app_, server_->Url(""), list));
  // Row 1 is b.src, since n.src never became a row.
  list.List()->SelectRange(1, 1, 1);
  // The second chunk written fails, then every step after the first stops.
  for (const FileFaultPlan::Action action : {FileFaultPlan::Action::kFail, FileFaultPlan::Action::kStop}) {
    FileFaults() = {action, 2, 0};
    list.DownloadSelected(*app_, folder_.path());
    // The fault plan is shared by all file writing, so it is cleared at once, before anything else
    // touches a file.
    FileFaults() = {};
    // The first chunk had already been written when the fault struck, yet the target still holds
    // its old text.
    EXPECT_EQ(ReadFile(target), "old b\n");
    EXPECT_EQ(Alerts().back().rfind("1971 Procedure file " + target + " could not be written", 0), 0u)
        << Alerts().back();
  }
  // With the faults gone the same list, its row still selected, downloads again and replaces the
  // file in full, so a failed write leaves nothing behind that blocks the next.
  list.DownloadSelected(*app_, folder_.path());
  EXPECT_EQ(ReadFile(target), page);
}

}  // namespace
