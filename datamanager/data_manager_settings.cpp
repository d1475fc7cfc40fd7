/*
 * Carries the recent files and recent folders between an EMRUManager and one settings section.
 * Each list has its own key prefix, which the reader and the writer must share for saved entries
 * to be found again.
 */
#include "datamanager/data_manager_settings.h"

#include "core/settings/settings_file.h"

std::string DataManagerSettingsPath() { return SettingsFileNamed("ZOLTDATA.ini"); }

void ReadDataManagerSettings(const std::string& iniPath, EMRUManager& lists) {
  const SectionValues values = ReadSettingsSection(iniPath, kDataManagerSettingsSection);
  RecentList files, folders;
  ReadRecentListValues(values, kRecentFilePrefix, false, files);
  ReadRecentListValues(values, kRecentFolderPrefix, true, folders);
  // Both lists are handed over together, even when nothing was read.
  lists.SetRecentLists(files, folders);
}

bool WriteDataManagerSettings(const std::string& iniPath, const EMRUManager& lists) {
  SettingValues values;
  AddRecentListValues(lists.RecentFiles(), kRecentFilePrefix, values);
  AddRecentListValues(lists.RecentDirectories(), kRecentFolderPrefix, values);
  return WriteSettingsSection(iniPath, kDataManagerSettingsSection, values);
}
