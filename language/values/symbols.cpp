/*
 * Binds names to values and finds them again, in a global table and in the local table of the
 * block being compiled. LookupSymbol can try local names before global ones; the global search
 * runs through FindGlobal, which traces uses during compilation and treats deleted names as
 * absent. DefineSymbol enters a binding and names a new value, and FindOrCreateVariable joins
 * search and definition. All of them read the tables and the mode from the one context that
 * Symbols returns.
 */
#include "language/values/symbols.h"

#include <cstring>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/text/char_source_classes.h"
#include "core/text/format.h"
#include "core/text/string_helpers.h"
#include "language/values/hash_table.h"
#include "language/values/symbol_context.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"

SymbolContext& Symbols() {
  static SymbolContext context;
  return context;
}

namespace {

int LineInBlock() {
  const SymbolContext& s = Symbols();
  const int line = s.currentLine ? s.currentLine() : 0;
  return line - s.blockFirstLine + 1;
}

bool Compiling() { return Symbols().mode == interpmode::kCompiling; }

// The global look-up shared by every reader of the global table: the
// compile-time trace on a hit; deleted names count as absent.
SymbolEntry* FindGlobal(const char* name, SymbolEntry* entry) {
  // Before the first reset there is no table, and no name.
  if (!Symbols().global) return nullptr;
  SymbolEntry* e = Symbols().global->Find(name, entry);
  if (!e) return nullptr;
  // Passes the table's own entry rather than the caller's copy, so the mark that the name was
  // reported lasts.
  if (Compiling()) TraceGlobalUse(name, *e);
  return e->code == symbolcode::kDeleted ? nullptr : e;
}

}  // namespace

// Queues at most one line for an entry, because useReported silences later uses. Built-ins, names
// starting with % and procedures or functions are left out.
void TraceGlobalUse(const char* name, SymbolEntry& entry) {
  const SymbolContext& s = Symbols();
  if (!s.symbolUseTrace || entry.useReported || entry.builtIn || name[0] == '%') return;
  if (entry.code == symbolcode::kProcedure || entry.code == symbolcode::kFunction ||
      entry.code == symbolcode::kUserFunction)
    return;
  char text[kNameLength + 1];
  NameToString(text, entry.name);
  char line[256];
  FormatToBuffer(line, sizeof line, "%s, line %ld%28tUsing %s as %s\n", s.blockName, LineInBlock(), text,
                 DescribeSymbolType(entry.code, entry.typeId));
  Symbols().useTraceLines.emplace_back(line);
  entry.useReported = 1;
}

void PrintGlobalUseTrace() {
  std::vector<std::string> lines;
  // The queue is emptied before printing, so a line added meanwhile waits for the next call and
  // none is printed twice.
  lines.swap(Symbols().useTraceLines);
  for (const std::string& line : lines) PrintOutput("%s", line);
}

// Normal scope tries the local table and then the global one, but skips local names in interactive
// mode. Local scope stops after the local table, and other scopes read the global one alone.
bool LookupSymbol(const char* name, SymbolEntry* entry, int scope) {
  SymbolContext& s = Symbols();
  if (scope == symbolscope::kNormal || scope == symbolscope::kLocal) {
    // Compiled code keeps its local table: the instructions it runs look
    // their names up again.
    if ((scope == symbolscope::kLocal || s.mode != interpmode::kInteractive) && s.local) {
      if (SymbolEntry* e = s.local->Find(name, entry)) {
        // Only the first use is recorded; zero means the name has not been used so far.
        if (e->firstUseLine == 0) e->firstUseLine = LineInBlock();
        // The caller's copy was filled by Find before the line was set, so it is brought up to
        // date here.
        if (entry) entry->firstUseLine = e->firstUseLine;
        return true;
      }
    }
    if (scope == symbolscope::kLocal) return false;
  }
  return FindGlobal(name, entry) != nullptr;
}

