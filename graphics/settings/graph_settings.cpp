#include "graphics/settings/graph_settings.h"

#include <cctype>
#include <cstring>

GraphSettings& TheGraphSettings() {
  static GraphSettings settings;
  return settings;
}

void CopyGraphSettings(std::int32_t* out) {
  std::memcpy(out, TheGraphSettings().words, sizeof TheGraphSettings().words);
}

int GraphRoleWord(const char* name) {
  static constexpr const char* kRoles[GraphSettings::kRoleFonts] = {"HEA", "SUB", "HLA", "VLA", "AXI",
                                                                    "MON", "KEY", "MAT", "FOO"};
  char prefix[4] = {};
  for (int i = 0; i < 3 && name && name[i]; ++i) prefix[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  for (int r = 0; r < GraphSettings::kRoleFonts; ++r)
    if (std::strcmp(prefix, kRoles[r]) == 0) return r;
  return -1;
}
