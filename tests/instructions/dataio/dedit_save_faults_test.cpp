// SAVE of the edited data file when something stops it. Stopped (a killed
// process), cut off with its unsynced writes lost (a power cut) or failed
// (a full disk, a size limit) at each step of its writes in turn, the save leaves a file that opens with its old
// content or its new one, byte for byte, and no journal; a journal that is
// not whole or not of the file is never played back. Real processes killed
// at moments of a SAVE, or stopped by a file-size limit, leave the same.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/io/durable_file.h"
#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "dataio/dedit_file.h"
#include "dataio/zolt_core.h"
#include "dataio/zolt_journal.h"
#include "tests/language/interpreter/interpreter_fixture.h"
#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using Action = FileFaultPlan::Action;

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Opens the file as a reader does (attaching the engine plays back or
// discards a journal), and closes it again.
void OpenAsReader(const std::string& path) {
  const int mode = unitmode::kBinary | unitmode::kGiveUp;
  UNIT* unit = OpenUnit("FAULTREAD", path, mode);
  ASSERT_GE(unit->Open(mode, 0), 1);
  {
    ZOLTCore core;
    core.Attach(unit);
  }
  unit->Close();
  DeleteUnit(unit);
}

class DeditSaveFaultTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    path_ = dir.path() + "/faults.zol";
    journal_ = ZOLTJournalPath(path_);
  }
  void TearDown() override {
    FileFaults() = FileFaultPlan();
    DiscardDedit();
    InterpreterTest::TearDown();
  }

  static void Store(const char* name, int count, double scale) {
    DeditSeries& record = CurrentDedit()->ReplaceSeries(name, count);
    for (int i = 0; i < count; ++i) record.values.push_back(scale * (i + 1));
    record.count = count;
  }

  static int SaveError() {
    try {
      SaveDedit();
    } catch (const InterruptException&) {
      return LastMessageNumber();
    }
    return 0;
  }

  // Four series of 40 to 100 values, saved.
  void WriteOldFile() {
    OpenDeditFile(path_, true, false);
    Store("A", 100, 1);
    Store("B", 70, 2);
    Store("C", 40, 3);
    Store("D", 90, 4);
    ASSERT_EQ(SaveError(), 0);
    DiscardDedit();
  }

  // A longer A and a shorter C, B deleted, two new series: the save
  // rewrites records of the file (freed chains reused, links, the header)
  // and appends records past its end.
  void Edit() {
    OpenDeditFile(path_, false, false);
    Store("A", 150, -1);
    Store("C", 10, -3);
    CurrentDedit()->DeleteSeries(*CurrentDedit()->FindSeries("B"));
    Store("E", 80, 5);
    Store("F", 33, 6);
  }

  // The file before and after the edit, saved without faults.
  void MakeOldAndNew() {
    WriteOldFile();
    old_ = testsupport::ReadFile(path_);
    Edit();
    ASSERT_EQ(SaveError(), 0);
    DiscardDedit();
    new_ = testsupport::ReadFile(path_);
    ASSERT_NE(old_, new_);
    ASSERT_GT(new_.size(), old_.size());
  }

  std::string path_, journal_, old_, new_;
};

TEST_F(DeditSaveFaultTest, EveryStepOfASaveStoppedOrFailedLeavesTheOldOrTheNewFile) {
  MakeOldAndNew();
  for (const Action action : {Action::kStop, Action::kPowerCut, Action::kFail}) {
    long walked = 0;
    for (long at = 1;; ++at) {
      SCOPED_TRACE((action == Action::kStop       ? "stopped at step "
                    : action == Action::kPowerCut ? "power cut at step "
                                                  : "failed at step ") +
                   std::to_string(at));
      WriteBytes(path_, old_);
      Edit();
      FileFaults() = FileFaultPlan{action, at, 0};
      const int error = SaveError();
      const long steps = FileFaults().steps;
      FileFaults() = FileFaultPlan();
      if (steps < at) {
        // The save ended before the step: it went through.
        EXPECT_EQ(error, 0);
        EXPECT_TRUE(testsupport::ReadFile(path_) == new_);
        break;
      }
      ++walked;
      if (action != Action::kFail) {
        // The process is gone with everything it held (after a power cut
        // with every write not yet synced); the next open finds what is
        // left.
        DiscardDedit();
        OpenDeditFile(path_, false, false);
      } else if (error != 0) {
        // A failed save puts the old content back at once and keeps the
        // changes pending.
        EXPECT_TRUE(testsupport::ReadFile(path_) == old_);
        EXPECT_FALSE(Exists(journal_));
        EXPECT_TRUE(CurrentDedit()->modified);
        EXPECT_NE(CurrentDedit()->FindSeries("E"), nullptr);
        EXPECT_EQ(CurrentDedit()->FindSeries("B"), nullptr);
        EXPECT_EQ(SaveError(), 0) << "the save repeated";
        EXPECT_TRUE(testsupport::ReadFile(path_) == new_);
        DiscardDedit();
        continue;
      }
      // A save reported as failed left the old content, one reported as
      // done (only the last sync of the folder may fail after the commit,
      // with a warning) the new.
      EXPECT_TRUE(testsupport::ReadFile(path_) == (error != 0 ? old_ : new_));
      EXPECT_FALSE(Exists(journal_));
      EXPECT_EQ(CurrentDedit()->LiveCount(), error != 0 ? 4 : 5);
      DiscardDedit();
    }
    // Create, write, sync and the folder for the journal; the file's writes
    // and sync; removing the journal and the folder's sync.
    EXPECT_GE(walked, 9);
  }
}

