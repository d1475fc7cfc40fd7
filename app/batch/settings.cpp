/*
 * Loads the user settings into one shared object and turns them back into name and value pairs for
 * writing. A single table ties each setting's name to its field and to the occasion on which it is
 * written, so reading and both kinds of writing follow the same rows. The procedure search path
 * and the recent lists have variable length and are handled beside the table. ReadSettings should
 * run before either writer, which otherwise would save the defaults.
 */
#include "app/batch/settings.h"
#include "core/app/start_up_code.h"

#include <variant>

namespace {

using Field = std::variant<int ProgramSettings::*, std::string ProgramSettings::*>;

// When a setting is written: from the preferences dialog, at every exit
// of the workbench, or never (kept as the user wrote it).
enum class Written { kByPreferences, kAtExit, kNever };
// Short names keep the table's rows to one line each.
constexpr Written P = Written::kByPreferences;
constexpr Written E = Written::kAtExit;
constexpr Written N = Written::kNever;

// The field is a pointer to member, so a row works with whichever ProgramSettings object it is
// applied to. Its type, int or string, decides how the value is parsed and printed; a third type
// would need a branch in both ReadSettings and AddTableValues.
struct SettingRow {
  const char* name;
  Field field;
  Written written;
};

// Both tables in their order; a value goes to the first row whose name
// begins its name.
const SettingRow kSettingRows[] = {
    {"BATCH", &ProgramSettings::batch, P},
    {"BUFFEROUT", &ProgramSettings::bufferOut, P},
    {"VORN", &ProgramSettings::vorn, P},
    {"CITIBASE", &ProgramSettings::citibase, P},
    {"CRSP", &ProgramSettings::crsp, P},
    {"COMMENTWIDTH", &ProgramSettings::commentWidth, P},
    {"EDITFACE", &ProgramSettings::editFace, P},
    {"EDITSIZE", &ProgramSettings::editSize, P},
    {"FRED", &ProgramSettings::fred, P},
    {"URLFRED", &ProgramSettings::urlFred, N},
    {"HAVER", &ProgramSettings::haver, P},
    {"INDENT", &ProgramSettings::indent, P},
    {"NEWWIND", &ProgramSettings::newWind, P},
    {"NEWOUTPUT", &ProgramSettings::newOutput, P},
    {"ONEGRAPH", &ProgramSettings::oneGraph, P},
    {"PATH", &ProgramSettings::path, P},
    {"PROC", &ProgramSettings::proc, P},
    {"SEARCH", &ProgramSettings::search, P},
    {"SERIES", &ProgramSettings::series, P},
    {"DATAFORMAT", &ProgramSettings::dataFormat, E},
    {"GRAPHFORMAT", &ProgramSettings::graphFormat, E},
    {"FAMEDBLOCAL", &ProgramSettings::fameDbLocal, E},
    {"FAMESERVER", &ProgramSettings::fameServer, E},
    {"FAMEDBSERVER", &ProgramSettings::fameDbServer, E},
    {"OECDDIRECTORY", &ProgramSettings::oecdDirectory, E},
    {"LIBFAME", &ProgramSettings::libFame, N},
    {"LIBHAVER", &ProgramSettings::libHaver, N},
    {"LIBCRSP", &ProgramSettings::libCrsp, N},
    {"URLOECD", &ProgramSettings::urlOecd, N},
    {"URLTIMEOUT", &ProgramSettings::urlTimeout, N},
    {"URLUPDATE", &ProgramSettings::urlUpdate, N},
    {"URLNEWS", &ProgramSettings::urlNews, N},
};

// With n_SEARCH=2 this reads 0_SEARCH and 1_SEARCH. Without a count it tries the plain SEARCH
// once, and a count that does not parse gives no folders. The first missing entry ends the list,
// so a gap hides the folders after it.
void ReadSearchPath(const SectionValues& values, ProgramSettings& settings) {
  const std::string* count = FindSettingValue(values, "n_SEARCH");
  int n = 1;
  if (count && !ParseSettingShort(*count, n)) n = 0;
  for (int i = 0; i < n; ++i) {
    const std::string* entry =
        FindSettingValue(values, (i == 0 && !count) ? "SEARCH" : std::to_string(i) + "_SEARCH");
    if (!entry) break;
    settings.searchPath.push_back(*entry);
  }
}

// The rows written at that time, as "NAME=value" pairs in table order.
void AddTableValues(const ProgramSettings& settings, Written when, SettingValues& values) {
  // std::get_if gives null when the row holds an int field, which sends the row to the to_string
  // branch.
  for (const SettingRow& row : kSettingRows) {
    if (row.written != when) continue;
    if (const auto* text = std::get_if<std::string ProgramSettings::*>(&row.field))
      values.emplace_back(row.name, settings.*(*text));
    else
      values.emplace_back(row.name, std::to_string(settings.*std::get<int ProgramSettings::*>(row.field)));
  }
}

}  // namespace

