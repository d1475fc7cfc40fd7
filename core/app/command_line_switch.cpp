/*
 * Tells switches from file names: "-x" is decided by its first character, while "/x" needs a look
 * at the disk.
 */
#include "core/app/command_line_switch.h"
#include "core/app/start_up_code.h"

#include <filesystem>

ZOLT_START_UP_CODE bool IsCommandLineSwitch(const std::string& word) {
  if (word.size() < 2) return false;
  if (word[0] == '-') return true;
  if (word[0] != '/' || word.find('/', 1) != std::string::npos) return false;
  // With an error code the lookup does not throw; a failed one answers false, so the word counts
  // as a switch.
  std::error_code error;
  return !std::filesystem::exists(word, error);
}
