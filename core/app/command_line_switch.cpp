#include "core/app/command_line_switch.h"

#include <filesystem>

bool IsCommandLineSwitch(const std::string& word) {
  if (word.size() < 2) return false;
  if (word[0] == '-') return true;
  if (word[0] != '/' || word.find('/', 1) != std::string::npos) return false;
  std::error_code error;
  return !std::filesystem::exists(word, error);
}
