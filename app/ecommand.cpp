/*
 * Steps through the split command line with a cursor, which a new parse sets back to the first
 * argument.
 */
#include "app/ecommand.h"

void ECommand::ParseCommandLine(const std::vector<std::string>& words) {
  args_ = SplitCommandLine(words);
  cursor_ = 0;
}

int ECommand::NextArgument(std::string& text) {
  if (cursor_ >= args_.size()) return 0;
  const CommandLineArgument& a = args_[cursor_++];
  // A plain argument goes through CommandLineFiles as a list of one to lose its quotes; not being
  // a switch, it always yields one entry.
  text = a.isSwitch ? a.text : CommandLineFiles({a}).front();
  return a.isSwitch ? 2 : 1;
}