bool NamesSeries(const std::string& text) {
  const std::string name = UpperCaseCopy(text.c_str());
  if (name == "CONSTANT") return true;
  // The cast keeps characters above 127 from becoming negative where char is signed. SALES_1 goes
  // on to the look-up, while A+B is turned down by the loop.
  if (name.empty() || !charclass::IsLetter(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!charclass::IsLetterOrDigit(static_cast<unsigned char>(c)) && c != '_' && c != '$') return false;
  SymbolEntry entry{};
  // Counts as a use like any other look-up: it can set firstUseLine or queue a trace line.
  return LookupSymbol(name.c_str(), &entry, symbolscope::kNormal) && IsSeriesOrFrml(entry.typeId);
}

int DefineSymbol(const char* name, void* object, int code, int typeId, int scope) {
  SymbolContext& s = Symbols();
  // Built-in names enter the same global table but do not notify the windows.
  if (scope == symbolscope::kGlobal && s.variablesChanged) s.variablesChanged();
  EHashTable* table = scope == symbolscope::kLocal ? s.local : s.global;
  // A local name outside a compiled block has no table to go to.
  if (!table) ProgramBug(__FILE__, __LINE__);
  bool isNew = false;
  const SymbolEntry* e = table->Bind(name, object, code, typeId, scope == symbolscope::kBuiltIn, isNew);
  // Only a new binding names its value; binding an existing name again leaves the object's own
  // name alone.
  if (isNew && code == symbolcode::kVariable && object && CarriesName(typeId)) {
    char stored[kNameLength + 1];
    // Read back from the entry, so the value carries the name in the form the table stores.
    NameToString(stored, e->name);
    NameValueObject(object, typeId, stored);
  }
  return 1;
}

void TellWindowsVariablesChanged() { Requests().VariablesChanged(); }

void DeleteGlobalSymbol(const char* name) { Symbols().global->Remove(name); }

void* FindOrCreateVariable(const char* name, int typeId) {
  SymbolEntry entry;
  // Local names are not consulted. A deleted name is not found and gets a fresh value, while a
  // live one must have exactly the type asked for.
  if (FindGlobal(name, &entry)) {
    if (IsVariableOfType(entry.code, entry.typeId, typeId)) return entry.object;
    RaiseSymbolTypeError(name, entry.code, entry.typeId);
  }
  void* value = CreateValueOfType(kPoolPermanent, typeId);
  DefineSymbol(name, value, symbolcode::kVariable, typeId, symbolscope::kGlobal);
  return value;
}

bool IsVariableOfType(int code, int a, int b) { return IsVariableCode(code) && a == b; }

void RaiseSymbolTypeError(const char* name, int code, int typeId) {
  RaiseError(101, name, DescribeSymbolType(code, typeId));
}

void RaiseWrongTypeError(const char* name, int typeId) {
  RaiseError(1847, name, CurrentTypeTable().TypeName(typeId));
}

std::string DescribeSymbolType(int code, int typeId) {
  switch (code) {
    case symbolcode::kProcedure: return "PROCEDURE";
    case symbolcode::kFunction: return "FUNCTION";
    case symbolcode::kUserFunction: return "User Function";
    default: return CurrentTypeTable().TypeName(typeId);
  }
}

namespace {

// bucket is the next one to open and entry the one visited last. There is a single cursor, so
// beginning a second walk ends the first.
struct GlobalCursor {
  int bucket = 0;
  SymbolEntry* entry = nullptr;
  // 1 gives only built-ins, 2 only the other names, and any other value gives both.
  int filter = 0;
};
GlobalCursor globalCursor;

}  // namespace

void BeginGlobalSymbols(int filter) { globalCursor = GlobalCursor{0, nullptr, filter}; }

// The name buffer must hold kNameLength + 1 characters. Entries coded kDeleted are not filtered
// out, so the caller has to look at the code.
bool NextGlobalSymbol(char* name, int& code, int& typeId, void*& object) {
  const EHashTable& table = *Symbols().global;
  for (;;) {
    // Follows the overflow chain first; new buckets are opened only when it ends. A filtered entry
    // also returns here, so names chained behind it are still visited.
    globalCursor.entry = globalCursor.entry ? globalCursor.entry->next : nullptr;
    while (!globalCursor.entry) {
      if (globalCursor.bucket >= table.BucketCount()) return false;
      SymbolEntry* head = table.Bucket(globalCursor.bucket++);
      // A blank first character marks an empty bucket.
      if (head->name.text[0] != ' ') globalCursor.entry = head;
    }
    const SymbolEntry& e = *globalCursor.entry;
    if ((globalCursor.filter == 1 && !e.builtIn) || (globalCursor.filter == 2 && e.builtIn)) continue;
    NameToString(name, e.name);
    code = e.code;
    typeId = e.typeId;
    object = e.object;
    return true;
  }
}

void PrintSymbolTable() {
  Symbols().global->ForEachEntry([](const SymbolEntry& e) {
    char text[kNameLength + 1];
    NameToString(text, e.name);
    PrintOutput("%s%18t%s\n", text, DescribeSymbolType(e.code, e.typeId));
  });
}

void SetReservedScalar(const char* name, const void* value) {
  SymbolEntry entry;
  // An unknown name brings an alert and a plain return, so the caller carries on without the value
  // being set.
  if (!FindGlobal(name, &entry)) {
    char text[100];
    FormatToBuffer(text, sizeof text, "Program Error - %s not Defined", name);
    Requests().Alert(text);
    return;
  }
  if (!entry.object) return;
  // The entry's type decides how many bytes are read, so value must point to a 4-byte integer or
  // an 8-byte real to match. Other types are left unchanged.
  if (entry.typeId == typeid_::kInteger) std::memcpy(entry.object, value, 4);
  else if (entry.typeId == typeid_::kReal) std::memcpy(entry.object, value, 8);
}
