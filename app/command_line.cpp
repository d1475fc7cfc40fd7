/*
 * Turns the words of the command line into a list of switches and plain arguments, which the other
 * functions then search without changing it. SplitCommandLine removes the leading sign and
 * upper-cases the switches, so the searches compare with upper-case text only. Quotes stay in the
 * list and are taken out when a file name is read from it.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

constexpr std::size_t kMaxDefinitionLength = 255;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::string WithoutQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

// A slash may also begin a path, so a word with a second slash, or one that names an existing
// file, is no switch: /RUN normally is one, /home/a.src is not.
bool IsSlashSwitch(const std::string& word) {
  if (word.size() < 2 || word[0] != '/' || word.find('/', 1) != std::string::npos) return false;
  std::error_code error;
  return !std::filesystem::exists(word, error);
}

}  // namespace

std::vector<CommandLineArgument> SplitCommandLine(const std::vector<std::string>& words) {
  std::vector<CommandLineArgument> args;
  for (const std::string& word : words) {
    if (word.empty()) continue;
    // A lone '-' stays a plain argument, so a switch has at least one character of text and
    // looking at its first one is valid.
    if ((word[0] == '-' && word.size() > 1) || IsSlashSwitch(word)) {
      std::string text = word.substr(1);
      const std::size_t equals = text.find('=');
      // A PROC= value is a path: only the switch name is upper-cased.
      if (equals != std::string::npos && Upper(text.substr(0, equals)) == "PROC")
        text = "PROC" + text.substr(equals);
      else
        text = Upper(text);
      args.push_back({text, true});
    } else {
      args.push_back({word, false});
    }
  }
  return args;
}

bool FindRunSwitch(const std::vector<CommandLineArgument>& args) {
  return std::any_of(args.begin(), args.end(), [](const auto& a) { return a.isSwitch && a.text == "RUN"; });
}

bool ReadProcSwitch(const std::vector<CommandLineArgument>& args, std::string& file) {
  for (const CommandLineArgument& a : args) {
    // Searching back from position 0 makes this a prefix test. The first PROC= wins, and PROC
    // without an equals sign is passed over.
    if (!a.isSwitch || a.text.rfind("PROC=", 0) != 0) continue;
    file = WithoutQuotes(a.text.substr(5));
    return true;
  }
  return false;
}

std::vector<std::string> CollectCommandLineDefinitions(const std::vector<CommandLineArgument>& args) {
  std::vector<std::string> definitions;
  // Whatever follows the D is the definition, cut at 255 characters: -Dx=1 gives X=1, already
  // upper-cased by the split.
  for (const CommandLineArgument& a : args)
    if (a.isSwitch && a.text[0] == 'D') definitions.push_back(a.text.substr(1, kMaxDefinitionLength));
  return definitions;
}

std::vector<std::string> CommandLineFiles(const std::vector<CommandLineArgument>& args) {
  std::vector<std::string> files;
  for (const CommandLineArgument& a : args)
    if (!a.isSwitch) files.push_back(WithoutQuotes(a.text));
  return files;
}
