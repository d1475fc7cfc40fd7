#include "core/messages/message_file.h"
#include "core/app/start_up_code.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/io/runtime_file.h"
#include "core/messages/message_mode.h"

namespace {

std::FILE* messageFile = nullptr;

// One line of any length, without its newline; false at end of file.
bool ReadLine(std::FILE* f, std::string& line) {
  line.clear();
  int c;
  while ((c = std::fgetc(f)) != EOF && c != '\n') line += static_cast<char>(c);
  return c != EOF || !line.empty();
}

// Parses "number.text": what a scan of "%d.%[^\n]" accepts, leading
// blank lines included. False when the line does not fit.
bool ParseMessageLine(const std::string& line, long& number, std::string& text) {
  const char* p = line.c_str();
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  char* end = nullptr;
  errno = 0;
  number = std::strtol(p, &end, 10);
  if (end == p || errno == ERANGE || *end != '.') return false;
  text.assign(end + 1);
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return !text.empty();
}

}  // namespace

bool OpenMessageFileAt(const std::string& path) {
  CloseMessageFile();
  messageFile = std::fopen(path.c_str(), "r");
  return messageFile != nullptr;
}

ZOLT_START_UP_CODE bool OpenMessageFile() {
  SetMessageHook(DefaultMessageHook);
  return OpenMessageFileBeside(ExecutableFolder());
}

bool OpenMessageFileBeside(const std::string& programFolder) {
  const std::string path = FindRuntimeFileBeside(programFolder, "zolterrs.msg");
  if (path.empty()) {
    CloseMessageFile();
    return false;
  }
  return OpenMessageFileAt(path);
}

void CloseMessageFile() {
  if (messageFile) std::fclose(messageFile);
  messageFile = nullptr;
}
std::string LookupMessage(int number) {
  if (messageFile) {
    std::rewind(messageFile);
    std::string line, text;
    long found;
    while (ReadLine(messageFile, line)) {
      // Blank lines are skipped as the scan's %d skips white space.
      if (line.find_first_not_of(" \t\r\f\v") == std::string::npos) continue;
      if (!ParseMessageLine(line, found, text)) break;
      if (found == number) return text;
    }
  }
  return "Unassigned " + std::to_string(number);
}
