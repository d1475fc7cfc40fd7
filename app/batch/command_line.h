#pragma once
// The command line of zoltv9_pro: program files, and switches that start
// with '-' (or with '/' when the word holds no other '/' and names no
// existing path). Switch names are matched in any case; paths keep theirs.
#include <string>
#include <vector>

struct CommandLineArgument {
  std::string text;  // a switch without its mark, upper-cased but for a PROC= value
  bool isSwitch = false;
};

std::vector<CommandLineArgument> SplitCommandLine(const std::vector<std::string>& words);
// The exact switch RUN: batch mode.
bool FindRunSwitch(const std::vector<CommandLineArgument>& args);
// The exact switch MINIMIZED: a minimised start, which runs in batch mode.
bool FindMinimizedSwitch(const std::vector<CommandLineArgument>& args);
// The first switch PROC=file: the file with double quotes removed; false
// when there is none.
bool ReadProcSwitch(const std::vector<CommandLineArgument>& args, std::string& file);
// The text after D of every switch that begins with D, in order.
std::vector<std::string> CollectCommandLineDefinitions(const std::vector<CommandLineArgument>& args);
// A switch asking for the usage text: -HELP, --help, -H or -?.
bool FindHelpSwitch(const std::vector<CommandLineArgument>& args);
// The first switch that is none of RUN, PROC=, a definition or a request
// for help, with its mark, as typed; empty when every switch is known.
std::string FindUnknownSwitch(const std::vector<std::string>& words);
// What the command line takes, for --help and a bad switch.
const char* CommandLineUsage();
// The plain arguments (program files), double quotes removed.
std::vector<std::string> CommandLineFiles(const std::vector<CommandLineArgument>& args);
