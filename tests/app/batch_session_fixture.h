#pragma once
// A process set up as a batch run is: the message file, the standard units
// and the interpreter with every instruction; torn down to nothing again.
// Program files are written into a fresh temporary folder.
#include <gtest/gtest.h>

#include "app/batch/command_definitions.h"
#include "app/batch/startup.h"
#include "app/batch/standard_units.h"
#include "core/io/unit_table.h"
#include "core/messages/interpreter_link.h"
#include "core/messages/message_file.h"
#include "core/text/format.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/values/type_table.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

// The batch run's set-up, and its undoing; for fixtures with other bases.
inline void SetUpBatchSession() {
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  BuildUnitTable();
  InstallInterpreter();
  RunState().applyDefinitions = ApplyCommandLineDefinitions;
}
inline void TearDownBatchSession() {
  SetCommandLineDefinitions({});
  RunState().applyDefinitions = nullptr;
  EmptySourceStack();
  DeleteRetiredSources();
  for (UNIT* unit = UnitTable::First(); unit; unit = UnitTable::First()) DeleteUnit(unit);
  SetOutputSink(nullptr);
  SetMessageInterpreterLink(nullptr);
  SetCurrentTypeTable(nullptr);
  CloseMessageFile();
}

class BatchSessionFixture : public testing::Test {
 protected:
  void SetUp() override { SetUpBatchSession(); }
  void TearDown() override { TearDownBatchSession(); }
  testsupport::TempDir dir_;
};
