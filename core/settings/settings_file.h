#pragma once
// The settings files of both programs, in $XDG_CONFIG_HOME/Quenmark
// (~/.config when unset): one section per key path, one "NAME=value" line
// per setting. Reading a section, the recent lists as values, and
// rewriting one section through a new file renamed over the old one.
#include <string>
#include <utility>
#include <vector>

#include "core/settings/recent_list.h"
#include "core/settings/settings_rewrite.h"

using SectionValues = std::vector<std::pair<std::string, std::string>>;

// The recent lists' value names: MRU1 to MRU9 and MRUDIR1 to MRUDIR9.
inline constexpr const char* kRecentFilePrefix = "MRU";
inline constexpr const char* kRecentFolderPrefix = "MRUDIR";

// The file of that name in the users' settings folder.
std::string SettingsFileNamed(const std::string& fileName);
// The section's values in the file's order; none from a missing file.
SectionValues ReadSettingsSection(const std::string& iniPath, const std::string& section);
// The last value of that exact name, or null.
const std::string* FindSettingValue(const SectionValues& values, const std::string& name);
// A small integer, as the settings store them; false when the text is
// not one.
bool ParseSettingShort(const std::string& text, int& value);
// The list's values PREFIX1 to PREFIX9 ("type,path"), each at its place;
// a value that does not parse is skipped.
void ReadRecentListValues(const SectionValues& values, const std::string& prefix, bool folders, RecentList& list);
// The list as values PREFIX1, PREFIX2, ...; a path a line cannot hold is
// left out.
void AddRecentListValues(const RecentList& list, const std::string& prefix, SettingValues& values);
// Rewrites the section of the file with the values, every other line
// kept, through a new file renamed over the old one; a failure is
// reported through the alert hook (message 1885) and gives false.
bool WriteSettingsSection(const std::string& iniPath, const std::string& section, const SettingValues& values);
