#include "app/batch/batch_run.h"

#include <cstdio>
#include <filesystem>

#include "app/batch/graph_plot_unit.h"
#include "graphics/printing/printer_device.h"
#include "app/batch/settings.h"
#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "core/io/unit_settings.h"
#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/text/disk_file.h"
#include "core/text/format.h"
#include "core/text/paths.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"

namespace {

std::FILE* batchOutput = nullptr;

// The lines finished so far go to the file itself, not only to its buffer.
void FlushBatchOutput() {
  if (batchOutput) std::fflush(batchOutput);
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

// The program path as the run uses it: absolute, so that folders of
// sources and units join without doubling.
std::string AbsoluteProgramPath(const std::string& programPath) {
  return std::filesystem::absolute(programPath).lexically_normal().string();
}

// Gives the unit an open file of the caller's.
void GiveFile(UNIT* unit, std::FILE* file) {
  unit->Device()->Close();
  unit->Device()->SetHandle(file);
}

// Units still open for writing hold lines in their files' buffers: a file
// that cannot take them loses output, which the run reports (1811) rather
// than leaving to the process's exit.
bool FlushUnitFiles(const UNIT* output) {
  bool flushed = true;
  for (UNIT* unit = UnitTable::First(); unit; unit = unit->Next()) {
    auto* file = dynamic_cast<FILEDEVICE*>(unit->Device());
    if (unit == output || !file || !file->File() || !(unit->Mode() & unitmode::kWrite)) continue;
    if (file->Flush() != 0) {
      ReportWarning(1811, "Write Record", 0L, file->FailureReason());
      flushed = false;
    }
  }
  return flushed;
}

}  // namespace

std::string MakeBatchOutputName(const std::string& programPath) {
  std::string folder;
  SplitPath(&folder, programPath, nullptr, 0);
  Settings().path = folder;
  return BatchOutputPath(programPath);
}

std::string BatchOutputPath(const std::string& programPath) {
  std::string stem;
  SplitPath(&stem, programPath, nullptr, 2);
  std::string extension = Settings().batch;
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  return stem + "." + extension;
}

BatchResult RunBatchFile(const std::string& programPath, std::string* messagesPath) {
  const std::string program = AbsoluteProgramPath(programPath);
  const std::string output = MakeBatchOutputName(program);
  if (messagesPath) *messagesPath = BatchOutputPath(programPath);
  if (SameFile(program, output)) return BatchResult::kRefused;
  CurrentUnitSettings().defaultFolder = Settings().path;
  CurrentUnitSettings().procedureFolders = Settings().searchPath;
  CurrentUnitSettings().interactive = false;
  ResetUnkeptGraphNote();

  UNIT* input = UnitTable::FindUnit("INPUT", UnitTable::kCreate);
  const int highBits = input->Mode() & ~unitmode::kOpenBits;
  input->Device()->Close();
  input->ResetState();
  input->SetMode(highBits);
  input->SetFileName(program);
  UnitTable::UpdateTargets();
  EmptySourceStack();
  DeleteRetiredSources();
  PushUnitSource(UnitTable::FindUnit("INPUT", UnitTable::kMustExist), sourceflag::kBatchFile);

  std::FILE* in = OpenDiskFile(program.c_str(), 0);
  if (!in) return BatchResult::kNotOpened;
  GiveFile(input, in);
  UNIT* out = AssignUnit("OUTPUT", output, unitmode::kWrite | unitmode::kCreate);
  std::FILE* outFile = OpenDiskFile(output.c_str(), unitmode::kWrite | unitmode::kCreate);
  if (!outFile) {
    input->Close();
    return BatchResult::kOutputFailed;
  }
  GiveFile(out, outFile);
  UnitTable::Refresh(1);

  RunState().interactiveFlag = 0;
  ResetLanguageState();
  batchOutput = outFile;
  RunState().statementDone = FlushBatchOutput;
  RunInterpreter();
  RunState().statementDone = nullptr;
  // A program that sent OUTPUT elsewhere left its last messages there.
  if (UNIT* now = UnitTable::FindUnit("OUTPUT", UnitTable::kIfPresent); now && messagesPath) {
    UNIT* io = now->IoUnit();
    if (io != out && io->Device()->HasHandle() && !io->FileName().empty()) *messagesPath = io->FileName();
  }
  const bool printed = FinishPrinterUnitDocument();
  const bool unitsFlushed = FlushUnitFiles(out) && printed;
  batchOutput = nullptr;
  // An error can leave the echo of the line it stopped in unfinished (a
  // procedure's option field): the file still ends with a whole line.
  if (RunState().stoppedOnError) EndPartialLine();
  FlushOutputLine();
  const bool written = std::fflush(outFile) == 0 && !std::ferror(outFile);
  EmptySourceStack();
  DeleteRetiredSources();
  SetOutputSink(nullptr);
  out->Close();
  if (!written) return BatchResult::kOutputFailed;
  return RunState().stoppedOnError || !unitsFlushed ? BatchResult::kStoppedOnError : BatchResult::kCompleted;
}

std::string BatchOutputs::EarlierProgram(const std::string& programPath) const {
  const std::string output = BatchOutputPath(AbsoluteProgramPath(programPath));
  for (const Written& w : written_)
    if (SameFile(w.output, output)) return w.program;
  return {};
}

void BatchOutputs::Record(const std::string& programPath) {
  written_.push_back({BatchOutputPath(AbsoluteProgramPath(programPath)), programPath});
}
