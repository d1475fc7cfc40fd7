// The clipboard's rules, on the recording clipboard: several formats in
// one put replace what was there, text goes on as UTF-8 (Windows-1252
// converted, cut at a NUL), the framework's formats keep their bytes and
// are named by MIME types other programs can ask for.
#include <gtest/gtest.h>

#include "platform/recording_window_system.h"

namespace {

using platform::ClipboardItem;
using platform::kTextFormat;

TEST(RecordingClipboard, SeveralFormatsInOnePutReplaceWhatWasThere) {
  platform::RecordingWindowSystem system;
  platform::Clipboard& board = system.SystemClipboard();
  const std::string biff("\x09\x02\x00\x00\xff\x80", 6);  // NULs and high bytes kept
  ASSERT_TRUE(board.Put({{kTextFormat, "a\tb\r\n"}, {"Csv", "a,b\r\n"}, {"Biff3", biff}}));
  std::string got;
  EXPECT_TRUE(board.Has("Csv"));
  EXPECT_TRUE(board.Get("Biff3", got));
  EXPECT_EQ(got, biff);
  EXPECT_TRUE(board.Get(kTextFormat, got));
  EXPECT_EQ(got, "a\tb\r\n");
  EXPECT_FALSE(board.Has("Wk1"));
  EXPECT_FALSE(board.Get("Wk1", got));
  EXPECT_EQ(got, "a\tb\r\n");  // untouched when absent

  ASSERT_TRUE(board.Put({{"Rich Text Format", "{\\rtf1 x}"}}));
  EXPECT_FALSE(board.Has(kTextFormat));
  EXPECT_FALSE(board.Has("Csv"));
  EXPECT_TRUE(board.Has("Rich Text Format"));
}

TEST(RecordingClipboard, TextIsUtf8CutAtItsFirstNul) {
  struct Case {
    std::string put, read;
  } cases[] = {
      {"Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC"},  // UTF-8 stays
      {"Gr\xF6\xDF" "e \x80", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC"},                  // Windows-1252 converted
      {std::string("abc\0def", 7), "abc"},
  };
  platform::RecordingWindowSystem system;
  for (const Case& c : cases) {
    ASSERT_TRUE(system.SystemClipboard().Put({{kTextFormat, c.put}}));
    std::string got;
    ASSERT_TRUE(system.SystemClipboard().Get(kTextFormat, got));
    EXPECT_EQ(got, c.read);
  }
}

TEST(RecordingClipboard, ABusyClipboardRefusesPutsAndReads) {
  platform::RecordingWindowSystem system;
  auto& board = system.SystemClipboard();
  ASSERT_TRUE(board.Put({{"Csv", "1,2"}}));
  board.SetBusy(true);
  std::string got;
  EXPECT_FALSE(board.Put({{"Csv", "3,4"}}));
  EXPECT_FALSE(board.Has("Csv"));
  EXPECT_FALSE(board.Get("Csv", got));
  board.SetBusy(false);
  EXPECT_TRUE(board.Get("Csv", got));
  EXPECT_EQ(got, "1,2");
}

TEST(ClipboardMimeType, NamesTheFrameworksFormatsForOtherPrograms) {
  EXPECT_EQ(platform::ClipboardMimeType(kTextFormat), "text/plain");
  EXPECT_EQ(platform::ClipboardMimeType(platform::kPngImageFormat), "image/png");
  EXPECT_EQ(platform::ClipboardMimeType(platform::kMetafileFormat), "application/x-zolt-enhanced-metafile");
  EXPECT_EQ(platform::ClipboardMimeType("Csv"), "application/x-zolt-csv");
  EXPECT_EQ(platform::ClipboardMimeType("XML Spreadsheet"), "application/x-zolt-xml-spreadsheet");
  EXPECT_EQ(platform::ClipboardMimeType("Rich Text Format"), "application/x-zolt-rich-text-format");
  EXPECT_EQ(platform::ClipboardMimeType(" Series  List/1030 "), "application/x-zolt-series-list-1030");
  EXPECT_EQ(platform::ClipboardMimeType("()"), "application/x-zolt-format");
}

}  // namespace
