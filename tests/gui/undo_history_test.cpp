#include "gui/framework/undo_history.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"

namespace {

// A document stand-in. Its records (kind 1) start with a 4-byte number and
// are filled up to their length with that number's low byte; replays and
// releases are logged as "U7", "R7", "X7", with "!" after a record whose
// bytes came back changed.
class LoggingHistory : public EUndo {
 public:
  ~LoggingHistory() override { ClearHistory(); }

  void Add(std::int32_t id, int length = 4) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length), static_cast<unsigned char>(id));
    std::memcpy(bytes.data(), &id, 4);
    AddRecord(1, bytes.data(), length);
  }
  int UndoRecord(int kind, const void* data, int length) override {
    Log("U", kind, data, length);
    if (recordWhileReplaying) Add(999);
    if (throwAt && replayed == throwAt) throw InterruptException{0};
    return 1;
  }
  int RedoRecord(int kind, const void* data, int length) override { return Log("R", kind, data, length); }
  void ReleaseRecord(int kind, const void* data, int length) override {
    std::int32_t id;
    std::memcpy(&id, data, 4);
    ++(*releasedTo)[id];
    Log("X", kind, data, length);
  }
  void OnHistoryChange() override { ++changes; }

  std::string TakeLog() {
    std::string s = log;
    log.clear();
    return s;
  }
  int BlockSize() const { return blockSize_; }
  void SetBlockSize(int size) { blockSize_ = size; }

  std::string log;
  int changes = 0;
  int replayed = 0;
  int throwAt = 0;
  bool recordWhileReplaying = false;
  std::map<std::int32_t, int> ownReleases;
  std::map<std::int32_t, int>* releasedTo = &ownReleases;

 private:
  int Log(const char* what, int kind, const void* data, int length) {
    ++replayed;
    if (!log.empty()) log += ' ';
    std::int32_t id;
    std::memcpy(&id, data, 4);
    log += what + std::to_string(id);
    const auto* bytes = static_cast<const unsigned char*>(data);
    bool intact = kind == 1;
    for (int i = 4; i < length; ++i) intact = intact && bytes[i] == static_cast<unsigned char>(id);
    if (!intact) log += '!';
    return 1;
  }
};

std::string UndoLabel(EUndo& h) {
  std::string s;
  return h.GetUndoLabel(s) ? s : "-";
}

std::string RedoLabel(EUndo& h) {
  std::string s;
  return h.GetRedoLabel(s) ? s : "-";
}

// What the memory manager counts for one permanent block of n bytes.
std::int64_t PermBytesFor(int n) {
  const std::int64_t before = MemTotalBytes();
  void* p = MemAllocPerm(1, n);
  const std::int64_t bytes = MemTotalBytes() - before;
  MemFreePerm(p);
  return bytes;
}

// One named step holding the records first..last, 4 bytes each.
void Step(LoggingHistory& h, const char* name, int first, int last) {
  ASSERT_EQ(h.BeginStep(name), 1);
  for (int id = first; id <= last; ++id) h.Add(id);
  ASSERT_EQ(h.EndStep(), 1);
}

TEST(UndoHistory, UndoThenRedoReplaysAStepInOppositeOrders) {
  LoggingHistory h;
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(UndoLabel(h), "-");
  Step(h, "Typing", 1, 3);
  EXPECT_EQ(UndoLabel(h), "Typing");
  EXPECT_EQ(RedoLabel(h), "-");

  h.Undo();
  EXPECT_EQ(h.TakeLog(), "U3 U2 U1");
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(RedoLabel(h), "Typing");
  h.Redo();
  EXPECT_EQ(h.TakeLog(), "R1 R2 R3");
  EXPECT_EQ(UndoLabel(h), "Typing");
  EXPECT_FALSE(h.CanRedo());
  // Nothing left to redo, nothing before the first step to undo.
  h.Redo();
  h.Undo();
  h.Undo();
  EXPECT_EQ(h.TakeLog(), "U3 U2 U1");
  EXPECT_EQ(h.changes, 4);  // begin, redo, undo; the refused ones change nothing
}

