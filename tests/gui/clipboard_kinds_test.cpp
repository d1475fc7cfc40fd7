// The window kinds' clipboard on the recording back end: which kinds name
// formats, what a copy leaves, that reads give exactly the bytes put, and
// the alert when the clipboard cannot be had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/framework/clipboard_kinds.h"
#include "platform/recording_window_system.h"
#include "tests/support/scripted_requests.h"

namespace {

// Checks how clipboard kinds map to format names and how a copy is read back. Each copy is built
// by Put calls and handed over by Close, whose result tells whether the clipboard took it; the Get
// functions then read from the same recording system. Alerts go through a hook into a vector that
// outlives a test, so SetUp empties it.
std::vector<std::string> alerts;
int RecordAlert(const char* text) {
  alerts.push_back(text);
  return 1;
}

class ClipboardKindsTest : public testing::Test {
 protected:
  void SetUp() override {
    requests_.alert = RecordAlert;
    alerts.clear();
  }
  platform::RecordingWindowSystem system_;
  testsupport::ScriptedRequests requests_;
};

TEST_F(ClipboardKindsTest, KindsNameTheirFormats) {
  struct Case {
    int kind;
    const char* format;
  };
  // Kinds without a format name must give null, including -1 and 13, which lie just outside the
  // range tried, 0 to 12.
  const std::vector<Case> cases = {
      {0, platform::kTextFormat}, {4, "Wk1"}, {5, "DIF"}, {8, "Biff3"}, {10, "Csv"},
      {11, "XML Spreadsheet"}, {12, "Rich Text Format"}, {3, nullptr}, {1, nullptr}, {-1, nullptr}, {13, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const char* format = ClipboardFormatFor(c.kind);
    if (!c.format)
      EXPECT_EQ(format, nullptr);
    else
      EXPECT_STREQ(format, c.format);
  }
}

TEST_F(ClipboardKindsTest, ACopyPutsAllItsFormatsAndReadsGiveTheBytesPut) {
  // The length is given because the bytes hold NULs; built from the pointer alone, the string
  // would end after two bytes.
  const std::string biff("\x09\x02\x00\x00\x00\xff", 6);
  ClipboardCopy copy(system_);
  EXPECT_EQ(copy.PutClipboardText("hello", 5), 1);
  EXPECT_EQ(copy.PutClipboardBytes(kClipboardBiff3, biff), 1);
  EXPECT_EQ(copy.PutClipboardBytes(kClipboardCsv, "a,b\r\n"), 1);
  // Kind 3 has no format, so this put is refused, yet the others still reach the clipboard at
  // Close.
  EXPECT_EQ(copy.PutClipboardBytes(3, "x"), 0);
  ASSERT_EQ(copy.Close(), 1);

  std::string text = "> ";
  ASSERT_EQ(GetClipboardText(system_, text), 1);
  EXPECT_EQ(text, "> hello");  // appended, five bytes, nothing added
  std::string bytes;
  ASSERT_EQ(GetClipboardBytes(system_, kClipboardBiff3, bytes), 1);
  EXPECT_EQ(bytes, biff);
  EXPECT_EQ(IsClipboardKindAvailable(system_, kClipboardCsv), 1);
  EXPECT_EQ(IsClipboardKindAvailable(system_, kClipboardDif), 0);
  EXPECT_EQ(GetClipboardBytes(system_, kClipboardDif, bytes), 0);
  // A failed read leaves the caller's string alone, so it still holds the Biff3 bytes.
  EXPECT_EQ(bytes, biff);

  // A later copy replaces every format.
  ClipboardCopy next(system_);
  next.PutClipboardTextBuffer(std::string("ab\0cd", 5));
  ASSERT_EQ(next.Close(), 1);
  EXPECT_EQ(IsClipboardKindAvailable(system_, kClipboardBiff3), 0);
  text.clear();
  GetClipboardText(system_, text);
  EXPECT_EQ(text, "ab");  // a text ends at its NUL
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ClipboardKindsTest, ABusyClipboardShowsTheAlertAndKeepsItsContents) {
  ClipboardCopy first(system_);
  first.PutClipboardText("kept", 4);
  ASSERT_EQ(first.Close(), 1);
  system_.SystemClipboard().SetBusy(true);
  ClipboardCopy copy(system_);
  copy.PutClipboardText("lost", 4);
  EXPECT_EQ(copy.Close(), 0);
  EXPECT_EQ(alerts, std::vector<std::string>{"ClipBoard is opened by the other application!"});
  // The clipboard is freed first, so that the read shows what the failed Close left there.
  system_.SystemClipboard().SetBusy(false);
  std::string text;
  GetClipboardText(system_, text);
  EXPECT_EQ(text, "kept");
}

}  // namespace
