#pragma once
// A fresh type table, global table and local table in force, with the
// message system as a fresh program has it and printed output captured.
#include "language/values/hash_table.h"
#include "language/values/symbol_context.h"
#include "language/values/type_table.h"
#include "tests/core/messages/message_fixture.h"

class ValuesTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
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
    MessageTest::TearDown();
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
