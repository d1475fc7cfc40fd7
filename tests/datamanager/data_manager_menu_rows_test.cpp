// The data manager's menu rows against its bar and keys.
#include <gtest/gtest.h>

#include "datamanager/data_manager_menu.h"
#include "gui/framework/command_ids.h"
#include "tests/support/menu_rows_check.h"

namespace {

TEST(DataManagerMenuRows, TheRowsMakeItsBarAndKeys) {
  testsupport::ExpectRowsMakeTheBar(DataManagerCommands(), {command::kRecentFiles, command::kDirectory,
                                                            command::kPageSetup});
}

}  // namespace
