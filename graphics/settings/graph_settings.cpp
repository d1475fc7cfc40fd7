/*
 * Holds the one settings block in a function-local static, so it starts with its default words on
 * first use, and maps role names to word indices.
 */
#include "graphics/settings/graph_settings.h"

#include <cstring>
#include <string>

#include "core/text/string_helpers.h"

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
  // A null name becomes an empty prefix that equals no role; "header" is cut to "hea", raised to
  // "HEA" and gives 0.
  const std::string prefix = UpperCaseCopy(std::string(name ? name : "").substr(0, 3).c_str());
  for (int r = 0; r < GraphSettings::kRoleFonts; ++r)
    if (prefix == kRoles[r]) return r;
  return -1;
}
