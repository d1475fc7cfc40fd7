/*
 * Sorts the command line's words into switches and plain arguments, then answers questions about
 * them. SplitCommandLine does the normalising once, and the finders compare its upper-cased texts
 * exactly or by prefix. FindUnknownSwitch alone starts from the raw words, because it has to give
 * back a switch as it was typed.
 */
#include "app/batch/command_line.h"

#include <algorithm>
#include <cctype>

#include "core/app/command_line_switch.h"

namespace {

// Counts the characters after the D, name and '=' included; what lies beyond is dropped without a
// message.
constexpr std::size_t kMaxDefinitionLength = 255;

std::string Upper(std::string text) {
  // The lambda takes unsigned char because toupper is undefined for negative values, which plain
  // char can hold for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::string WithoutQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

// Only one mark is removed from a switch, so "--help" arrives here as "-HELP".
bool IsHelpText(const std::string& text) { return text == "HELP" || text == "-HELP" || text == "H" || text == "?"; }

// RUN and MINIMIZED must match whole, so "-RUNS" is unknown, and "-PROC" without '=' is too. Any
// text beginning with D passes as a definition: "-DEBUG=1" defines EBUG. Reading text[0] of an
// empty string is valid and gives the zero character.
bool IsKnownSwitch(const std::string& text) {
  return text == "RUN" || text == "MINIMIZED" || text.rfind("PROC=", 0) == 0 || text[0] == 'D' || IsHelpText(text);
}

}  // namespace

std::vector<CommandLineArgument> SplitCommandLine(const std::vector<std::string>& words) {
  std::vector<CommandLineArgument> args;
  for (const std::string& word : words) {
    if (word.empty()) continue;
    if (IsCommandLineSwitch(word)) {
      std::string text = word.substr(1);
      // "-proc=/home/Me/a.prg" becomes "PROC=/home/Me/a.prg" with the path's case kept. A
      // definition has no such exception: "-Dname=abc" becomes "DNAME=ABC", value included.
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

bool FindMinimizedSwitch(const std::vector<CommandLineArgument>& args) {
  return std::any_of(args.begin(), args.end(), [](const auto& a) { return a.isSwitch && a.text == "MINIMIZED"; });
}

bool ReadProcSwitch(const std::vector<CommandLineArgument>& args, std::string& file) {
  for (const CommandLineArgument& a : args) {
    if (!a.isSwitch || a.text.rfind("PROC=", 0) != 0) continue;
    // Five is the length of "PROC=". An empty value still counts as found, so the caller can get
    // true with an empty file name.
    file = WithoutQuotes(a.text.substr(5));
    return true;
  }
  return false;
}

// A bare "-D" yields an empty definition, since substr may start at the very end of a text.
std::vector<std::string> CollectCommandLineDefinitions(const std::vector<CommandLineArgument>& args) {
  std::vector<std::string> definitions;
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

bool FindHelpSwitch(const std::vector<CommandLineArgument>& args) {
  return std::any_of(args.begin(), args.end(), [](const auto& a) { return a.isSwitch && IsHelpText(a.text); });
}

std::string FindUnknownSwitch(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    // Splitting one word at a time keeps the typed word paired with its normalised form. An empty
    // word gives an empty list, hence the test before one[0].
    const std::vector<CommandLineArgument> one = SplitCommandLine({word});
    if (!one.empty() && one[0].isSwitch && !IsKnownSwitch(one[0].text)) return word;
  }
  return {};
}

// Adjacent literals join into one string. A switch added to IsKnownSwitch needs its line here as
// well.
const char* CommandLineUsage() {
  return "Usage: zoltv9_pro -RUN [-PROC=file] [-Dname=value ...] program ...\n"
         "       zoltv9_pro [-PROC=file] [-Dname=value ...]\n"
         "  -RUN          run each program file in batch mode; its output goes beside it\n"
         "                (a.zpf writes a.out)\n"
         "  -MINIMIZED    start minimised: the same batch run as -RUN\n"
         "  -PROC=file    read this program file at the start of every session\n"
         "  -Dname=value  define the variable name (an INTEGER, REAL or STRING; -Dname alone is 1)\n"
         "  -HELP, -H, -? show this text and the folder of the help pages\n"
         "Switches start with - or /, in any case. Without -RUN the workbench opens (it needs a display).\n"
         "Exit status: 0 every program ran to its end, 1 a program stopped on an error or could not\n"
         "be run, 2 a bad command line.\n";
}
