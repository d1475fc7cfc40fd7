#pragma once
// Benchmarks that run whole program files through the interpreter loop,
// as batch mode does.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "core/text/disk_file.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/source_stack.h"

namespace benchsupport {

// A new program file holding the text; the caller removes it.
inline std::string WriteProgram(const std::string& text) {
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder && *folder ? folder : "/tmp") + "/zolt_bench_XXXXXX";
  std::FILE* file = fdopen(mkstemp(name.data()), "w");
  std::fputs(text.c_str(), file);
  std::fclose(file);
  return name;
}

// The INPUT unit the programs are read from.
inline UNIT* InputUnit() { return UnitTable::FindUnit("INPUT", UnitTable::kCreate); }

// Reads and runs the file to its end with INPUT bound to it.
inline void RunProgramFile(const std::string& path, int sourceFlags) {
  UNIT* input = InputUnit();
  input->Device()->Close();
  input->ResetState();
  input->SetFileName(path);
  input->Device()->SetHandle(OpenDiskFile(path.c_str(), 0));
  PushUnitSource(input, sourceFlags);
  RunInterpreter();
  EmptySourceStack();
  DeleteRetiredSources();
}

}  // namespace benchsupport
