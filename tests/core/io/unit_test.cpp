// Units: the table, OPEN/CLOSE/CHANGE at the unit level, the opening loop
// with its fall-backs and requests, redirection and the standard units.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/io/file_device.h"
#include "core/io/memory_unit.h"
#include "core/text/format.h"
#include "tests/core/io/unit_fixture.h"

namespace {

using Units = UnitTest;
using namespace unitmode;

// Names the file request was asked for, and what it answers.
std::vector<std::string> asked;
// While this is empty, a file request counts as cancelled. A test sets it to a path to have the
// next request answered once.
std::string answerPath;

// Records the unit's name before deciding, so cancelled requests are counted too. It returns 0 for
// a cancel and 1 once the path is in the buffer. Clearing the path afterwards means an opening
// loop that asks again gets a cancel instead of the same name for ever.
int AnswerWithPath(const char* unit, char* buffer, int size, int, int) {
  asked.emplace_back(unit);
  if (answerPath.empty()) return 0;
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", answerPath.c_str());
  answerPath.clear();  // the next request is cancelled
  return 1;
}

// Names are cut to 16 characters and compared without regard to case. The 20-letter name is stored
// as ABCDEFGHIJKLMNOP, and abcdefghijklmnopXYZ finds the same unit because its tail is cut as
// well. Units whose names differ only after the sixteenth character are therefore one unit.
TEST_F(Units, FindUnitIgnoresCaseAndCreatesOnRequest) {
  EXPECT_EQ(RaisedNumber([] { UnitTable::FindUnit("output", UnitTable::kMustExist); }), 1804);
  EXPECT_EQ(sink.All(), "## 1804 Unit output does not exist\n");
  EXPECT_EQ(UnitTable::FindUnit("output", UnitTable::kIfPresent), nullptr);
  UNIT* output = UnitTable::FindUnit("OUTPUT", UnitTable::kCreate);
  EXPECT_EQ(UnitTable::FindUnit("output", UnitTable::kMustExist), output);
  // The unit exists but has no file yet, so this lookup gives null. AssignUnit then fills in the
  // existing unit instead of making a second one, which is why the same pointer comes back below.
  EXPECT_EQ(UnitTable::FindUnit("Output", UnitTable::kWithFileName), nullptr);
  AssignUnit("output", PathOf("out.txt"), kWrite);
  EXPECT_EQ(UnitTable::FindUnit("Output", UnitTable::kWithFileName), output);
  UNIT* longer = UnitTable::FindUnit("ABCDEFGHIJKLMNOPQRST", UnitTable::kCreate);
  EXPECT_STREQ(longer->Name(), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(UnitTable::FindUnit("abcdefghijklmnopXYZ", UnitTable::kMustExist), longer);
  EXPECT_EQ(UnitTable::First(), longer);  // newest first
}

// Opening an open unit never reopens it here: a compatible request gives back the stored open
// result, and one that disagrees raises 1802 with the current mode in the message. In these tests
// 2 is the result for an assigned file, 3 for one opened with kWrite and kCreate, and 0 for no
// file.
TEST_F(Units, ARequestMustAgreeWithTheModeOfAnOpenUnit) {
  dir.Write("data.txt", "1 2 3\n");
  AssignUnit("DATA", PathOf("data.txt"), 0);
  UNIT* data = UnitTable::OpenUnit("DATA", 0, 0);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->OpenResult(), 2);
  EXPECT_EQ(data->FileName(), PathOf("data.txt"));
  // Reading again returns the open result; writing a unit open for
  // reading is error 1802.
  EXPECT_EQ(data->Open(0, 0), 2);
  EXPECT_EQ(RaisedNumber([&] { data->Open(kWrite, 0); }), 1802);
  EXPECT_EQ(sink.All(), "## 1802 Unit DATA is already open: Reading In Text Mode\n");

  AssignUnit("OUT", PathOf("out.bin"), kWrite | kCreate | kBinary);
  UNIT* out = UnitTable::OpenUnit("OUT", kWrite | kCreate | kBinary, 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->OpenResult(), 3);
  struct Case {
    int request;
    int error;  // 0: accepted
  };
  const Case cases[] = {
      {kBinary, 0},                   // a unit open for writing may be read
      {kBinary | kCreate, 1802},      // but not truncated by a reader
      {kWrite | kBinary, 0},          // the same mode
      {0, 1802},                      // text against binary
      {kWrite | kBinary | kShare, 1802},
  };
  // For an accepted request the inner check sees the stored result 3 and no error is raised, so
  // the number is 0. For a refused one Open leaves by raising, and the inner check is not reached.
  for (const Case& c : cases) {
    sink.lines.clear();
    EXPECT_EQ(RaisedNumber([&] { EXPECT_EQ(out->Open(c.request, 0), 3); }), c.error) << c.request;
    if (c.error) {
      EXPECT_EQ(sink.All(), "## 1802 Unit OUT is already open: Writing In Binary Mode\n");
    }
  }
  // The flag is added to the mode the unit has. The request below was accepted in the table above,
  // so error 1845 comes from the flag alone and not from a disagreement between modes.
  out->SetMode(out->Mode() | kSingleOpen);
  EXPECT_EQ(RaisedNumber([&] { out->Open(kWrite | kBinary, 0); }), 1845);
}

// The in-use flag blocks the three operations with one error, 1805, whose text names the operation
// refused. SCREEN is created first because CHANGE to a unit that does not exist raises 1804, which
// would hide the error wanted here.
TEST_F(Units, UnitsInUseRefuseOpenCloseAndChange) {
  UnitTable::FindUnit("SCREEN", UnitTable::kCreate);
  UNIT* prog = AssignUnit("PROG", PathOf("p.zpf"), 0);
  prog->SetMode(prog->Mode() | kInUse);
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"OPEN", [] { OpenUnit("PROG", "other.zpf", 0); }},
      {"CLOSE", [&] { prog->Close(); }},
      {"CHANGE", [] { UnitTable::ChangeUnit("PROG", "SCREEN", 1); }},
  };
  for (const Case& c : cases) {
    sink.lines.clear();
    EXPECT_EQ(RaisedNumber(c.call), 1805) << c.what;
    EXPECT_EQ(sink.All(), std::string("## 1805 Unit PROG is in use: no ") + c.what + " now\n");
  }
}

