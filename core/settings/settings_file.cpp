/*
 * Reads sections of a settings file into name and value pairs, turns recent lists into such pairs
 * and back, and writes a section out again. Reading is line by line and forgiving: what does not
 * parse is passed over. Writing loads the whole old text, has RewriteSettingsSection build the new
 * text in memory, and only then replaces the file, so a failed read ends before anything is
 * written.
 */
#include "core/settings/settings_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/io/durable_file.h"
#include "core/io/replacing_write.h"
#include "core/messages/numbered_alert.h"

namespace {

// Dropping '\r' as well lets files with CRLF line ends read the same as those with plain ones.
std::string SettingsFileTrim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A recent-list value "type,path"; false when it is not one.
bool ParseRecentEntry(const std::string& text, RecentEntry& entry) {
  // Only the first comma separates, so a path may hold commas: "3,/a,b" gives type 3 and path
  // "/a,b". An empty path is refused.
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos || comma + 1 >= text.size()) return false;
  int type = 0;
  if (!ParseSettingShort(SettingsFileTrim(text.substr(0, comma)), type)) return false;
  entry = {text.substr(comma + 1), type};
  return true;
}

}  // namespace

std::string SettingsFileNamed(const std::string& fileName) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  // A variable that is set but empty counts as unset.
  if (config && *config) {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home ? home : "") + "/.config";
  }
  return folder + "/Quenmark/" + fileName;
}

bool ParseSettingShort(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol reports overflow only through errno and never clears it, so an old error would
  // otherwise reject a good number.
  errno = 0;
  const long n = std::strtol(text.c_str(), &end, 10);
  // The whole text must be used up: "12x" stops at 'x' and fails. The value is left untouched on
  // failure.
  if (*end != '\0' || errno != 0 || n < -32768 || n > 32767) return false;
  value = static_cast<int>(n);
  return true;
}

SectionValues ReadSettingsSection(const std::string& iniPath, const std::string& section) {
  SectionValues values;
  std::ifstream file(iniPath);
  std::string line;
  bool inSection = false;
  while (std::getline(file, line)) {
    line = SettingsFileTrim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      // Each header switches the flag anew, so a section given in several blocks yields the values
      // of all of them.
      inSection = line.substr(1, line.size() - 2) == section;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (inSection && equals != std::string::npos)
      values.emplace_back(SettingsFileTrim(line.substr(0, equals)), SettingsFileTrim(line.substr(equals + 1)));
  }
  return values;
}

const std::string* FindSettingValue(const SectionValues& values, const std::string& name) {
  const std::string* found = nullptr;
  // No early exit: a later duplicate overrides an earlier one.
  for (const auto& [key, value] : values)
    if (key == name) found = &value;
  return found;
}

void ReadRecentListValues(const SectionValues& values, const std::string& prefix, bool folders, RecentList& list) {
  for (int n = 1; n <= RecentList::kMaxEntries; ++n) {
    const std::string* text = FindSettingValue(values, prefix + std::to_string(n));
    RecentEntry entry;
    if (!text || !ParseRecentEntry(*text, entry)) continue;
    if (folders) entry = {FolderForRecentList(entry.path), 0};
    // The number in the name fixes the place, whatever the order in the file. With only PREFIX1
    // and PREFIX3 present, indexes 0 and 2 are set, and DropEmpty then removes the empty index 1.
    list.SetAt(n - 1, entry);
  }
  list.DropEmpty();
}

void AddRecentListValues(const RecentList& list, const std::string& prefix, SettingValues& values) {
  int n = 0;
  for (const RecentEntry& entry : list.Entries()) {
    // A line break in a path would split the value over two lines. The number grows only for
    // entries written, so the names stay consecutive.
    if (entry.path.find_first_of("\r\n") != std::string::npos) continue;
    values.emplace_back(prefix + std::to_string(++n), std::to_string(entry.type) + "," + entry.path);
  }
}

bool WriteSettingsSection(const std::string& iniPath, const std::string& section, const SettingValues& values) {
  std::string old;
  if (std::FILE* file = std::fopen(iniPath.c_str(), "rb")) {
    // Read in one piece of the file's size: no copies as the text grows.
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && info.st_size > 0) old.resize(static_cast<std::size_t>(info.st_size));
    // Cuts the text to what was really read, in case the file is shorter than the size reported.
    old.resize(std::fread(old.data(), 1, old.size(), file));
    char more[4096];
    // Picks up whatever lies beyond that size, or the whole file when no size was found.
    for (std::size_t n; (n = std::fread(more, 1, sizeof more, file)) > 0;) old.append(more, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // Never replace a file that was not read whole: its other lines would go.
    if (failed) {
      ShowNumberedAlert(1885, iniPath, SystemReason(EIO));
      return false;
    }
  } else if (errno != ENOENT) {
    // Only a missing file counts as empty text. After any other failure to open, rewriting would
    // lose lines that were never seen.
    ShowNumberedAlert(1885, iniPath, SystemReason(errno));
    return false;
  }
  const std::string text = RewriteSettingsSection(old, section, values);
  std::error_code made;
  // With an error code passed, a folder that cannot be made does not throw.
  std::filesystem::create_directories(std::filesystem::path(iniPath).parent_path(), made);
  std::string reason;
  const WriteOutcome outcome = WriteReplacing(
      iniPath, true,
      [&](std::FILE* file, const std::string&) {
        // A short write counts as failed, so a cut-off text is not reported as written.
        return std::fwrite(text.data(), 1, text.size(), file) == text.size() ? WriteOutcome::kWritten
                                                                              : WriteOutcome::kFailed;
      },
      reason);
  if (outcome == WriteOutcome::kWritten) return true;
  ShowNumberedAlert(1885, iniPath, reason);
  return false;
}