TEST(UndoHistory, TheFiftyFirstStepDropsTheOldest) {
  LoggingHistory h;
  for (int s = 1; s <= 50; ++s) Step(h, ("S" + std::to_string(s)).c_str(), s, s);
  EXPECT_TRUE(h.ownReleases.empty());
  Step(h, "S51", 51, 51);
  EXPECT_EQ(h.TakeLog(), "X1");
  EXPECT_EQ(UndoLabel(h), "S51");
  std::string expected;
  for (int s = 51; s >= 2; --s) {
    EXPECT_EQ(UndoLabel(h), "S" + std::to_string(s));
    h.Undo();
    expected += (expected.empty() ? "U" : " U") + std::to_string(s);
  }
  EXPECT_EQ(h.TakeLog(), expected);
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(RedoLabel(h), "S2");
}

TEST(UndoHistory, AStepAfterTwoUndosEndsRedo) {
  LoggingHistory h;
  Step(h, "A", 1, 1);
  Step(h, "B", 2, 2);
  Step(h, "C", 3, 3);
  h.Undo();
  h.Undo();
  EXPECT_EQ(RedoLabel(h), "B");
  h.TakeLog();
  Step(h, "D", 4, 4);
  EXPECT_EQ(h.TakeLog(), "X2");  // B's slot is reused at once; C's waits
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(RedoLabel(h), "-");
  EXPECT_EQ(UndoLabel(h), "D");
  h.Undo();
  h.Undo();
  EXPECT_EQ(h.TakeLog(), "U4 U1");
  h.Redo();
  h.Redo();
  h.Redo();
  EXPECT_EQ(h.TakeLog(), "R1 R4");
}

TEST(UndoHistory, RecordsOfThreeThousandBytesSpanBlocksAndUndoLastFirst) {
  LoggingHistory h;
  EXPECT_EQ(h.BlockSize(), 2028);
  const int blocks = MemPermBlockCount();
  const std::int64_t bytes = MemTotalBytes();
  ASSERT_EQ(h.BeginStep("Typing"), 1);
  EXPECT_EQ(MemTotalBytes() - bytes, PermBytesFor(2028));
  // 60 records of 34 bytes take 50 each: the first block keeps 2028 - 28 -
  // 6 = 1994 bytes for records, room for 39; the rest go to a second block.
  for (int id = 1; id <= 39; ++id) h.Add(id, 34);
  EXPECT_EQ(MemPermBlockCount(), blocks + 1);
  h.Add(40, 34);
  EXPECT_EQ(MemPermBlockCount(), blocks + 2);
  EXPECT_EQ(MemTotalBytes() - bytes, 2 * PermBytesFor(2028));
  for (int id = 41; id <= 60; ++id) h.Add(id, 34);
  EXPECT_EQ(MemPermBlockCount(), blocks + 2);
  h.EndStep();

  std::string undone, redone;
  for (int id = 60; id >= 1; --id) undone += (id == 60 ? "U" : " U") + std::to_string(id);
  for (int id = 1; id <= 60; ++id) redone += (id == 1 ? "R" : " R") + std::to_string(id);
  h.Undo();
  EXPECT_EQ(h.TakeLog(), undone);
  h.Redo();
  EXPECT_EQ(h.TakeLog(), redone);
  h.ClearHistory();
  EXPECT_EQ(MemPermBlockCount(), blocks);
  EXPECT_EQ(MemTotalBytes(), bytes);
}

TEST(UndoHistory, ARecordLargerThanABlockGetsABlockJustBigEnough) {
  LoggingHistory h;
  Step(h, "Small", 1, 1);
  ASSERT_EQ(h.BeginStep("Big"), 1);
  std::int64_t bytes = MemTotalBytes();
  h.Add(2, 5000);
  EXPECT_EQ(MemTotalBytes() - bytes, PermBytesFor(5036));
  // The block is full: even an empty record needs the next one.
  bytes = MemTotalBytes();
  h.Add(3, 4);
  EXPECT_EQ(MemTotalBytes() - bytes, PermBytesFor(2028));
  h.EndStep();
  h.Undo();
  h.Undo();
  EXPECT_EQ(h.TakeLog(), "U3 U2 U1");
  h.Redo();
  h.Redo();
  EXPECT_EQ(h.TakeLog(), "R1 R2 R3");
}

