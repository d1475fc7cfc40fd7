#pragma once
// A program's menu rows against the bar and key table made of them: every
// row with a menu shows once, in its popup, with its label and key; a row
// without one shows nowhere; every key is one row's, shown by its item
// when it has one; every item is carried out by its row or by one of the
// commands the caller names as served elsewhere; a help page comes with its
// context, on a row that opens something, and a page and a context go
// together the same way on every row that names them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/framework/menu_commands.h"

namespace testsupport {

inline void ExpectRowsMakeTheBar(const MenuCommands& commands, const std::set<int>& servedElsewhere) {
  using platform::MenuEntry;
  struct Shown {
    std::string path, caption, shortcut;
    int times = 0;
  };
  std::map<int, Shown> shown;
  std::vector<std::string> path;
  for (const MenuEntry& e : commands.MenuBar()) {
    if (e.kind == MenuEntry::kPopup) {
      path.push_back(path.empty() ? e.caption : path.back() + ">" + e.caption);
    } else if (e.kind == MenuEntry::kEnd) {
      path.pop_back();
    } else if (e.kind == MenuEntry::kItem) {
      Shown& s = shown[e.id];
      s = {path.back(), e.caption, e.shortcut, s.times + 1};
    }
  }
  EXPECT_TRUE(path.empty());
  for (const MenuCommand& row : commands.Rows()) {
    const auto it = shown.find(row.id);
    if (!row.menu) {
      EXPECT_EQ(it, shown.end()) << row.id << " has no menu but shows";
      continue;
    }
    ASSERT_NE(it, shown.end()) << row.id << " does not show";
    EXPECT_EQ(it->second.times, 1) << row.id;
    EXPECT_EQ(it->second.path, row.menu) << row.id;
    EXPECT_EQ(it->second.caption, row.label ? row.label : "") << row.id;
    EXPECT_EQ(it->second.shortcut, row.keys ? row.keys : "") << row.id;
    EXPECT_TRUE(row.run || servedElsewhere.count(row.id)) << row.id << " shows and nothing carries it out";
  }
  std::map<std::string, int> contextOfPage;
  std::map<int, std::string> pageOfContext;
  for (const MenuCommand& row : commands.Rows()) {
    EXPECT_EQ(row.help != nullptr, row.context != 0) << row.id << ": a help page and its context come together";
    if (!row.help) continue;
    EXPECT_TRUE(row.run) << row.id << " names a help page and opens nothing";
    EXPECT_EQ(contextOfPage.emplace(row.help, row.context).first->second, row.context) << row.help;
    EXPECT_EQ(pageOfContext.emplace(row.context, row.help).first->second, row.help) << row.context;
  }
  std::set<std::string> keys;
  for (const platform::Accelerator& key : commands.Keys()) {
    EXPECT_TRUE(keys.insert(key.keys).second) << key.keys << " runs two commands";
    const MenuCommand* row = commands.Find(key.commandId);
    ASSERT_NE(row, nullptr) << key.keys;
    EXPECT_EQ(std::string(row->keys), key.keys);
    if (row->menu) {
      EXPECT_EQ(shown[key.commandId].shortcut, key.keys);
    }
  }
}

}  // namespace testsupport
