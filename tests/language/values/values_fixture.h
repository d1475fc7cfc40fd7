#pragma once
// A fresh type table, global table and local table in force, printed
// output captured, and a helper that runs a call expected to fail with a
// numbered error.
#include <functional>

#include "core/messages/errors.h"
#include "core/messages/interpreter_link.h"
#include "core/messages/message_file.h"
#include "core/messages/message_mode.h"
#include "language/values/hash_table.h"
#include "language/values/symbol_context.h"
#include "language/values/type_table.h"
#include "tests/core/text/capture_sink.h"

class ValuesTest : public CapturedOutput {
 protected:
  void SetUp() override {
    CapturedOutput::SetUp();
    CloseMessageFile();
    SetMessageMode(kMessageNormal);
    SetMessageInterpreterLink(nullptr);
    types = new TypeTable;
    SetCurrentTypeTable(types);
    global = new EHashTable(EHashTable::kGlobalBuckets);
    local = new EHashTable(EHashTable::kLocalBuckets);
    Symbols() = SymbolContext{};
    Symbols().global = global;
  }
  void TearDown() override {
    Symbols() = SymbolContext{};
    SetCurrentTypeTable(nullptr);
    delete local;
    delete global;
    delete types;
    CapturedOutput::TearDown();
  }

  // The number of the error the call raised; 0 when it returned.
  static int ErrorOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const InterruptException& e) {
      return e.code == 0 ? LastMessageNumber() : -1;
    }
    return 0;
  }

  // Compiling a block whose local table is `local`, at input line `line`.
  void EnterBlock(int firstLine) {
    Symbols().local = local;
    Symbols().mode = interpmode::kCompiling;
    Symbols().blockName = "MYPROC";
    Symbols().blockFirstLine = firstLine;
  }
  void LeaveBlock() {
    Symbols().local = nullptr;
    Symbols().mode = interpmode::kInteractive;
  }

  TypeTable* types = nullptr;
  EHashTable* global = nullptr;
  EHashTable* local = nullptr;
};
