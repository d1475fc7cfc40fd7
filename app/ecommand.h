#pragma once
// The parsed command line of the application object, read one argument at
// a time: plain arguments (files) keep their case; switches follow the
// command line's switch rule.
#include <cstddef>
#include <string>
#include <vector>

#include "app/batch/command_line.h"

class ECommand {
 public:
  void ParseCommandLine(const std::vector<std::string>& words);
  // 0 at the end of the list, 1 for a plain argument, 2 for a switch; the
  // argument's text goes to text and the cursor moves on.
  int NextArgument(std::string& text);
  void Rewind() { cursor_ = 0; }
  const std::vector<CommandLineArgument>& Arguments() const { return args_; }

 private:
  std::vector<CommandLineArgument> args_;
  std::size_t cursor_ = 0;
};
