// Unit sources: reading through a unit's device and alias target, line
// counting and the end of a file without a final newline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/memory_unit.h"
#include "core/io/unit_table.h"
#include "core/text/char_source_unit.h"
#include "tests/support/test_application.h"

namespace {

// A keyboard-like device that records the prompt of every read.
class ScriptDevice : public UNITDEVICE {
 public:
  explicit ScriptDevice(std::string text) : text_(std::move(text)) { handle_ = this; }
  int ReadChar(int prompt) override {
    prompts.push_back(prompt);
    return at_ < text_.size() ? static_cast<unsigned char>(text_[at_++]) : kEnd;
  }
  int Put(int, const char*) override { return 1; }
  std::vector<int> prompts;

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// Records what the source echoes.
class EchoingSource : public UnitSourceTemp {
 public:
  using UnitSourceTemp::UnitSourceTemp;
  void Echo(int ch, int atLineStart) override {
    echoed += static_cast<char>(ch);
    if (atLineStart) ++lineStarts;
  }
  std::string echoed;
  int lineStarts = 0;
};

TEST(UnitSource, ALastLineWithoutNewlineEndsWithOneThenEndOfInput) {
  MEMORYUNIT unit("PROG");
  unit.Put(TEXTOUTPUT::kLine, "AB\nC");  // stored as A B CR LF C
  unit.UNIT::Rewind();
  EchoingSource source(&unit);
  source.GetChar();  // start marker
  std::vector<int> got;
  for (int i = 0; i < 7; ++i) got.push_back(source.GetChar());
  EXPECT_EQ(got, (std::vector<int>{'A', 'B', '\n', 'C', '\n', -1, -1}));
  EXPECT_TRUE(source.AtEndOfInput());
  EXPECT_EQ(source.echoed, "AB\nC\n");
  EXPECT_EQ(source.lineStarts, 2);  // A and C
  EXPECT_EQ(unit.lineNumber, 2);    // one newline read from the device
  EXPECT_EQ(unit.endOfFile, 1);
  EXPECT_EQ(unit.linePosition, 4);  // after A B CR LF
}

TEST(UnitSource, PromptsAtLineStartsAndYieldsAtEveryNewline) {
  UNIT* keyboard = UnitTable::FindUnit("KEYS", UnitTable::kCreate);
  auto* device = new ScriptDevice("x\ny");
  keyboard->SetDevice(device);
  // Reads go through the alias target.
  UnitTable::ChangeUnit("IN", "KEYS", 0);
  UNIT* in = UnitTable::FindUnit("IN", UnitTable::kMustExist);
  UnitSourceTemp source(in);
  source.SetPromptKind(3);
  const int yields = TheTestApplication().yields.load();
  std::string got;
  for (int c = source.ReadRawChar(); c >= 0; c = source.ReadRawChar()) got += static_cast<char>(c);
  EXPECT_EQ(got, "x\ny\n");
  EXPECT_EQ(device->prompts, (std::vector<int>{3, 0, 3, 0}));
  EXPECT_EQ(TheTestApplication().yields.load() - yields, 1);
  EXPECT_EQ(keyboard->lineNumber, 2);
  DeleteUnit(in);
  DeleteUnit(keyboard);
}

}  // namespace
