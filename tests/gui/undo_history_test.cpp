#include "gui/undo_history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A document stand-in whose records are 4-byte numbers; it logs every
// replay and release as "U7", "R7", "X7" (kind 1) and counts history
// changes.
class LoggingHistory : public EUndo {
 public:
  ~LoggingHistory() override { ClearHistory(); }

  void Add(std::int32_t n) { AddRecord(1, &n, 4); }
  int UndoRecord(int kind, const void* data, int length) override { return Log("U", kind, data, length); }
  int RedoRecord(int kind, const void* data, int length) override { return Log("R", kind, data, length); }
  void ReleaseRecord(int kind, const void* data, int length) override { Log("X", kind, data, length); }
  void OnHistoryChange() override { ++changes; }
  std::string TakeLog() {
    std::string s = log;
    log.clear();
    return s;
  }

  std::string log;
  int changes = 0;

 private:
  int Log(const char* what, int kind, const void* data, int length) {
    if (!log.empty()) log += ' ';
    log += what;
    if (kind == 1 && length == 4) {
      std::int32_t n;
      std::memcpy(&n, data, 4);
      log += std::to_string(n);
    } else {
      log += "k" + std::to_string(kind) + "n" + std::to_string(length);
    }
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

TEST(UndoHistory, UndoThenRedoReplaysAStepInOppositeOrders) {
  LoggingHistory h;
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(UndoLabel(h), "-");
  ASSERT_EQ(h.BeginStep("Typing"), 1);
  for (int n = 1; n <= 3; ++n) h.Add(n);
  EXPECT_EQ(h.EndStep(), 1);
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
}

}  // namespace