ProgramSettings& Settings() {
  static ProgramSettings settings;
  return settings;
}

std::string SettingsFilePath() { return SettingsFileNamed("ZOLT.ini"); }

ZOLT_START_UP_CODE void ReadSettings(const std::string& iniPath) {
  ProgramSettings& settings = Settings();
  // Starting from a fresh object lets the function be called again: settings absent from the file
  // return to their defaults, and the folders appended below do not pile up on earlier ones.
  settings = ProgramSettings{};
  const SectionValues values = ReadSettingsSection(iniPath, kProgramSettingsSection);
  for (const auto& [name, value] : values) {
    for (const SettingRow& row : kSettingRows) {
      // The match is by prefix and the first row wins, so a new row whose name extends another's
      // must stand before it: PATHS placed after PATH would never get its value. Names such as
      // 0_SEARCH and n_SEARCH begin with no row's name and pass through untouched.
      if (name.compare(0, std::char_traits<char>::length(row.name), row.name) != 0) continue;
      if (const auto* text = std::get_if<std::string ProgramSettings::*>(&row.field)) {
        settings.*(*text) = value;
      } else {
        // Parsing into a local leaves the field as it was when the text is not a number.
        int number = 0;
        if (ParseSettingShort(value, number)) settings.*std::get<int ProgramSettings::*>(row.field) = number;
      }
      break;
    }
  }
  // Only a face name read here is cut; a later assignment to the field is not checked.
  if (settings.editFace.size() > kEditFaceLength) settings.editFace.resize(kEditFaceLength);
  ReadSearchPath(values, settings);
  ReadRecentListValues(values, kRecentFilePrefix, false, settings.recentFiles);
  ReadRecentListValues(values, kRecentFolderPrefix, true, settings.recentFolders);
}

// Rows marked never appear in neither this list nor the preferences list, so neither writer passes
// on a value for them.
SettingValues ExitSettingValues(const ProgramSettings& settings) {
  SettingValues values;
  AddRecentListValues(settings.recentFiles, kRecentFilePrefix, values);
  AddRecentListValues(settings.recentFolders, kRecentFolderPrefix, values);
  AddTableValues(settings, Written::kAtExit, values);
  return values;
}

SettingValues PreferenceSettingValues(const ProgramSettings& settings) {
  SettingValues values;
  AddTableValues(settings, Written::kByPreferences, values);
  // The first folder also goes under the plain name, which the table's
  // SEARCH row writes (it holds the first folder).
  for (std::size_t i = 0; i < settings.searchPath.size(); ++i)
    values.emplace_back(std::to_string(i) + "_SEARCH", settings.searchPath[i]);
  // The count is written even when it is 0; without it the next read would fall back to the plain
  // SEARCH value. It also makes a shortened list hold: after going from three folders to two, a
  // leftover 2_SEARCH line is not read.
  values.emplace_back("n_SEARCH", std::to_string(settings.searchPath.size()));
  return values;
}

// Takes the shared settings as they stand at the call, so changes to the recent lists must be made
// before it.
bool WriteExitSettings(const std::string& iniPath) {
  return WriteSettingsSection(iniPath, kProgramSettingsSection, ExitSettingValues(Settings()));
}

bool WritePreferences(const std::string& iniPath) {
  return WriteSettingsSection(iniPath, kProgramSettingsSection, PreferenceSettingValues(Settings()));
}