TEST(UndoHistory, RecordsNoStepCanTakeAreIgnored) {
  struct Case {
    const char* what;
    void (*act)(LoggingHistory&);
    const char* undone;  // replaying what was kept
  };
  const Case cases[] = {
      {"after the step ended", [](LoggingHistory& h) { h.Add(7); }, "U1"},
      {"after an empty name",
       [](LoggingHistory& h) {
         EXPECT_EQ(h.BeginStep(""), 0);
         h.Add(7);
         EXPECT_EQ(h.EndStep(), 0);
       },
       "U1"},
      {"after an empty name inside an open step",
       [](LoggingHistory& h) {
         h.BeginStep("Open");
         h.Add(6);
         h.BeginStep("");
         h.Add(7);
         h.EndStep();
       },
       "U6 U1"},
      {"after a null name",
       [](LoggingHistory& h) {
         EXPECT_EQ(h.BeginStep(nullptr), 0);
         h.Add(7);
       },
       "U1"},
      {"after a cancelled step",
       [](LoggingHistory& h) {
         h.BeginStep("Gone");
         h.Add(6);
         h.CancelStep();
         h.Add(7);
       },
       "U1"},
      {"with a negative length",
       [](LoggingHistory& h) {
         h.BeginStep("Odd");
         h.Add(6);
         h.AddRecord(1, "abcd", -4);
         h.EndStep();
       },
       "U6 U1"},
  };
  for (const Case& c : cases) {
    LoggingHistory h;
    Step(h, "A", 1, 1);
    c.act(h);
    h.TakeLog();
    while (h.CanUndo()) h.Undo();
    EXPECT_EQ(h.TakeLog(), c.undone) << c.what;
  }
  LoggingHistory empty;
  empty.Add(7);
  empty.Undo();
  EXPECT_EQ(empty.TakeLog(), "");
}

TEST(UndoHistory, AStepWithoutRecordsNeverShows) {
  LoggingHistory h;
  Step(h, "A", 1, 1);
  ASSERT_EQ(h.BeginStep("Nothing"), 1);
  EXPECT_EQ(UndoLabel(h), "Nothing");
  EXPECT_EQ(h.EndStep(), 0);
  EXPECT_EQ(UndoLabel(h), "A");
  EXPECT_FALSE(h.CanRedo());
}

TEST(UndoHistory, RecordsMadeWhileReplayingAreIgnored) {
  LoggingHistory h;
  Step(h, "A", 1, 2);
  h.recordWhileReplaying = true;
  ASSERT_EQ(h.BeginStep("B"), 1);  // left open on purpose
  h.Add(3);
  h.Undo();
  h.Redo();
  EXPECT_EQ(h.TakeLog(), "U3 R3");
  h.recordWhileReplaying = false;
  h.Undo();
  h.Undo();
  EXPECT_EQ(h.TakeLog(), "U3 U2 U1");
}

TEST(UndoHistory, AReplayStoppedByAnErrorLeavesRecordingWorking) {
  LoggingHistory h;
  Step(h, "A", 1, 3);
  h.throwAt = 2;
  EXPECT_THROW(h.Undo(), InterruptException);
  h.throwAt = 0;
  EXPECT_EQ(h.TakeLog(), "U3 U2");
  Step(h, "B", 4, 4);
  h.Undo();
  EXPECT_EQ(h.TakeLog(), "U4");
}

