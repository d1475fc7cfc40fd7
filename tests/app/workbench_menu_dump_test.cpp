// The workbench's whole menu bar and key table, item by item with its
// state, with no window, with a text window and with a data window, against
// the dump kept beside this test (tests/app/workbench_menus.dump): the
// menus look and behave the same whatever the code that builds them.
#include <gtest/gtest.h>

#include "app/interpreter_hooks.h"
#include "app/program_commands.h"
#include "app/zolt_text_document.h"
#include "core/report/report_history.h"
#include "gui/framework/command_ids.h"
#include "language/executor/reset_session.h"
#include "platform/recording_editing_control.h"
#include "tests/app/menu_session_fixture.h"
#include "tests/app/workbench_fixture.h"
#include "tests/support/menu_dump.h"

namespace {

class WorkbenchMenuDumpTest : public MenuSessionFixture {
 protected:
  std::string State(const char* when) {
    system_.Inject(app_->Frame(), {platform::EventKind::kInitMenu, 0});
    return std::string("== ") + when + '\n' + testsupport::DumpMenuBar(system_, app_->Frame());
  }
};

TEST_F(WorkbenchMenuDumpTest, TheMenusAndKeysAreThoseKept) {
  std::string made = State("no window");
  OpenText("a\n");
  made += State("a text window");
  system_.Inject(app_->Frame(), {platform::EventKind::kCommand, command::kNewDataWindow});
  made += State("a data window");
  EXPECT_EQ(made, testsupport::KeptMenuDump("tests/app/workbench_menus.dump", made));
}

}  // namespace