// Alias gives the next unit in a chain of redirections, while IoUnit follows the chain to the unit
// that does the work. With B to A and A to SCREEN, the alias of B is A and its IoUnit is SCREEN.
TEST_F(Units, ChangeRedirectsOutputAndRefusesLoops) {
  UNIT* screen = UnitTable::FindUnit("SCREEN", UnitTable::kCreate);
  MEMORYUNIT shown("SHOWN");
  screen->SetDevice(new MEMORYDEVICE(shown.Bytes()));
  AssignUnit("OUTPUT", PathOf("out.txt"), kWrite | kCreate);
  UnitTable::Refresh(0);
  UnitTable::ChangeUnit("OUTPUT", "SCREEN", 1);
  PrintOutput("to the screen\n");
  EXPECT_EQ(std::string(shown.Bytes()->Buffer(), static_cast<std::size_t>(shown.Bytes()->Count())),
            "to the screen\r\n");
  EXPECT_EQ(UnitTable::FindUnit("OUTPUT", 0)->IoUnit(), screen);

  // CHANGE creates a missing source, as it does here for A and B, but its target must exist:
  // NOWHERE below raises 1804.
  UnitTable::ChangeUnit("A", "SCREEN", 0);
  UnitTable::ChangeUnit("B", "A", 0);
  UnitTable::ChangeUnit("B", "B", 0);  // to itself: nothing
  EXPECT_EQ(UnitTable::FindUnit("B", 0)->Alias(), UnitTable::FindUnit("A", 0));
  EXPECT_EQ(UnitTable::FindUnit("B", 0)->IoUnit(), screen);
  sink.lines.clear();
  // Refresh directed printing to the OUTPUT unit, which now leads to SCREEN. The capturing sink
  // has to be put back, or the messages checked below would not reach it.
  SetOutputSink(&sink);
  // B already leads to A, so A to B would give A, B, A and IoUnit would find no end. The refusal
  // leaves the old links in place.
  EXPECT_EQ(RaisedNumber([] { UnitTable::ChangeUnit("A", "B", 0); }), 1806);
  EXPECT_EQ(sink.All(), "## 1806 Unit B already leads to A: CHANGE would make a loop\n");
  EXPECT_EQ(RaisedNumber([] { UnitTable::ChangeUnit("A", "NOWHERE", 0); }), 1804);

  // A new file for A ends its redirection, also for the units behind it.
  AssignUnit("A", PathOf("a.txt"), 0);
  // B still points at A, but A no longer points on, so the chain from B now ends at A instead of
  // SCREEN.
  EXPECT_EQ(UnitTable::FindUnit("B", 0)->IoUnit(), UnitTable::FindUnit("A", 0));
  UnitTable::ChangeUnit("A", "SCREEN", 0);

  // Deleting a target leaves no unit pointing at it.
  DeleteUnit(UnitTable::FindUnit("A", 0));
  // B is cut loose and becomes its own IoUnit. It is not passed on to SCREEN, where A was leading
  // when it was deleted.
  EXPECT_EQ(UnitTable::FindUnit("B", 0)->Alias(), nullptr);
  EXPECT_EQ(UnitTable::FindUnit("B", 0)->IoUnit(), UnitTable::FindUnit("B", 0));
}

