#include "language/interpreter/procedure_files.h"

#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/messages/message_mode.h"
#include "core/text/char_source.h"
#include "core/text/char_source_classes.h"
#include "core/text/format.h"
#include "core/text/string_helpers.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/statement_end.h"
#include "language/values/symbols.h"

namespace {

bool NameChar(int c, bool first) {
  return charclass::IsLetterOrDigit(c) || c == '%' || (!first && (c == '$' || c == '_'));
}

// Opens the file under a source unit name; the unit when it has content.
// A name that is only the first of two tries gives up quietly; a missing
// procedure is reported as such by the caller.
UNIT* OpenProcedureFile(const std::string& file, bool lastTry) {
  char unitName[32];
  FormatToBuffer(unitName, sizeof unitName, "SOURCE(%ld)", static_cast<std::int32_t>(SourceStack()->depth));
  int mode = unitmode::kProcedurePath | unitmode::kNoEcho;
  if (!lastTry) mode |= unitmode::kGiveUp;
  const int saved = SetMessageMode(kMessageSilent);
  UNIT* unit = nullptr;
  try {
    unit = OpenSourceUnit(unitName, file, CurrentSourceDirectory(), mode);
  } catch (...) {
    SetMessageMode(saved);
    throw;
  }
  SetMessageMode(saved);
  return unit->OpenResult() > 0 && unit->Device()->HasHandle() ? unit : nullptr;
}

}  // namespace

UNIT* OpenProcedureUnit(const char* procedure, const std::string& file, const std::string& folder) {
  const int saved = SetMessageMode(kMessageSilent);
  UNIT* unit = nullptr;
  try {
    unit = OpenSourceUnit(procedure, file, folder, unitmode::kProcedurePath | unitmode::kNoEcho | unitmode::kGiveUp);
  } catch (...) {
    SetMessageMode(saved);
    throw;
  }
  SetMessageMode(saved);
  return unit->OpenResult() > 0 && unit->Device()->HasHandle() ? unit : nullptr;
}

std::string ReadWrittenName(TextSource& source, bool peek) {
  const int upperCase = source.UpperCase();
  source.SetUpperCase(0);
  source.PeekNonBlank();
  std::string name;
  for (int c = source.GetChar();; c = source.GetChar()) {
    if (!NameChar(c, name.empty())) {
      source.UngetChar(c);
      break;
    }
    name.push_back(static_cast<char>(c));
  }
  if (peek) source.UngetString(name);
  source.SetUpperCase(upperCase);
  return name;
}

std::string TakeRestOfStatement(TextSource& source) {
  const int upperCase = source.UpperCase();
  source.SetUpperCase(0);
  std::string rest;
  for (int c = source.GetChar();; c = source.GetChar()) {
    if (EndsStatement(c)) {
      source.UngetChar(c);
      break;
    }
    rest.push_back(static_cast<char>(c));
  }
  source.SetUpperCase(upperCase);
  return rest;
}

std::string ProcedureSymbolName(const std::string& written) {
  return UpperCaseCopy(written.substr(0, TextSource::kNameLength).c_str());
}

int SourceProcedureFile(const std::string& written) {
  const std::string lower = LowerCaseCopy(written.c_str());
  const bool twoTries = lower != written;
  UNIT* unit = OpenProcedureFile(written + ".src", !twoTries);
  if (!unit && twoTries) unit = OpenProcedureFile(lower + ".src", true);
  if (!unit) return 0;
  PushUnitSource(unit, sourceflag::kSourceFile);
  return 1;
}

bool ResolveProcedureName(const std::string& written) {
  const std::string name = ProcedureSymbolName(written);
  SymbolEntry entry{};
  if (LookupSymbol(name.c_str(), &entry, symbolscope::kGlobal)) {
    if (entry.code == symbolcode::kProcedure) return true;
    // The file was read and did not define the procedure: the next call
    // tries the file again.
    if (entry.code == symbolcode::kToLoad) {
      DefineSymbol(name.c_str(), nullptr, symbolcode::kDeleted, 0, symbolscope::kGlobal);
      RaiseInputError(1018, name, "its procedure file was read but defines no procedure of that name");
    }
    RaiseInputError(1018, name, kNoProcedureFile);
  }
  // The call is read again when the file has ended; its line is echoed
  // whole before the file's statements run. (Once the file is pushed, the
  // calling source's unit reads the file.)
  TextSource& caller = *Interpreter().currentSource;
  const std::string rest = TakeRestOfStatement(caller);
  DefineSymbol(name.c_str(), nullptr, symbolcode::kToLoad, 0, symbolscope::kGlobal);
  if (!SourceProcedureFile(written)) {
    DefineSymbol(name.c_str(), nullptr, symbolcode::kDeleted, 0, symbolscope::kGlobal);
    RaiseInputError(1018, name, kNoProcedureFile);
  }
  caller.UngetString("\n@" + written + rest);
  return false;
}
