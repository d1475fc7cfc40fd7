#include "instructions/fields/data_units.h"

#include <strings.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "core/io/unit_settings.h"
#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/messages/message_mode.h"
#include "core/text/disk_file.h"
#include "core/text/paths.h"
#include "core/text/string_helpers.h"
#include "dataio/format_registry.h"
#include "dataio/formats/odbc_read.h"
#include "instructions/fields/field_values_text.h"
#include "instructions/fields/option_reading.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/interpreter_state.h"

namespace {

// Nobody can answer a file request in batch mode, and a data instruction
// that ended quietly would report a failure as success. `reason` says why
// the system refused the file.
// A relative name is taken in the default folder, or the working one when
// none is set: a program run from elsewhere misses its files, and the
// message says which folder it looked in (or would have written in).
std::string FolderSearched(const std::string& name, bool write) {
  if (name.empty() || name[0] == '/' || IsWebAddress(name)) return {};
  std::string folder = CurrentUnitSettings().defaultFolder;
  if (folder.empty() || folder[0] != '/') {
    std::error_code failed;
    const std::string working = std::filesystem::current_path(failed).string();
    if (failed) return {};
    folder = folder.empty() ? working : BuildPath(folder, working, -1);
  }
  const std::string path = BuildPath(name, folder, -1);
  return (write ? " (to be written in " : " (looked for in ") + path.substr(0, path.rfind('/')) + ")";
}

[[noreturn]] void RaiseNotOpened(UNIT* unit, int mode, const std::string& reason = std::string()) {
  if (!unit->FileName().empty())
    RaiseError(1803, unit->FileName(), FolderSearched(unit->FileName(), (mode & unitmode::kWrite) != 0) + reason);
  char name[17];
  unit->GetName(name);
  RaiseError(1803, std::string("(none named for unit ") + name + ")", "");
}

// Units whose lost output was reported, by upper-case name.
std::set<std::string>& UnopenedUnitsReported() {
  static std::set<std::string> names;
  return names;
}

// A unit closed since its OPEN (its open result is kept until the next
// OPEN) still names the file that holds what was written to it: a write
// that would start the file anew goes on after it instead, unless the
// format's file is one whole document, which every write makes anew.
int ModeKeepingClosedFile(UNIT* io, int mode, int formatCode) {
  constexpr int kAnew = unitmode::kCreate | unitmode::kReplace;
  const bool closed = io->OpenResult() > 0 && !io->InUse() && !io->Device()->HasHandle();
  if (!closed || !(mode & unitmode::kWrite) || !(mode & unitmode::kCreate) || FormatIsOneDocument(formatCode))
    return mode;
  return (mode & ~kAnew) | unitmode::kAppend;
}

}  // namespace

UNIT* OpenOutputUnit(const std::string& name, int mode, int request, bool report) {
  const int kept = ModeKeepingClosedFile(UnitTable::FindUnit(name.c_str(), UnitTable::kCreate)->IoUnit(), mode, request);
  UNIT* unit = UnitTable::OpenUnit(name.c_str(), kept, request);
  if (unit) UnopenedUnitsReported().erase(UpperCaseCopy(name.c_str()));
  else if (report) ReportUnitNotOpen(name);
  return unit;
}

void ReportUnitNotOpen(const std::string& name) {
  const std::string key = UpperCaseCopy(name.c_str());
  if (UnopenedUnitsReported().insert(key).second) ReportWarning(3152, key, key);
}

UNIT* OpenDataUnit(const std::string& name, int mode, int formatCode) {
  UNIT* unit = UnitTable::FindUnit(name.c_str(), UnitTable::kCreate)->IoUnit();
  if (CurrentUnitSettings().interactive) {
    if (unit->Open(mode, formatCode) < 1) return nullptr;
    // A fixed device unit works without a file: KEYBOARD waits for the
    // person's next line in the input window, SCREEN writes to the window
    // the output goes to.
    if (!unit->InUse() && !unit->Device()->HasHandle()) return nullptr;
    return unit;
  }
  if (unit->Device()->HasHandle()) {
    // Only the check of the modes runs: its errors are the unit's own.
    unit->Open(mode, formatCode);
    return unit;
  }
  if (unit->FileName().empty()) RaiseNotOpened(unit, mode);
  // The unit's own warning would only repeat the error below.
  const int saved = SetMessageMode(kMessageSilent);
  int result = 0;
  try {
    result = unit->Open(mode, formatCode);
  } catch (...) {
    SetMessageMode(saved);
    throw;
  }
  SetMessageMode(saved);
  // A page's reason was shown as its fetch failed; errno says nothing of it.
  if (result < 1)
    RaiseNotOpened(unit, mode, IsWebAddress(unit->FileName()) ? std::string() : OpenFailureReason((mode & unitmode::kWrite) != 0));
  if (!unit->Device()->HasHandle()) RaiseNotOpened(unit, mode);
  return unit;
}

UNIT* OpenDataUnitToCopy(const std::string& name, int formatCode) {
  constexpr int kCopyFileMode = unitmode::kWrite | unitmode::kCreate | unitmode::kReplace;
  const int mode = FormatIsBinary(formatCode) ? kCopyFileMode | unitmode::kBinary : kCopyFileMode;
  return OpenDataUnit(
      name, ModeKeepingClosedFile(UnitTable::FindUnit(name.c_str(), UnitTable::kCreate)->IoUnit(), mode, formatCode),
      formatCode);
}

void WriteInPlace(UNIT* unit, const std::function<void()>& write) {
  auto* file = dynamic_cast<FILEDEVICE*>(unit->Device());
  try {
    write();
  } catch (...) {
    if (file) file->Abandon();
    throw;
  }
  if (file && file->PutInPlace() != 0) file->RaiseWriteFailure();
}

UNIT* BindDataUnit(int formatCode, const std::string& name) {
  if (FormatNeedsOpenUnit(formatCode)) return UnitTable::FindUnit(name.c_str(), UnitTable::kMustExist);
  UNIT* unit = OpenDataUnit(name, FormatIsBinary(formatCode) ? unitmode::kBinary : 0, formatCode);
  if (unit && FormatRefusesInputUnit(formatCode)) RefuseInputUnit(unit);
  return unit;
}

void RefuseInputUnit(UNIT* unit) {
  char name[17];
  unit->GetName(name);
  if (strcasecmp(name, "INPUT") == 0 || UnitIsInputSource(unit)) RaiseError(1837);
}

std::optional<std::string> ODBCQueryText(const char* instruction, int sqlOption, int queryOption) {
  const auto given = [](int index) { return Interpreter().optionValues[index].given != 0; };
  if (given(sqlOption)) return OptionString(sqlOption);
  UNIT* unit = nullptr;
  if (given(queryOption)) {
    unit = OpenDataUnit(OptionWord(queryOption), 0, kFormatODBC);
    if (!unit) return std::nullopt;
    RefuseInputUnit(unit);
  }
  return ReadODBCQueryFromUnit(instruction, unit);
}

bool UnitIsInputSource(UNIT* unit) {
  EExecute* stack = SourceStack();
  if (!stack || !unit) return false;
  UNIT* io = unit->IoUnit();
  for (ESource* entry = stack->top; entry; entry = entry->below) {
    auto* source = dynamic_cast<EUnitSource*>(entry);
    if (!source || !source->Unit()) continue;
    if (source->Unit() == unit || source->Unit()->IoUnit() == io) return true;
  }
  return false;
}
