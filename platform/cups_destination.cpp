/*
 * Looks for a default printer name in the environment, then in configuration files; the first
 * non-empty answer wins. DefaultDestinationIn gets each file's text from ReadSmallFile, and a file
 * that cannot be opened counts as empty text, so the search moves on.
 */
#include "platform/cups_destination.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// At most a small file: a configuration file is never large.
std::string ReadSmallFile(const std::string& path) {
  constexpr std::size_t kLimit = 1 << 20;
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text(kLimit, '\0');
  in.read(text.data(), static_cast<std::streamsize>(kLimit));
  // Reading a shorter file sets the stream's fail state, but gcount still gives the bytes read.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

}  // namespace

std::string DefaultDestinationIn(const std::string& fileText) {
  std::istringstream lines(fileText);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string keyword, name;
    words >> keyword >> name;
    if (keyword == "Default") {
      // A destination's instance follows its name after a slash.
      return name.substr(0, name.find('/'));
    }
    // "<DefaultPrinter office>" splits at the blank into "<DefaultPrinter" and "office>", so the
    // '>' is cut off; a lone '>' names nothing.
    if (keyword == "<DefaultPrinter" && name.size() > 1 && name.back() == '>') {
      return name.substr(0, name.size() - 1);
    }
  }
  return {};
}

std::string CupsDefaultDestination() {
  for (const char* variable : {"LPDEST", "PRINTER"}) {
    const std::string value = Environment(variable);
    if (!value.empty()) return value;
  }
  const std::string home = Environment("HOME");
  // Without HOME the first entry stays empty and is skipped below.
  const std::string files[] = {home.empty() ? std::string() : home + "/.cups/lpoptions", "/etc/cups/lpoptions",
                               "/etc/cups/printers.conf"};
  for (const std::string& file : files) {
    if (file.empty()) continue;
    const std::string name = DefaultDestinationIn(ReadSmallFile(file));
    if (!name.empty()) return name;
  }
  return {};
}

}  // namespace platform
