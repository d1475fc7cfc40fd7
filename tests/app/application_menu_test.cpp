// The main program's menu bar as the framework searches it: positions of
// items by command id, and the File popup's items enabled together.
#include <gtest/gtest.h>

#include "app/application_menu.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/menu_positions.h"

namespace {

TEST(ApplicationMenu, ItemsAreFoundAsPopupAndPositionCountingSeparatorsAndTheNewSubmenu) {
  struct Case {
    int id, popup, item;
  };
  const Case cases[] = {
      {command::kOpen, 0, 1},            // after the New submenu
      {command::kRecentDirectories, 0, 17},
      {command::kExit, 0, 25},
      {command::kUndo, 1, 0},
      {command::kCascade, 6, 2},         // the Window popup is the seventh
      {command::kAbout, 7, 8},
  };
  const auto menu = ApplicationMenu();
  for (const Case& c : cases) {
    MenuPosition at;
    ASSERT_TRUE(FindMenuPosition(menu, c.id, &at)) << c.id;
    EXPECT_EQ(at.popup, c.popup) << c.id;
    EXPECT_EQ(at.item, c.item) << c.id;
  }
  // Items of a submenu are not items of the bar's popups.
  MenuPosition at;
  EXPECT_FALSE(FindMenuPosition(menu, command::kNewTextWindow, &at));
  EXPECT_FALSE(FindMenuPosition(menu, command::kFredOnline, &at));
}

TEST(ApplicationMenu, SiblingsOfAnItemAreTheItemsOfItsPopupOnly) {
  const auto menu = ApplicationMenu();
  const std::vector<int> ids = SiblingItemIds(menu, command::kHelpContents);
  EXPECT_EQ(ids, (std::vector<int>{command::kHelpContents, command::kUpdateProcedures, command::kFindInFiles,
                                   command::kNews, command::kAbout}));
  EXPECT_TRUE(SiblingItemIds(menu, command::kRollingAnalysis).empty());
}

}  // namespace
