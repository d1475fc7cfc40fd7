#pragma once
// A fixture that reads statements from a string source as the current
// source of the interpreter, with the program's message file, an
// interpreter link that wants input markers, and captured output.
#include <gtest/gtest.h>

#include <string>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/messages/interpreter_link.h"
#include "core/messages/message_file.h"
#include "core/messages/message_mode.h"
#include "core/text/char_source.h"
#include "language/statements/interpreter_state.h"
#include "language/values/symbol_context.h"
#include "language/values/type_table.h"
#include "tests/core/text/capture_sink.h"
#include "tests/support/oracle.h"

class StatementTest : public CapturedOutput {
 protected:
  struct MarkerLink : MessageInterpreterLink {
    bool InputMarkerWanted() override { return true; }
  };

  void SetUp() override {
    CapturedOutput::SetUp();
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
    SetMessageMode(kMessageNormal);
    SetMessageInterpreterLink(&link_);
    MemPushTemp();
    Interpreter() = InterpreterState{};
    Symbols() = SymbolContext{};
    types_ = new TypeTable;
    SetCurrentTypeTable(types_);
  }
  void TearDown() override {
    SetCurrentTypeTable(nullptr);
    delete types_;
    Symbols() = SymbolContext{};
    Interpreter() = InterpreterState{};
    MemPopTemp();
    SetMessageInterpreterLink(nullptr);
    CloseMessageFile();
    CapturedOutput::TearDown();
  }

  // Makes a string source over the text the current source.
  TextSource& Read(const std::string& text) {
    source_ = new StringSource(text);
    Interpreter().currentSource = source_;
    return *source_;
  }
  // The rest of the current statement line, as the next reader sees it.
  std::string RestOfLine() {
    std::string rest;
    for (int c = source_->GetChar(); c != '\n' && c >= 0; c = source_->GetChar())
      rest += static_cast<char>(c);
    return rest;
  }

  // Runs a call that must raise a numbered error; returns its number.
  template <class F>
  int ErrorOf(F call) {
    try {
      call();
    } catch (const InterruptException& e) {
      EXPECT_EQ(e.code, 0);
      return LastMessageNumber();
    }
    ADD_FAILURE() << "no error raised";
    return 0;
  }

  TextSource* source_ = nullptr;

 private:
  MarkerLink link_;
  TypeTable* types_ = nullptr;
};
