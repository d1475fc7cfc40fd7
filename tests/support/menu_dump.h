#pragma once
// A frame's menu bar and key table as text, as the recording window
// system holds them: one line per entry with its popup path, position,
// caption, access key, shortcut text, command id and greyed or checked
// state, then the accelerators sorted by their keys (the table's order
// does not matter: no key is in it twice). Tests compare it with a
// dump kept beside them, so a menu that moves, loses a key or changes a
// grey rule shows as a line of difference.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/recording_window_system.h"
#include "tests/support/oracle.h"

namespace testsupport {

// The letter after a single '&' of the caption, or '-' without one.
inline char MenuAccessKey(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i)
    if (caption[i] == '&') return caption[i + 1];
  return '-';
}

inline std::string DumpMenuBar(const platform::RecordingWindowSystem& system, platform::WindowId frame) {
  using platform::MenuEntry;
  const auto& window = system.Get(frame);
  std::ostringstream out;
  std::vector<std::string> path;  // the open popups
  std::vector<int> position{0};   // the next item's index at each level
  for (const MenuEntry& e : window.menu) {
    if (e.kind == MenuEntry::kEnd) {
      if (!path.empty()) path.pop_back();
      if (position.size() > 1) position.pop_back();
      continue;
    }
    std::string where;
    for (const std::string& p : path) where += p + " > ";
    out << where << '[' << position.back()++ << "] ";
    switch (e.kind) {
      case MenuEntry::kSeparator:
        out << "----\n";
        continue;
      case MenuEntry::kPopup:
        out << "popup \"" << e.caption << "\" key " << MenuAccessKey(e.caption) << '\n';
        path.push_back(e.caption);
        position.push_back(0);
        continue;
      default:
        break;
    }
    const auto grey = window.disabled.find(e.id);
    const auto check = window.checked.find(e.id);
    out << e.id << " \"" << e.caption << "\" key " << MenuAccessKey(e.caption) << " shortcut \"" << e.shortcut
        << "\" " << (grey != window.disabled.end() && grey->second ? "grey" : "enabled")
        << (check != window.checked.end() && check->second ? " checked" : "") << '\n';
  }
  std::vector<std::string> keys;
  for (const platform::Accelerator& key : window.accelerators)
    keys.push_back("key " + key.keys + " -> " + std::to_string(key.commandId) + '\n');
  std::sort(keys.begin(), keys.end());
  for (const std::string& key : keys) out << key;
  return out.str();
}

// The kept dump (path below the source tree), or empty when it is missing.
// The dump made is written to the working folder as NAME.actual, so that a
// difference can be read with diff.
inline std::string KeptMenuDump(const std::string& relativePath, const std::string& made) {
  const std::string name = relativePath.substr(relativePath.find_last_of('/') + 1);
  std::ofstream(name + ".actual") << made;
  std::ifstream in(SourceDir() + "/" + relativePath);
  std::ostringstream kept;
  kept << in.rdbuf();
  return kept.str();
}

}  // namespace testsupport