// With kCarryMode set on the source, CHANGE copies its open bits to a target that carries no mode
// of its own. BUSY carries one, reading text, so the binary mode of V conflicts with it and raises
// 1802 instead of replacing it.
TEST_F(Units, ChangeCarriesTheModeToAFreeTarget) {
  UNIT* target = UnitTable::FindUnit("T", UnitTable::kCreate);
  UNIT* unit = UnitTable::FindUnit("U", UnitTable::kCreate);
  unit->SetMode(kCarryMode | kWrite | kBinary);
  UnitTable::ChangeUnit("U", "T", 0);
  EXPECT_EQ(target->Mode() & kOpenBits, kWrite | kBinary);
  UNIT* busy = UnitTable::FindUnit("BUSY", UnitTable::kCreate);
  busy->SetMode(kCarryMode);  // reading text
  UNIT* other = UnitTable::FindUnit("V", UnitTable::kCreate);
  other->SetMode(kCarryMode | kBinary);
  EXPECT_EQ(RaisedNumber([] { UnitTable::ChangeUnit("V", "BUSY", 0); }), 1802);
}

TEST_F(Units, WritingFallsBackFromAppendToUpdateToReading) {
  // /proc/version cannot be appended to, even by root, but opens for update.
  // Append is a lasting flag above the open bits that an OPEN replaces.
  UNIT* unit = AssignUnit("LOG", "/proc/version", kWrite);
  // This replaces the whole mode, so the kWrite from AssignUnit is gone until Open supplies it
  // again.
  unit->SetMode(kAppend);
  // The result is 2 whichever fall-back succeeds. The file grants nobody write permission, so root
  // gets as far as update, while an ordinary user ends at reading.
  EXPECT_EQ(unit->Open(kWrite, 0), 2);
  EXPECT_TRUE(unit->Device()->HasHandle());
  EXPECT_EQ(unit->FileName(), "/proc/version");
  unit->Close();

  // A folder opens in no mode: its reads would all fail.
  const std::string folder = PathOf("a-folder");
  ::mkdir(folder.c_str(), 0755);
  // On Linux, opening a folder for reading with fopen succeeds and only the reads fail. The last
  // fall-back would therefore look like a success if folders were not refused on their own
  // account.
  UNIT* none = AssignUnit("LOG3", folder, kWrite);
  none->SetMode(kAppend);
  EXPECT_EQ(none->Open(kWrite, 0), 0);
  EXPECT_FALSE(none->Device()->HasHandle());
  EXPECT_NE(sink.All().find(folder + " could not be opened: Is a directory\n"), std::string::npos) << sink.All();

  // Appending to a file that exists keeps its bytes.
  const std::string log = dir.Write("log.txt", "first\n");
  UNIT* appended = AssignUnit("LOG2", log, kWrite);
  appended->SetMode(kAppend);
  ASSERT_EQ(appended->Open(kWrite, 0), 2);
  PrintToUnit(appended, "second\n");
  // The file is read back by name, so the unit is closed first to get its buffered line onto the
  // disk.
  appended->Close();
  EXPECT_EQ(testsupport::ReadFile(log), "first\nsecond\n");
}

