#pragma once
// What every fuzz input runs inside: output thrown away, normal messages
// without an interpreter link, and fresh type and global symbol tables that
// are released again afterwards the way the interpreter releases them
// between statements and at a full reset.
#include <string_view>

#include "core/app/eapplication.h"
#include "core/memory/ememory.h"
#include "core/messages/interpreter_link.h"
#include "core/messages/message_mode.h"
#include "core/text/format.h"
#include "language/values/hash_table.h"
#include "language/values/symbol_context.h"
#include "language/values/type_table.h"

class FuzzLanguageSession {
 public:
  FuzzLanguageSession() {
    static EApplication* application = new EApplication;
    static DiscardSink sink;
    (void)application;
    SetOutputSink(&sink);
    SetMessageMode(kMessageNormal);
    SetMessageInterpreterLink(nullptr);
    types = new TypeTable;
    SetCurrentTypeTable(types);
    global = new EHashTable(EHashTable::kGlobalBuckets);
    Symbols() = SymbolContext{};
    Symbols().global = global;
  }
  ~FuzzLanguageSession() {
    FlushOutputLine();
    Symbols() = SymbolContext{};
    SetCurrentTypeTable(nullptr);
    delete global;
    delete types;
    MemFreeAllTemp();
    MemFreePermAll(0);
  }
  FuzzLanguageSession(const FuzzLanguageSession&) = delete;
  FuzzLanguageSession& operator=(const FuzzLanguageSession&) = delete;

  TypeTable* types;
  EHashTable* global;

 private:
  class DiscardSink : public OutputSink {
   public:
    bool PutLine(std::string_view) override { return true; }
    OutputSink* Target() override { return this; }
  };
};
