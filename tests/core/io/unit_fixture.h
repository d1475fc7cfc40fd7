#pragma once
// A fixture with an empty unit table, a private folder for files, default
// unit settings, the windowless file request and the message file of the
// sources, with printed lines captured.
#include <string>

#include "core/app/framework_hooks.h"
#include "core/io/unit_settings.h"
#include "core/io/unit_table.h"
#include "tests/core/messages/message_fixture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

class UnitTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg");
    savedQuery_ = FileQueryHook;
    DeleteAllUnits();
  }
  void TearDown() override {
    DeleteAllUnits();
    FileQueryHook = savedQuery_;
    CurrentUnitSettings() = UnitSettings();
    MessageTest::TearDown();
  }
  static void DeleteAllUnits() {
    while (UnitTable::First()) DeleteUnit(UnitTable::First());
  }
  std::string PathOf(const std::string& name) const { return dir.path() + "/" + name; }

  testsupport::TempDir dir;

 private:
  FileQueryHookFn savedQuery_ = nullptr;
};
