/*
 * Keeps the program's settings in one shared object and moves them between it and a section of an
 * INI file. One table ties setting names to members and says when they are written; reading walks
 * the section's lines against that table, then picks out the search path and the recent lists,
 * which have numbered names of their own. Writing goes the other way: a list of name and value
 * pairs is built for the occasion, merged into the file's old text, and the whole file is
 * replaced. ReadSettings discards what the shared object held, so it belongs before any changes to
 * it.
 */
#include "app/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <variant>

#include "core/io/durable_file.h"
#include "core/io/replacing_write.h"
#include "gui/numbered_alert.h"

namespace {

using Field = std::variant<int ProgramSettings::*, std::string ProgramSettings::*>;

// When a setting is written: from the preferences dialog, at every exit
// of the workbench, or never (kept as the user wrote it).
enum class Written { kByPreferences, kAtExit, kNever };
constexpr Written P = Written::kByPreferences;
constexpr Written E = Written::kAtExit;
constexpr Written N = Written::kNever;

// Ties a name in the file to a member, whose type, int or string, decides how the value is read
// and written. A new setting needs a row here to be read or written by the table.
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
};

// Carriage return is among the characters cut, so a file with CRLF line ends reads the same as one
// with plain LF. Text of blanks only gives an empty string.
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
  // strtol sets errno on overflow but does not clear it on success, so an older error would
  // otherwise reject a good number.
  errno = 0;
  const long n = std::strtol(text.c_str(), &end, 10);
  // The whole text must be the number: "12" passes, while "12x" and "40000" fail. On failure the
  // value keeps what it held, which callers use to keep a default.
  if (*end != '\0' || errno != 0 || n < -32768 || n > 32767) return false;
  value = static_cast<int>(n);
  return true;
}

using SectionValues = std::vector<std::pair<std::string, std::string>>;

// The section's values in the file's order.
SectionValues ReadSection(const std::string& iniPath, const std::string& section) {
  SectionValues values;
  std::ifstream file(iniPath);
  std::string line;
  bool inSection = false;
  while (std::getline(file, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      // The name must match exactly, case included. If the section occurs twice in the file, the
      // values of both parts are collected.
      inSection = line.substr(1, line.size() - 2) == section;
      continue;
    }
    const std::size_t equals = line.find('=');
    // Only the first equals sign divides the line, so "URL=a?b=c" gives the value "a?b=c". Lines
    // without one are skipped.
    if (inSection && equals != std::string::npos) values.emplace_back(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
  }
  return values;
}

// The last value of that exact name, or null.
const std::string* FindValue(const SectionValues& values, const std::string& name) {
  // The pointer leads into the values passed in, and is good only as long as they stay unchanged.
  const std::string* found = nullptr;
  for (const auto& [key, value] : values)
    if (key == name) found = &value;
  return found;
}

// The search path's values: "n_SEARCH" the count, "0_SEARCH" ... the folders.
const char* const kSearchName = "SEARCH";

void ReadSearchPath(const SectionValues& values, ProgramSettings& settings) {
  const std::string* count = FindValue(values, std::string("n_") + kSearchName);
  // Without a count, the plain SEARCH value is taken as the single folder. A count that is not a
  // small number gives no folders at all.
  int n = 1;
  if (count && !ParseShort(*count, n)) n = 0;
  for (int i = 0; i < n; ++i) {
    const std::string* entry = FindValue(values, (i == 0 && !count) ? kSearchName : std::to_string(i) + "_" + kSearchName);
    // The first gap ends the path: with a count of 3 but no "1_SEARCH", only folder 0 is read.
    if (!entry) break;
    settings.searchPath.push_back(*entry);
  }
}

// A recent-list value "type,path"; false when it is not one.
bool ParseRecentEntry(const std::string& text, RecentEntry& entry) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos || comma + 1 >= text.size()) return false;
  int type = 0;
  if (!ParseShort(Trim(text.substr(0, comma)), type)) return false;
  // Split at the first comma, so a path may contain commas itself: "2,/a/b,c" gives type 2 and
  // path "/a/b,c".
  entry = {text.substr(comma + 1), type};
  return true;
}

// The list's values NAME1 to NAME9, each at its place.
void ReadRecentList(const SectionValues& values, const std::string& prefix, bool folders, RecentList& list) {
  for (int n = 1; n <= RecentList::kMaxEntries; ++n) {
    const std::string* text = FindValue(values, prefix + std::to_string(n));
    RecentEntry entry;
    // A missing or malformed value leaves its place unfilled; DropEmpty deals with such places
    // after the loop, so the later entries are still read.
    if (!text || !ParseRecentEntry(*text, entry)) continue;
    if (folders) entry = {FolderForRecentList(entry.path), 0};
    list.SetAt(n - 1, entry);
  }
  list.DropEmpty();
}

// The list as values NAME1, NAME2, ...; a path a line cannot hold is left out.
void AddRecentValues(const RecentList& list, const std::string& prefix, SettingValues& values) {
  int n = 0;
  for (const RecentEntry& entry : list.Entries()) {
    if (entry.path.find_first_of("\r\n") != std::string::npos) continue;
    // The number rises only for entries written, so leaving one out makes no gap: of three paths
    // with the second unusable, the others become NAME1 and NAME2.
    values.emplace_back(prefix + std::to_string(++n), std::to_string(entry.type) + "," + entry.path);
  }
}