TEST(UndoHistory, EveryDroppedRecordIsReleasedOnce) {
  std::map<std::int32_t, int> released;
  {
    LoggingHistory h;
    h.releasedTo = &released;
    for (int s = 1; s <= 52; ++s) Step(h, "S", 2 * s - 1, 2 * s);  // S1 and S2 drop out
    h.Undo();
    h.Undo();
    h.Undo();
    Step(h, "T", 200, 201);  // S50 goes at once; S51 and S52 wait in their slots
    h.BeginStep("Cancelled");  // reuses S51's slot
    h.Add(300);
    h.CancelStep();
    Step(h, "U", 400, 400);  // reuses the cancelled step's slot
    const std::map<std::int32_t, int> dropped = {{1, 1},   {2, 1},   {3, 1},   {4, 1},  {99, 1},
                                                 {100, 1}, {101, 1}, {102, 1}, {300, 1}};
    EXPECT_EQ(released, dropped);
  }
  // The rest goes with the history, S52 from beyond the count included.
  std::map<std::int32_t, int> all;
  for (int id = 1; id <= 104; ++id) all[id] = 1;
  for (int id : {200, 201, 300, 400}) all[id] = 1;
  EXPECT_EQ(released, all);
}

TEST(UndoHistory, LongNamesAreCutAndStillGetTheirBlock) {
  LoggingHistory h;
  const std::string name(300, 'n');
  Step(h, name.c_str(), 1, 1);
  EXPECT_EQ(UndoLabel(h), name.substr(0, 255));
  // With small blocks, a name longer than a block gets a first block of
  // its own size; its records start in the next block.
  h.SetBlockSize(64);
  const std::string mid(100, 'm');
  const std::int64_t bytes = MemTotalBytes();
  ASSERT_EQ(h.BeginStep(mid.c_str()), 1);
  EXPECT_EQ(MemTotalBytes() - bytes, PermBytesFor(128));
  h.Add(2, 10);
  EXPECT_EQ(MemTotalBytes() - bytes, PermBytesFor(128) + PermBytesFor(64));
  h.Add(3, 40);  // 64 - 20 - 26 = 18 left: a block of 40 + 36
  EXPECT_EQ(MemTotalBytes() - bytes, PermBytesFor(128) + PermBytesFor(64) + PermBytesFor(76));
  h.EndStep();
  EXPECT_EQ(UndoLabel(h), mid);
  h.Undo();
  h.Undo();
  EXPECT_EQ(h.TakeLog(), "U3 U2 U1");
}

TEST(UndoHistory, ABlockThatCannotBeHadLeavesTheHistoryAsItWas) {
  LoggingHistory h;
  Step(h, "A", 1, 1);
  h.BeginStep("B");
  h.Add(2);
  MemSetRequestLimit(1000);
  EXPECT_THROW(h.Add(3, 2000), InterruptException);  // the open step stays
  EXPECT_EQ(LastMessageNumber(), 1504);
  EXPECT_THROW(h.BeginStep("C"), InterruptException);
  EXPECT_EQ(LastMessageNumber(), 1504);
  MemSetRequestLimit(0);
  h.Add(4);  // C never opened and B was closed by it: ignored
  EXPECT_EQ(UndoLabel(h), "B");
  EXPECT_FALSE(h.CanRedo());
  h.Undo();
  h.Undo();
  EXPECT_EQ(h.TakeLog(), "U2 U1");
  EXPECT_FALSE(h.CanUndo());
  // A length whose block would not fit a 32-bit size.
  h.BeginStep("D");
  static const char byte = 'x';
  EXPECT_THROW(h.AddRecord(1, &byte, INT_MAX - 20), InterruptException);
  EXPECT_EQ(LastMessageNumber(), 1504);
  EXPECT_EQ(h.EndStep(), 0);
}

TEST(UndoHistory, EveryChangeOfTheHistoryIsAnnounced) {
  LoggingHistory h;
  Step(h, "A", 1, 1);               // begin
  h.BeginStep("B");                 // begin
  h.EndStep();                      // nothing recorded: cancel
  h.Undo();                         // undo
  h.Redo();                         // redo
  h.BeginStep("");                  // opens nothing
  h.CancelStep();                   // nothing open
  EXPECT_EQ(h.changes, 5);
  h.ClearHistory();
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(UndoLabel(h), "-");
  EXPECT_EQ(h.TakeLog(), "U1 R1 X1");
}

}  // namespace
