#pragma once
// The program's user settings with their defaults, and the procedure
// search path, read at start-up from the settings file
// $XDG_CONFIG_HOME/Quenmark/ZOLT.ini (~/.config when unset): one section
// per key path, one "NAME=value" line per setting. Batch runs never write
// it.
#include <string>
#include <vector>

#include "core/settings/settings_file.h"

struct ProgramSettings {
  // Read at start-up, written only from the preferences dialog.
  std::string batch = "out";  // extension of batch output files
  int bufferOut = 1;
  std::string vorn;
  std::string citibase;
  std::string crsp;
  int commentWidth = 80;
  std::string editFace = "Courier New";
  int editSize = 10;
  std::string fred = "5e1a93b0c62df71e08a45b93c0d26f7e";
  std::string urlFred = "https://api.stlouisfed.org";  // the FRED service's base address
  std::string haver;
  int indent = 3;
  int newWind = 1;
  int newOutput = 0;
  int oneGraph = 0;
  std::string path;  // default folder
  std::string proc;  // start-up procedure file
  std::string search;
  int series = 0;
  // Read at start-up, written at every exit of the workbench.
  int dataFormat = 2;
  int graphFormat = 201;
  std::string fameDbLocal;
  std::string fameServer;
  std::string fameDbServer;
  std::string oecdDirectory;
  // Client libraries of the vendor databases.
  std::string libFame = "libchli.so";     // in the folder the FAME variable names
  std::string libHaver = "libdlxapi.so";  // dlopen's own search unless a path
  std::string libCrsp = "libcrsp.so";
  std::string urlOecd = "https://stats.oecd.org";  // the OECD SDMX-JSON service's base address
  int urlTimeout = 120;  // seconds one web page's transfer may take in all
  // Base addresses of the procedure-update service and of the news feed;
  // empty: none is known, and the commands have nothing to fetch.
  std::string urlUpdate;
  std::string urlNews;

  std::vector<std::string> searchPath;  // procedure folders, in order
  // The recent files and folders, written at every exit of the workbench.
  RecentList recentFiles, recentFolders;
};

ProgramSettings& Settings();

// The section that holds the program's settings.
inline constexpr const char* kProgramSettingsSection = "Software\\Quenmark\\ZOLT";
inline constexpr std::size_t kEditFaceLength = 31;

// Where the settings file is.
std::string SettingsFilePath();
// Defaults, then the values of the file's program section (a missing file
// or value leaves the default; a value no setting takes is ignored), then
// the search path and the recent lists. A value goes to the first setting
// whose name begins its name (PROCEDURES=x sets PROC); a recent-list
// value that is not a type code, a comma and a path is skipped.
void ReadSettings(const std::string& iniPath);
// What the workbench writes at its exit: the recent lists and the
// settings written at every exit, as "NAME=value" pairs in order.
SettingValues ExitSettingValues(const ProgramSettings& settings);
// Rewrites the program section of the file with them, through a new file
// renamed over the old one, every other line kept; a failure is reported
// through the alert hook (message 1885) and gives false.
bool WriteExitSettings(const std::string& iniPath);
// What the preferences dialog writes when made permanent: the settings
// read at start-up (SEARCH the first procedure folder), then the search
// path as "0_SEARCH", "1_SEARCH", ... and its count "n_SEARCH".
SettingValues PreferenceSettingValues(const ProgramSettings& settings);
// Rewrites the program section with them as WriteExitSettings does.
bool WritePreferences(const std::string& iniPath);
