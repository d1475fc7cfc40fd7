#include "app/settings.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <variant>

namespace {

using Field = std::variant<int ProgramSettings::*, std::string ProgramSettings::*>;

struct SettingRow {
  const char* name;
  Field field;
};

// Both tables in their order; a value goes to the row of its name.
const SettingRow kSettingRows[] = {
    {"BATCH", &ProgramSettings::batch},
    {"BUFFEROUT", &ProgramSettings::bufferOut},
    {"VORN", &ProgramSettings::vorn},
    {"CITIBASE", &ProgramSettings::citibase},
    {"CRSP", &ProgramSettings::crsp},
    {"COMMENTWIDTH", &ProgramSettings::commentWidth},
    {"EDITFACE", &ProgramSettings::editFace},
    {"EDITSIZE", &ProgramSettings::editSize},
    {"FRED", &ProgramSettings::fred},
    {"URLFRED", &ProgramSettings::urlFred},
    {"HAVER", &ProgramSettings::haver},
    {"INDENT", &ProgramSettings::indent},
    {"NEWWIND", &ProgramSettings::newWind},
    {"NEWOUTPUT", &ProgramSettings::newOutput},
    {"ONEGRAPH", &ProgramSettings::oneGraph},
    {"PATH", &ProgramSettings::path},
    {"PROC", &ProgramSettings::proc},
    {"SEARCH", &ProgramSettings::search},
    {"SERIES", &ProgramSettings::series},
    {"DATAFORMAT", &ProgramSettings::dataFormat},
    {"GRAPHFORMAT", &ProgramSettings::graphFormat},
    {"FAMEDBLOCAL", &ProgramSettings::fameDbLocal},
    {"FAMESERVER", &ProgramSettings::fameServer},
    {"FAMEDBSERVER", &ProgramSettings::fameDbServer},
    {"OECDDIRECTORY", &ProgramSettings::oecdDirectory},
    {"LIBFAME", &ProgramSettings::libFame},
    {"LIBHAVER", &ProgramSettings::libHaver},
    {"LIBCRSP", &ProgramSettings::libCrsp},
    {"URLOECD", &ProgramSettings::urlOecd},
    {"URLTIMEOUT", &ProgramSettings::urlTimeout},
};

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A small integer, as the settings store them; false when the text is
// not one.
bool ParseShort(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || n < -32768 || n > 32767) return false;
  value = static_cast<int>(n);
  return true;
}

std::map<std::string, std::string> ReadSection(const std::string& iniPath, const std::string& section) {
  std::map<std::string, std::string> values;
  std::ifstream file(iniPath);
  std::string line;
  bool inSection = false;
  while (std::getline(file, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      inSection = line.substr(1, line.size() - 2) == section;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (inSection && equals != std::string::npos) values[Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
  }
  return values;
}

void ReadSearchPath(const std::map<std::string, std::string>& values, ProgramSettings& settings) {
  const auto count = values.find("n_SEARCH");
  int n = 1;
  if (count != values.end() && !ParseShort(count->second, n)) n = 0;
  for (int i = 0; i < n; ++i) {
    const std::string name = (i == 0 && count == values.end()) ? "SEARCH" : std::to_string(i) + "_SEARCH";
    const auto entry = values.find(name);
    if (entry == values.end()) break;
    settings.searchPath.push_back(entry->second);
  }
}

}  // namespace

ProgramSettings& Settings() {
  static ProgramSettings settings;
  return settings;
}

std::string SettingsFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && *config) {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home ? home : "") + "/.config";
  }
  return folder + "/Quenmark/ZOLT.ini";
}

void ReadSettings(const std::string& iniPath) {
  ProgramSettings& settings = Settings();
  settings = ProgramSettings{};
  const auto values = ReadSection(iniPath, kProgramSettingsSection);
  for (const SettingRow& row : kSettingRows) {
    const auto found = values.find(row.name);
    if (found == values.end()) continue;
    if (const auto* text = std::get_if<std::string ProgramSettings::*>(&row.field)) {
      settings.*(*text) = found->second;
    } else {
      int value = 0;
      if (ParseShort(found->second, value)) settings.*std::get<int ProgramSettings::*>(row.field) = value;
    }
  }
  if (settings.editFace.size() > kEditFaceLength) settings.editFace.resize(kEditFaceLength);
  ReadSearchPath(values, settings);
}
