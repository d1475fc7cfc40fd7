// The I/O-unit instructions: OPEN binds a unit to a file, CLOSE closes it,
// CHANGE makes one unit an alias of another, REWIND starts a unit's file
// again, RET leaves the current input source and CAP captures the output
// in a file.
#include <strings.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/app/window_requests.h"
#include "core/io/unit.h"
#include "core/io/unit_settings.h"
#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/output_sink.h"
#include "core/text/paths.h"
#include "dataio/format_registry.h"
#include "instructions/fields/series_fields.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/fields/data_units.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"

namespace {

#define OPE_OPTIONS(X) \
  X(kUnitAppend, "APP", kSwitchOption, 0) \
  X(kUnitBinary, "BIN", kSwitchOption, 0) \
  X(kUnitWindow, "WIN", kSwitchOption, 0) \
  X(kUnitNow, "IMM", kSwitchOption, 0) \
  X(kUnitStatus, "STA", typeid_::kVarInteger, 0) \
  X(kUnitWrite, "WRI", kSwitchOption, 0) \
  X(kUnitFormat, "FOR", typeid_::kStringWord, 0)
ZOLT_OPTION_ENUM(UnitOpenOption, OPE_OPTIONS);
#define CAP_OPTIONS(X) X(kUnitCaptureOff, "OFF", kSwitchOption, 0)
ZOLT_OPTION_ENUM(UnitCaptureOption, CAP_OPTIONS);

bool On(int index) { return OptionWritten(index) && OptionSwitch(index); }
bool ParameterGiven(int k) { return Interpreter().parameterCount >= k && Parameter(k).type != 0; }

std::string UnitName(const UNIT* unit) {
  char name[17];
  unit->GetName(name);
  return name;
}

// The capture file: a copy of every line printed to the output.
class CaptureFile : public OutputSink {
 public:
  explicit CaptureFile(std::FILE* file) : file_(file) {}
  ~CaptureFile() override { std::fclose(file_); }
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;
  bool PutLine(std::string_view text) override {
    return std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
  }

 private:
  std::FILE* file_;
};

std::unique_ptr<CaptureFile>& Capture() {
  static std::unique_ptr<CaptureFile> capture;
  return capture;
}

void StopCapture() {
  SetCaptureSink(nullptr);
  Capture().reset();
}

}  // namespace

constexpr InstructionDeclaration kOpeDeclaration{
    kCodeOpen, "OPEN", {typeid_::kLabelWord, typeid_::kStringWord}, ZOLT_OPTION_ROWS(OPE_OPTIONS), {}};

void ExecuteOPE() {
  const std::string name = ParameterText(1);
  const std::string file = ParameterText(2);
  if (name.empty()) RaiseError(303, "OPEN  unit  file");
  const int modeBits = On(kUnitAppend) ? unitmode::kAppend : On(kUnitBinary) ? unitmode::kBinary : 0;
  if (On(kUnitWindow)) {
    if (Requests().OpenUnitWindow(name, file)) {
      UnitTable::Refresh(1);
      return;
    }
    // No window to open here: the unit writes to the named file instead,
    // created now, so that nothing written to the unit is lost.
    OpenUnit(name.c_str(), file, unitmode::kWrite | unitmode::kCreate);
    UnitTable::Refresh(1);
    OpenDataUnit(name, unitmode::kWrite | unitmode::kCreate, kFormatFree);
    return;
  }
  UNIT* unit = OpenUnit(name.c_str(), file, modeBits);
  // The append bit lies above the open mode that the unit table assigns,
  // where an earlier OPEN's would otherwise stay.
  unit->SetMode((unit->Mode() & ~unitmode::kAppend) | (modeBits & unitmode::kAppend));
  UnitTable::Refresh(1);
  if (!On(kUnitNow)) return;
  const int code = OptionWritten(kUnitFormat) ? ParseFormatKeyword(OptionWord(kUnitFormat).c_str()) : kFormatFree;
  int mode = FormatIsBinary(code) ? unitmode::kBinary : 0;
  if (On(kUnitWrite)) mode |= unitmode::kWrite;
  mode |= modeBits & unitmode::kAppend;
  UNIT* opened = OpenDataUnit(name, mode, code);
  StoreIntegerOption(kUnitStatus, opened && opened->Device()->HasHandle() ? 1 : 0);
}

constexpr InstructionDeclaration kCloDeclaration{kCodeClose, "CLOSE", {typeid_::kLabelWord}, {}, {}};

namespace {

// OUTPUT and INPUT, and the units they lead to, are opened again by every
// refresh of the unit table: one closed would be started anew, losing
// what was written to it.
bool UnitServesStandardUnit(UNIT* unit) {
  for (const char* name : {"OUTPUT", "INPUT"}) {
    UNIT* standard = UnitTable::FindUnit(name, UnitTable::kIfPresent);
    if (standard && (unit == standard || unit == standard->IoUnit())) return true;
  }
  return false;
}

}  // namespace

void ExecuteCLO() {
  if (!ParameterGiven(1)) return;
  UNIT* unit = UnitTable::FindUnit(ParameterText(1).c_str(), UnitTable::kMustExist);
  if (UnitServesStandardUnit(unit) || UnitIsInputSource(unit)) RaiseError(1805, UnitName(unit), "CLOSE");
  const int closed = unit->Close();
  UnitTable::Refresh(1);
  // Lines still in the file's buffer were lost.
  if (closed != 0) unit->Device()->RaiseWriteFailure();
}

constexpr InstructionDeclaration kChaDeclaration{
    kCodeChange, "CHANGE", {typeid_::kLabelWord, typeid_::kLabelWord}, {}, {}};

void ExecuteCHA() {
  if (!ParameterGiven(1) || !ParameterGiven(2)) RaiseError(303, "CHANGE  new unit  old unit");
  UnitTable::ChangeUnit(ParameterText(1).c_str(), ParameterText(2).c_str(), 0);
  UnitTable::Refresh(1);
}

constexpr InstructionDeclaration kRewDeclaration{kCodeRewind, "REWIND", {typeid_::kLabelWord}, {}, {}};

void ExecuteREW() {
  if (!ParameterGiven(1)) return;
  UNIT* unit = UnitTable::FindUnit(ParameterText(1).c_str(), UnitTable::kMustExist);
  // The file the output goes to would be written over from its start,
  // through whichever unit leads to it.
  if (unit->InUse() || unit->IoUnit()->InUse() || UnitServesStandardUnit(unit->IoUnit()) || UnitIsInputSource(unit))
    RaiseError(1805, UnitName(unit), "REWIND");
  unit->Rewind();
}

constexpr InstructionDeclaration kRetDeclaration{kCodeReturn, "RETURN", {typeid_::kStringWord}, {}, {}};

void ExecuteRET() {
  if (ParameterGiven(1)) PrintOutput("%s\n", ParameterText(1));
  PopSource();
}

constexpr InstructionDeclaration kCapDeclaration{
    kCodeCapture, "CAPTURE", {typeid_::kStringWord}, ZOLT_OPTION_ROWS(CAP_OPTIONS), {}};

void ExecuteCAP() {
  if (On(kUnitCaptureOff)) {
    StopCapture();
    return;
  }
  if (!ParameterGiven(1)) return;
  StopCapture();
  const std::string name = ParameterText(1);
  const bool absolute = !name.empty() && name[0] == '/';
  const std::string path = BuildPath(name, CurrentUnitSettings().defaultFolder, absolute ? 1 : -1);
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) RaiseError(1803, path, "");
  Capture() = std::make_unique<CaptureFile>(file);
  SetCaptureSink(Capture().get());
}
