// zolt_help_pages OUTPUT_FOLDER INSTRUCTION_PROSE_FOLDER FUNCTION_PROSE_FILE
// TOPIC_PROSE_FILE SHARED_OPTION_FILE FUNCTION_RETURNS_FILE:
// writes the instruction and function pages of the help from the program's
// own tables and the prose beside them. Run by the build, so the option
// lists cannot drift from the instructions; a declared instruction
// without prose fails the build.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/batch/startup.h"
#include "core/app/eapplication.h"
#include "help/generator/function_pages.h"
#include "help/generator/instruction_pages.h"
#include "help/generator/prose_file.h"
#include "help/generator/reserved_variable_page.h"
#include "help/generator/topic_pages.h"
#include "language/interpreter/interpreter_loop.h"

namespace {

bool ReadFolder(const std::string& folder, std::vector<ProseEntry>& entries, std::string& reason) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error))
    if (item.path().extension() == ".txt") files.push_back(item.path().string());
  if (error || files.empty()) {
    reason = "no prose files in " + folder;
    return false;
  }
  std::sort(files.begin(), files.end());
  for (const std::string& file : files)
    if (!ReadProseFile(file, entries, reason)) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: zolt_help_pages OUTPUT_FOLDER INSTRUCTION_PROSE_FOLDER FUNCTION_PROSE_FILE "
                         "TOPIC_PROSE_FILE SHARED_OPTION_FILE FUNCTION_RETURNS_FILE\n");
    return 2;
  }
  const std::string output = argv[1];
  std::error_code error;
  std::filesystem::create_directories(output, error);
  // The interpreter's tables live in the application's memory.
  EApplication application;
  InstallInterpreter();
  // The type table names the parameters' and functions' types.
  ResetLanguageState();
  std::vector<ProseEntry> instructions, functions, topics, shared;
  std::map<std::string, std::string> returns;
  std::string reason;
  if (!ReadFolder(argv[2], instructions, reason) || !ReadProseFile(argv[3], functions, reason) ||
      !ReadProseFile(argv[4], topics, reason) || !ReadProseFile(argv[5], shared, reason) ||
      !ReadFunctionReturns(argv[6], returns, reason)) {
    std::fprintf(stderr, "zolt_help_pages: %s\n", reason.c_str());
    return 1;
  }
  std::vector<std::string> problems;
  WriteInstructionPages(output, instructions, MakeSharedOptionProse(shared), problems);
  WriteFunctionPages(output, functions, returns, problems);
  WriteTopicPages(output, topics, problems);
  WriteReservedVariablePage(output, instructions, problems);
  for (const std::string& p : problems) std::fprintf(stderr, "zolt_help_pages: %s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}
