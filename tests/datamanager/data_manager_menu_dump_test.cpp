// The data manager's whole menu bar and key table, item by item with its
// state, with no window, with an empty window and with a window of one
// series, against the dump kept beside this test
// (tests/datamanager/data_manager_menus.dump).
#include "gui/framework/command_ids.h"
#include "tests/datamanager/data_manager_fixture.h"
#include "tests/support/menu_dump.h"

namespace {

class DataManagerMenuDumpTest : public DataManagerTest {
 protected:
  std::string State(const char* when) {
    RefreshMenus();
    return std::string("== ") + when + '\n' + testsupport::DumpMenuBar(system_, app_->Frame());
  }
};

TEST_F(DataManagerMenuDumpTest, TheMenusAndKeysAreThoseKept) {
  std::string made = State("no window");
  Command(command::kNewTextWindow);
  made += State("an empty window");
  ASSERT_EQ(folder_.Run("ALLOCATE 5\nSET x = T\nOPEN COPY x.zol\nCOPY(FORMAT=ZOL) / x\nCLOSE COPY\n", "make.zpf").status,
            0);
  ASSERT_EQ(app_->OpenDocumentFile(folder_.path() + "/x.zol", 101, 1), 1);
  made += State("a window of one series");
  EXPECT_EQ(made, testsupport::KeptMenuDump("tests/datamanager/data_manager_menus.dump", made));
}

}  // namespace
