#pragma once
// Rewriting one section of a settings file: the values given replace
// those of their names (or join the end of the section, which is added
// when missing); every other line stays byte for byte.
#include <string>
#include <utility>
#include <vector>

using SettingValues = std::vector<std::pair<std::string, std::string>>;

std::string RewriteSettingsSection(const std::string& text, const std::string& section, const SettingValues& values);
