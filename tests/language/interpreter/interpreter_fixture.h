#pragma once
// The interpreter over program files in a temporary folder: the message
// file, a fresh language state, an INPUT unit and captured output.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/io/unit.h"
#include "core/io/unit_settings.h"
#include "core/io/unit_table.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/messages/interpreter_link.h"
#include "core/messages/message_file.h"
#include "core/messages/message_mode.h"
#include "core/text/disk_file.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/interpreter_state.h"
#include "language/values/symbol_context.h"
#include "language/values/type_table.h"
#include "tests/core/text/capture_sink.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

class InterpreterTest : public CapturedOutput {
 protected:
  void SetUp() override {
    CapturedOutput::SetUp();
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
    SetMessageMode(kMessageNormal);
    Interpreter() = InterpreterState{};
    Symbols() = SymbolContext{};
    InitInterpreter();
    ResetLanguageState();
    InterpreterRunState& run = RunState();
    run.interactiveFlag = 0;
    run.startupFile.clear();
    run.applyDefinitions = nullptr;
    run.afterError = false;
    CurrentUnitSettings() = UnitSettings{};
    input = UnitTable::FindUnit("INPUT", UnitTable::kCreate);
    input->SetMode(unitmode::kCarryMode);
  }
  void TearDown() override {
    EmptySourceStack();
    DeleteRetiredSources();
    for (UNIT* unit = UnitTable::First(); unit; unit = UnitTable::First()) DeleteUnit(unit);
    SetMessageInterpreterLink(nullptr);
    SetCurrentTypeTable(nullptr);
    Symbols() = SymbolContext{};
    Interpreter() = InterpreterState{};
    // Each statement frees every temporary level of the thread.
    MemFreeAllTemp();
    CloseMessageFile();
    CapturedOutput::TearDown();
  }

  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir.path() + "/" + name).parent_path());
    return dir.Write(name, text);
  }

  // INPUT reads the file and is pushed as the base entry.
  EUnitSource* PushProgram(const std::string& name, const std::string& text, int flags) {
    const std::string path = Write(name, text);
    input->Device()->Close();
    input->SetFileName(path);
    input->Device()->SetHandle(OpenDiskFile(path.c_str(), 0));
    return PushUnitSource(input, flags);
  }

  // Runs the program as a batch file and returns its output.
  std::string RunProgram(const std::string& text, int flags = sourceflag::kBatchFile) {
    PushProgram("main.zpf", text, flags);
    RunInterpreter();
    return sink.All();
  }

  testsupport::TempDir dir;
  UNIT* input = nullptr;
};