TEST_F(DeditSaveFaultTest, AJournalNotWholeOrNotOfTheFileIsNeverPlayedBack) {
  MakeOldAndNew();
  // A whole journal: the save stopped at its first write to the file
  // (after creating, writing and syncing the journal and its folder).
  WriteBytes(path_, old_);
  Edit();
  FileFaults() = FileFaultPlan{Action::kStop, 5, 0};
  EXPECT_EQ(SaveError(), 1811);
  FileFaults() = FileFaultPlan();
  DiscardDedit();
  ASSERT_TRUE(testsupport::ReadFile(path_) == old_) << "the file is touched only after the journal";
  const std::string journal = testsupport::ReadFile(journal_);
  ASSERT_GT(journal.size(), 64U);

  struct Case {
    const char* name;
    std::string journal;
    std::string file;  // what the file holds when it is opened
    std::string after;
  };
  const auto cut = [&](std::size_t n) { return journal.substr(0, n); };
  const auto flip = [&](std::size_t at) {
    std::string bytes = journal;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    return bytes;
  };
  // Played back, a journal would turn the new file into the old one: each
  // case but the first must leave the file as it was.
  const std::string shorter = old_.substr(0, 512);
  const Case cases[] = {
      {"whole, played back", journal, new_, old_},
      {"empty", cut(0), new_, new_},
      {"header cut short", cut(40), new_, new_},
      {"header alone", cut(64), new_, new_},
      {"first run cut short", cut(72), new_, new_},
      {"last record cut short", cut(journal.size() - 1), new_, new_},
      {"old length changed", flip(20), new_, new_},
      {"run header changed", flip(66), new_, new_},
      {"old bytes changed", flip(journal.size() - 100), new_, new_},
      {"file shorter than the old length", journal, shorter, shorter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(path_, c.file);
    WriteBytes(journal_, c.journal);
    OpenAsReader(path_);
    EXPECT_TRUE(testsupport::ReadFile(path_) == c.after);
    EXPECT_FALSE(Exists(journal_));
  }
}

TEST_F(DeditSaveFaultTest, DataReadingAFileLeftHalfSavedPlaysBackItsJournalFirst) {
  MakeOldAndNew();
  WriteBytes(path_, old_);
  Edit();
  // Stopped after the journal (four steps) and the first write to the file.
  FileFaults() = FileFaultPlan{Action::kStop, 6, 0};
  EXPECT_EQ(SaveError(), 1811);
  FileFaults() = FileFaultPlan();
  DiscardDedit();
  const std::string left = testsupport::ReadFile(path_);
  ASSERT_TRUE(left != old_ && left != new_) << "the file is half-saved";
  // Read by DATA in a program of its own.
  testsupport::ProgramFolder folder;
  folder.Write("faults.zol", left);
  folder.Write("faults.zol-journal", testsupport::ReadFile(journal_));
  const testsupport::ProgramResult run =
      folder.Run("OPEN DATA faults.zol\nDATA(FORMAT=ZOL) 1 100 a b\nDISPLAY \"old\" a(1) a(100) b(70)\n");
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(testsupport::TaggedNumbers(run.output, "old"), (std::vector<double>{1, 100, 140})) << run.output;
  EXPECT_TRUE(folder.Read("faults.zol") == old_);
  EXPECT_FALSE(Exists(folder.path() + "/faults.zol-journal"));
}

// A program that DEDITs the file, replaces, deletes and adds series and
// saves, printing the line "saving" just before SAVE (the program's lines
// are echoed too, but never alone).
std::string EditProgram(const std::string& file) {
  return "ALLOCATE 60000\n"
         "SET s1 = -T\nSET s2 = -2*T\nSET s3 = -3*T\n"
         "SET n1 = T*T\nSET n2 = 0.5*T\n"
         "DEDIT " + file + "\n"
         "STORE s1 s2 s3 n1 n2\n"
         "DELETE s4 s5\n"
         "DISPLAY \"saving\"\n"
         "SAVE\n"
         "DISPLAY \"saved\"\n";
}

// Eight series of 40,000 values (2.6 MB) and the same file after the edit.
void MakeProgramFiles(testsupport::ProgramFolder& folder, std::string& before, std::string& after) {
  std::string make = "ALLOCATE 40000\n";
  for (int k = 1; k <= 8; ++k) make += "SET s" + std::to_string(k) + " = T + " + std::to_string(k) + "\n";
  make += "DEDIT(NEW) big.zol\nSTORE\nSAVE\nQUIT\n";
  ASSERT_EQ(folder.Run(make, "make.zpf").status, 0);
  before = folder.Read("big.zol");
  ASSERT_EQ(folder.Run(EditProgram("big.zol"), "edit.zpf").status, 0);
  after = folder.Read("big.zol");
  ASSERT_NE(before, after);
}

// Runs edit.zpf in the folder as a process of its own, with its files
// limited to `fileBytes` (a write past the limit fails; it does not end
// the process). With a delay, kills it (SIGKILL) that long after it
// printed "saving"; without, waits for its end. The time from "saving" to
// the kill or the end.
std::chrono::microseconds RunEdit(const testsupport::ProgramFolder& folder, const std::chrono::microseconds* killAfter,
                                  rlim_t fileBytes = RLIM_INFINITY) {
  using Clock = std::chrono::steady_clock;
  std::filesystem::remove(folder.path() + "/edit.out");
  const pid_t child = testsupport::StartProgram(folder, "edit.zpf", fileBytes);
  EXPECT_GT(child, 0);
  if (child <= 0) return {};
  // Batch output is written through after each statement.
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
  while (folder.Read("edit.out").find("\nsaving\n") == std::string::npos && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  const Clock::time_point saving = Clock::now();
  if (killAfter) {
    std::this_thread::sleep_until(saving + *killAfter);
    kill(child, SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - saving);
}

TEST(DeditSaveProcess, AProcessKilledDuringSaveLeavesTheOldOrTheNewFile) {
  testsupport::ProgramFolder folder;
  std::string before, after;
  MakeProgramFiles(folder, before, after);
  const std::string path = folder.path() + "/big.zol";
  // The kills spread over the time a whole SAVE takes.
  WriteBytes(path, before);
  const std::chrono::microseconds whole = RunEdit(folder, nullptr);
  ASSERT_TRUE(testsupport::ReadFile(path) == after);
  int interrupted = 0;
  for (int k = 0; k < 8; ++k) {
    std::chrono::microseconds delay = whole * k / 8;
    SCOPED_TRACE("killed " + std::to_string(delay.count()) + " us into SAVE");
    WriteBytes(path, before);
    RunEdit(folder, &delay);
    if (Exists(ZOLTJournalPath(path))) ++interrupted;
    OpenAsReader(path);
    const std::string left = testsupport::ReadFile(path);
    EXPECT_TRUE(left == before || left == after) << "a file of " << left.size() << " bytes, neither old nor new";
    EXPECT_FALSE(Exists(ZOLTJournalPath(path)));
  }
  RecordProperty("kills_inside_the_commit", interrupted);
}

TEST(DeditSaveProcess, AFileSizeLimitDuringSaveKeepsTheOldFile) {
  testsupport::ProgramFolder folder;
  std::string before, after;
  MakeProgramFiles(folder, before, after);
  const std::string path = folder.path() + "/big.zol";
  // Room for the journal and the records rewritten in place, not for
  // those the save appends.
  WriteBytes(path, before);
  RunEdit(folder, nullptr, before.size() + 64 * 1024);
  const std::string output = folder.Read("edit.out");
  EXPECT_NE(output.find(": File too large"), std::string::npos) << output;
  EXPECT_EQ(output.find("\nsaved\n"), std::string::npos);
  EXPECT_TRUE(folder.Read("big.zol") == before);
  EXPECT_FALSE(Exists(ZOLTJournalPath(path)));
}

}  // namespace
