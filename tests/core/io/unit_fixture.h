#pragma once
// A fixture with an empty unit table, a private folder for files, default
// unit settings, the windowless file request and the message file of the
// sources, with printed lines captured.
#include <string>

#include "core/io/unit_settings.h"
#include "core/io/unit_table.h"
#include "tests/core/messages/message_fixture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "tests/support/scripted_requests.h"

class UnitTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg");
    DeleteAllUnits();
  }
  void TearDown() override {
    DeleteAllUnits();
    CurrentUnitSettings() = UnitSettings();
    MessageTest::TearDown();
  }
  static void DeleteAllUnits() {
    while (UnitTable::First()) DeleteUnit(UnitTable::First());
  }
  std::string PathOf(const std::string& name) const { return dir.path() + "/" + name; }

  testsupport::TempDir dir;
  testsupport::ScriptedRequests requests;
};