// The order is fixed: the assigned path is tried, warning 1803 is printed, and then the request is
// made with the unit's name, not the file's. A cancel ends the loop with result 0.
TEST_F(Units, AFailedOpenWarnsThenTakesTheRequestsCancelPath) {
  asked.clear();
  requests.askFile = AnswerWithPath;
  UNIT* unit = AssignUnit("IN", PathOf("missing.dat"), 0);
  EXPECT_EQ(unit->Open(0, 141), 0);
  EXPECT_EQ(sink.All(), "## 1803 File " + PathOf("missing.dat") + " could not be opened\n");
  EXPECT_EQ(asked, std::vector<std::string>{"IN"});
  EXPECT_EQ(unit->OpenResult(), 0);

  // A name chosen through the request is opened and kept.
  const std::string chosen = dir.Write("chosen.dat", "x");
  asked.clear();
  answerPath = chosen;
  UNIT* named = AssignUnit("ASK", "", 0);
  // A path that came from the request gives 1, where an assigned path gives 2, so a caller can
  // tell the two apart.
  EXPECT_EQ(named->Open(0, 141), 1);
  EXPECT_EQ(named->FileName(), chosen);
  EXPECT_EQ(asked, std::vector<std::string>{"ASK"});

  // With the give-up flag nobody is asked.
  asked.clear();
  UNIT* quiet = AssignUnit("Q", PathOf("missing.dat"), 0);
  quiet->SetMode(kGiveUp);
  EXPECT_EQ(quiet->Open(0, 0), 0);
  EXPECT_TRUE(asked.empty());
}

// A missing request function counts as a cancel, not an error. Nothing is printed, since no file
// was tried. UNIT::Open reports this as 0 and UnitTable::OpenUnit as a null pointer.
TEST_F(Units, WithNobodyToAskAnOpenWithoutANameIsCancelled) {
  requests.askFile = nullptr;
  UNIT* unit = UnitTable::FindUnit("NONAME", UnitTable::kCreate);
  EXPECT_EQ(unit->Open(0, 141), 0);
  EXPECT_EQ(UnitTable::OpenUnit("NONAME", 0, 141), nullptr);
  EXPECT_TRUE(sink.lines.empty());
}

// Folders are tried in order, and one that does not exist is passed over. The unit then takes the
// full path that was found as its file name.
TEST_F(Units, ProceduresAreLookedUpAlongTheProcedureFolders) {
  dir.Write("second-proc.src", "PROC\n");
  CurrentUnitSettings().procedureFolders = {PathOf("nowhere"), dir.path()};
  CurrentUnitSettings().interactive = true;  // no warning
  UNIT* unit = AssignUnit("SRC", "second-proc.src", 0);
  unit->SetMode(kProcedurePath | kGiveUp);
  EXPECT_EQ(unit->Open(0, 0), 2);
  EXPECT_EQ(unit->FileName(), PathOf("second-proc.src"));
}

// The joined path replaces the relative one in the unit. The changed settings need no undoing
// here, as the fixture resets them in TearDown.
TEST_F(Units, RelativeNamesAreFoundInTheDefaultFolder) {
  dir.Write("sub-data.txt", "x");
  CurrentUnitSettings().defaultFolder = dir.path();
  UNIT* unit = AssignUnit("REL", "sub-data.txt", 0);
  EXPECT_EQ(unit->Open(0, 0), 2);
  EXPECT_EQ(unit->FileName(), PathOf("sub-data.txt"));
}

int urlOpened = 0;

TEST_F(Units, WebAddressesGoToTheWebPageDevice) {
  urlOpened = 0;
  // The counter is reset for each case, so the first call returns 1, which is also the expected
  // result. A second call for the same address would make the count 2 and fail the case.
  SetUrlOpener([](UNIT&, const std::string&) { return ++urlOpened; });
  CurrentUnitSettings().interactive = true;
  struct Case {
    const char* path;
    int opens;   // through the page device
    int result;  // of UNIT::OpenPath
  };
  const Case cases[] = {
      {"http://example.org/data.csv", 1, 1},
      {"HTTPS://example.org/x", 1, 1},
      {"http://", 0, 0},  // the bare prefix is tried as a disk file
      {"https://host-without-path", 0, 0},
  };
  for (const Case& c : cases) {
    urlOpened = 0;
    UNIT* unit = AssignUnit("WEB", "", 0);
    EXPECT_EQ(unit->OpenPath(c.path, 0), c.result) << c.path;
    EXPECT_EQ(urlOpened, c.opens) << c.path;
  }
  // The opener is not tied to a unit and would outlive this test, so it is taken out again.
  SetUrlOpener(nullptr);
}