// The rows written at that time, as "NAME=value" pairs in table order.
void AddTableValues(const ProgramSettings& settings, Written when, SettingValues& values) {
  for (const SettingRow& row : kSettingRows) {
    // Neither caller asks for the kNever rows, so those settings are read but do not appear among
    // the values to write.
    if (row.written != when) continue;
    if (const auto* text = std::get_if<std::string ProgramSettings::*>(&row.field))
      values.emplace_back(row.name, settings.*(*text));
    else
      values.emplace_back(row.name, std::to_string(settings.*std::get<int ProgramSettings::*>(row.field)));
  }
}

// One prefix begins the other, but the lists are looked up by full name, so "MRUDIR1" is not taken
// for a recent file.
const char* const kRecentFilePrefix = "MRU";
const char* const kRecentFolderPrefix = "MRUDIR";

}  // namespace

ProgramSettings& Settings() {
  static ProgramSettings settings;
  return settings;
}

std::string SettingsFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  // An empty XDG_CONFIG_HOME counts as unset, and the path is then built under HOME: with
  // HOME=/home/u the folder is /home/u/.config.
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
  // Start from the defaults, so a setting absent from the file does not keep its value from an
  // earlier read.
  settings = ProgramSettings{};
  const SectionValues values = ReadSection(iniPath, kProgramSettingsSection);
  for (const auto& [name, value] : values) {
    for (const SettingRow& row : kSettingRows) {
      // Only the beginning has to match: "INDENT2" also sets INDENT. Values are taken in file
      // order, so a later line overrides an earlier one. "0_SEARCH" and "n_SEARCH" match no row
      // and are left to ReadSearchPath.
      if (name.compare(0, std::char_traits<char>::length(row.name), row.name) != 0) continue;
      if (const auto* text = std::get_if<std::string ProgramSettings::*>(&row.field)) {
        settings.*(*text) = value;
      } else {
        int number = 0;
        // Text that is not a small number leaves the default in place.
        if (ParseShort(value, number)) settings.*std::get<int ProgramSettings::*>(row.field) = number;
      }
      break;
    }
  }
  if (settings.editFace.size() > kEditFaceLength) settings.editFace.resize(kEditFaceLength);
  ReadSearchPath(values, settings);
  ReadRecentList(values, kRecentFilePrefix, false, settings.recentFiles);
  ReadRecentList(values, kRecentFolderPrefix, true, settings.recentFolders);
}

SettingValues ExitSettingValues(const ProgramSettings& settings) {
  SettingValues values;
  AddRecentValues(settings.recentFiles, kRecentFilePrefix, values);
  AddRecentValues(settings.recentFolders, kRecentFolderPrefix, values);
  AddTableValues(settings, Written::kAtExit, values);
  return values;
}

SettingValues PreferenceSettingValues(const ProgramSettings& settings) {
  SettingValues values;
  AddTableValues(settings, Written::kByPreferences, values);
  // The first folder also goes under the plain name, which the table's
  // SEARCH row writes (it holds the first folder).
  for (std::size_t i = 0; i < settings.searchPath.size(); ++i)
    values.emplace_back(std::to_string(i) + "_" + kSearchName, settings.searchPath[i]);
  // The count bounds what is read back, so higher numbered folders from a longer list are ignored.
  // For an empty path it is 0, which keeps ReadSearchPath from turning to the plain name.
  values.emplace_back(std::string("n_") + kSearchName, std::to_string(settings.searchPath.size()));
  return values;
}

bool WriteExitSettings(const std::string& iniPath) { return WriteSettingsSection(iniPath, ExitSettingValues(Settings())); }

bool WritePreferences(const std::string& iniPath) {
  return WriteSettingsSection(iniPath, PreferenceSettingValues(Settings()));
}


// Reads the old text, puts the values into the program's section and replaces the file. Each
// failure shows alert 1885 with its reason and returns false.
bool WriteSettingsSection(const std::string& iniPath, const SettingValues& values) {
  std::string old;
  if (std::FILE* file = std::fopen(iniPath.c_str(), "rb")) {
    // Read in one piece of the file's size: no copies as the text grows.
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && info.st_size > 0) old.resize(static_cast<std::size_t>(info.st_size));
    // Cut to what was really read, in case the file is shorter than its reported size; the loop
    // below picks up anything beyond that size.
    old.resize(std::fread(old.data(), 1, old.size(), file));
    char more[4096];
    for (std::size_t n; (n = std::fread(more, 1, sizeof more, file)) > 0;) old.append(more, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // Never replace a file that was not read whole: its other lines would go.
    if (failed) {
      ShowNumberedAlert(1885, iniPath, SystemReason(EIO));
      return false;
    }
  } else if (errno != ENOENT) {
    // A file that does not exist is no error: the old text is empty and a new file is written.
    // Other reasons stop here, before anything is replaced.
    ShowNumberedAlert(1885, iniPath, SystemReason(errno));
    return false;
  }
  const std::string text = RewriteSettingsSection(old, kProgramSettingsSection, values);
  std::error_code made;
  // The folder may not exist at the first write. The error code only keeps this call from
  // throwing; the outcome of the write below decides the result.
  std::filesystem::create_directories(std::filesystem::path(iniPath).parent_path(), made);
  std::string reason;
  const WriteOutcome outcome = WriteReplacing(
      iniPath, true,
      [&](std::FILE* file, const std::string&) {
        // A short write counts as failed, so an incomplete text is not reported as written.
        return std::fwrite(text.data(), 1, text.size(), file) == text.size() ? WriteOutcome::kWritten
                                                                              : WriteOutcome::kFailed;
      },
      reason);
  if (outcome == WriteOutcome::kWritten) return true;
  ShowNumberedAlert(1885, iniPath, reason);
  return false;
}
