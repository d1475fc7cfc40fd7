#pragma once
// The data manager's settings file ZOLTDATA.ini, beside the workbench's
// ZOLT.ini: only the recent files and recent folders, read at start-up
// and written once after a normal end.
#include <string>

#include "gui/framework/recent_lists.h"

inline constexpr const char* kDataManagerSettingsSection = "Software\\Quenmark\\ZOLTDATA";

std::string DataManagerSettingsPath();
// The lists from the file; a missing file or value leaves them empty.
void ReadDataManagerSettings(const std::string& iniPath, EMRUManager& lists);
// Rewrites the section with the lists through a new file renamed over the
// old one; false (the person told) when that failed.
bool WriteDataManagerSettings(const std::string& iniPath, const EMRUManager& lists);