// Refresh opens the units named INPUT and OUTPUT and makes OUTPUT the sink of PrintOutput. Both
// must have their files assigned before the call.
TEST_F(Units, RefreshOpensTheStandardUnitsAndPrintsGoToOutput) {
  const std::string program = dir.Write("prog.zpf", "PRINT X\n");
  AssignUnit("INPUT", program, 0);
  AssignUnit("OUTPUT", PathOf("prog.out"), kWrite | kCreate);
  UnitTable::Refresh(1);
  EXPECT_EQ(UnitTable::FindUnit("INPUT", 0)->OpenResult(), 2);
  EXPECT_EQ(CurrentOutputSink(), UnitTable::FindUnit("OUTPUT", 0));
  PrintOutput("result %d\n", 42);
  UnitTable::FindUnit("OUTPUT", 0)->Close();
  EXPECT_EQ(testsupport::ReadFile(PathOf("prog.out")), "result 42\n");
}

TEST_F(Units, ReopenClosesAndOpensAgainUnlessTheUnitIsInUse) {
  const std::string path = dir.Write("re.txt", "abc\n");
  UNIT* unit = AssignUnit("RE", path, 0);
  ASSERT_EQ(unit->Open(0, 0), 2);
  // Moves the position to 1, so the Tell of 0 further down shows that the file was really opened
  // afresh.
  unit->Device()->ReadChar(0);
  EXPECT_EQ(unit->Reopen(kWrite), 2);  // closed, then opened for update
  EXPECT_EQ(unit->Mode() & kOpenBits, kWrite);
  EXPECT_EQ(unit->Device()->Tell(), 0);
  unit->SetMode(unit->Mode() | kInUse);
  // While in use, a unit refuses to reopen in the bits it already has, with 1802 and not the 1805
  // of CLOSE. Asking for different bits is harmless, because it only returns the stored result.
  EXPECT_EQ(RaisedNumber([&] { unit->Reopen(kWrite); }), 1802);
  EXPECT_EQ(unit->Reopen(0), 2);  // other bits: the open result, nothing reopened
  EXPECT_EQ(unit->Mode() & kOpenBits, kWrite);
}

// The unit has no open file, so its device refuses the line and PrintToUnit raises. The error
// stays silent because a message about failed printing would itself have to be printed.
TEST_F(Units, ALineTheDeviceRefusesIsError1506WhichPrintsNothing) {
  UNIT* closed = UnitTable::FindUnit("CLOSED", UnitTable::kCreate);
  EXPECT_EQ(RaisedNumber([&] { PrintToUnit(closed, "nowhere\n"); }), 1506);
  EXPECT_TRUE(sink.lines.empty());
}

// The new line must land after the old bytes. Reopened at the start instead, the six bytes of
// "added\n" would overwrite the five of "kept\n".
TEST_F(Units, RenameMovesTheFileAndReopensItForAppending) {
  const std::string from = dir.Write("old.txt", "kept\n");
  UNIT* unit = AssignUnit("R", from, kWrite);
  ASSERT_EQ(unit->Open(kWrite, 0), 2);
  unit->Rename(PathOf("new.txt"));
  PrintToUnit(unit, "added\n");
  unit->Close();
  EXPECT_EQ(testsupport::ReadFile(PathOf("new.txt")), "kept\nadded\n");
  // The target's folder does not exist, so the move itself fails and raises 1835.
  EXPECT_EQ(RaisedNumber([&] { unit->Rename(PathOf("nowhere/else.txt")); }), 1835);

  UNIT* gone = AssignUnit("G", dir.Write("gone.txt", ""), 0);
  // Remove works from the assigned name, without the unit having been opened. The second call
  // finds no file left and raises 1836.
  gone->Device()->Remove();
  EXPECT_EQ(testsupport::ReadFile(PathOf("gone.txt")), "");
  EXPECT_EQ(RaisedNumber([&] { gone->Device()->Remove(); }), 1836);
}

}  // namespace
