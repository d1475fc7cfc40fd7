// Menu commands as rows: the bar made of them (popups by place, a separator
// between hundreds, submenus among the items, keys shown beside labels) and
// searched by position, rows of one id merged, the help page a row gives
// its dialog, and the workbench's rows against its bar, keys and help pages.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/application_menu.h"
#include "app/program_commands.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/menu_commands.h"
#include "gui/framework/menu_positions.h"
#include "gui/report/report_history_menu.h"
#include "tests/support/menu_rows_check.h"

namespace {

using platform::MenuEntry;

int Answer(EWindowedApplication&, int) { return 1; }

MenuCommands SmallRows() {
  MenuCommands rows;
  rows.AddPopups({{"B", 2}, {"A", 1}, {"A>Sub", 150}});
  rows.Add({{.id = 1, .menu = "A", .place = 101, .label = "&One", .keys = "Ctrl+1"},
            {.id = 2, .menu = "A", .place = 100, .label = "Two"},
            {.id = 3, .menu = "A", .place = 300, .label = "Three"},
            {.id = 4, .menu = "A>Sub", .place = 1, .label = "Four"},
            {.id = 5, .menu = "B", .place = 5, .label = "Five"},
            {.id = 6, .keys = "F1"}});
  return rows;
}

TEST(MenuRows, TheBarOrdersPopupsAndItemsByPlaceWithSeparatorsBetweenHundreds) {
  const std::vector<MenuEntry> bar = SmallRows().MenuBar();
  struct Row {
    MenuEntry::Kind kind;
    int id;
    const char* caption;
    const char* shortcut;
  };
  const Row expected[] = {{MenuEntry::kPopup, 0, "A", ""},     {MenuEntry::kItem, 2, "Two", ""},
                          {MenuEntry::kItem, 1, "&One", "Ctrl+1"}, {MenuEntry::kPopup, 0, "Sub", ""},
                          {MenuEntry::kItem, 4, "Four", ""},   {MenuEntry::kEnd, 0, "", ""},
                          {MenuEntry::kSeparator, 0, "", ""},  {MenuEntry::kItem, 3, "Three", ""},
                          {MenuEntry::kEnd, 0, "", ""},        {MenuEntry::kPopup, 0, "B", ""},
                          {MenuEntry::kItem, 5, "Five", ""},   {MenuEntry::kEnd, 0, "", ""}};
  ASSERT_EQ(bar.size(), std::size(expected));
  for (std::size_t i = 0; i < bar.size(); ++i) {
    EXPECT_EQ(bar[i].kind, expected[i].kind) << i;
    EXPECT_EQ(bar[i].id, expected[i].id) << i;
    EXPECT_EQ(bar[i].caption, expected[i].caption) << i;
    EXPECT_EQ(bar[i].shortcut, expected[i].shortcut) << i;
  }
  // Positions count the separator and the submenu; a submenu's items are
  // not its popup's.
  struct Case {
    int id, popup, item;
  };
  for (const Case c : {Case{2, 0, 0}, Case{1, 0, 1}, Case{3, 0, 4}, Case{5, 1, 0}}) {
    MenuPosition at;
    ASSERT_TRUE(FindMenuPosition(bar, c.id, &at)) << c.id;
    EXPECT_EQ(at.popup, c.popup) << c.id;
    EXPECT_EQ(at.item, c.item) << c.id;
  }
  MenuPosition at;
  EXPECT_FALSE(FindMenuPosition(bar, 4, &at));
  EXPECT_EQ(SiblingItemIds(bar, 3), (std::vector<int>{2, 1, 3}));
  // A key with no item is in the table all the same.
  const auto keys = SmallRows().Keys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].keys, "Ctrl+1");
  EXPECT_EQ(keys[1].keys, "F1");
  EXPECT_EQ(keys[1].commandId, 6);
}

TEST(MenuRows, RowsOfOneIdMergeAndAFieldGivenTwiceDifferentlyIsRefused) {
  MenuCommands rows = SmallRows();
  rows.Add({.id = 2, .keys = "Ctrl+2", .run = Answer});
  const MenuCommand* two = rows.Find(2);
  ASSERT_NE(two, nullptr);
  EXPECT_STREQ(two->label, "Two");
  EXPECT_STREQ(two->keys, "Ctrl+2");
  EXPECT_EQ(two->run, &Answer);
  rows.Add({.id = 2, .label = "Two"});  // the same again is no conflict
  EXPECT_THROW(rows.Add({.id = 2, .label = "Deux"}), std::logic_error);
  EXPECT_THROW(rows.Add({.id = 6, .keys = "F2"}), std::logic_error);
  EXPECT_THROW(rows.Add({.id = 5, .menu = "A"}), std::logic_error);
  // A help page merges the same way, and the command's dialog reads it;
  // a row without one leaves the dialog's answer as it was.
  rows.Add({.id = 3, .help = "three", .context = 30});
  EXPECT_THROW(rows.Add({.id = 3, .help = "trois"}), std::logic_error);
  EXPECT_THROW(rows.Add({.id = 3, .context = 31}), std::logic_error);
  int context = 7;
  const char* topic = "before";
  EXPECT_EQ(rows.HelpOf(1, &context, &topic), 0);
  EXPECT_EQ(context, 7);
  EXPECT_STREQ(topic, "before");
  EXPECT_EQ(rows.HelpOf(3, &context, &topic), 1);
  EXPECT_EQ(context, 30);
  EXPECT_STREQ(topic, "three");
  EXPECT_EQ(rows.HelpOf(99, &context, &topic), 0);
}

TEST(MenuRows, TheWorkbenchRowsMakeItsBarAndKeys) {
  testsupport::ExpectRowsMakeTheBar(
      ApplicationCommands(), {command::kRecentFiles, command::kRecentDirectories, command::kDirectory,
                              command::kPageSetup, command::kNews, command::kBatchMode, command::kRestoreReport});
}

}  // namespace
