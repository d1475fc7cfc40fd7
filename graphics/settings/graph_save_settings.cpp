/*
 * Translates between format names, file extensions and numeric format codes by searching small
 * tables, and keeps the run's one set of graph saving settings. Names and extensions have separate
 * tables because they differ: the name key HPG and the extension PLT both stand for 205.
 */
#include "graphics/settings/graph_save_settings.h"

#include <cctype>

#include "core/messages/errors.h"
#include "core/text/string_helpers.h"

namespace {

struct SaveFormat {
  // Three letters and the closing zero, so a key can be compared as a string.
  char key[4];
  int code;
};

constexpr SaveFormat kSaveFormats[] = {
    {"NON", 0},   {"ZGF", 201}, {"LAN", 202}, {"POR", 203}, {"PDF", 209},
    {"LPD", 210}, {"WMF", 206}, {"PNG", 211}, {"HPG", 205}, {"PIC", 207},
};

constexpr const char* kSaveFormatChoices =
    "ZGF,LAN(PS Landscape),POR(PS Portrait),PDF(PDF Portrait),LPDF(PDF Landscape),PNG,HPGL,WMF,PIC";

// The extensions of the formats, in the order the Save dialog lists them
// (portrait first where a format has two layouts).
constexpr SaveFormat kExtensionFormats[] = {
    {"ZGF", 201}, {"EPS", 203}, {"PDF", 209}, {"WMF", 206}, {"PNG", 211}, {"PLT", 205}, {"PIC", 207},
};

// The extension of the layouts the extension table does not list.
constexpr SaveFormat kOtherLayouts[] = {{"EPS", 202}, {"PDF", 210}};

}  // namespace

GraphSaving& GraphSaveSettings() {
  static GraphSaving settings;
  return settings;
}

int GraphSaveFormatCode(const std::string& name) {
  // Only three letters count, so "hpgl" is looked up as HPG and gives 205; a shorter name such as
  // "PD" matches nothing and raises the error.
  const std::string key = UpperCaseCopy(name.substr(0, 3).c_str());
  for (const SaveFormat& f : kSaveFormats)
    if (key == f.key) return f.code;
  RaiseError(404, name, kSaveFormatChoices);
}

int GraphSaveFormatForName(const std::string& name) {
  // Looking for the slash as well keeps a dot in a folder's name from counting: "out.d/graph"
  // stops at the slash and gives 0.
  const std::size_t dot = name.find_last_of("./");
  if (dot == std::string::npos || name[dot] != '.') return 0;
  const std::string extension = UpperCaseCopy(name.c_str() + dot + 1);
  for (const SaveFormat& f : kExtensionFormats)
    if (extension == f.key) return f.code;
  return 0;
}

void SetGraphSavePattern(const std::string& pattern) {
  GraphSaving& saving = GraphSaveSettings();
  saving.savePattern = pattern;
  // The count starts again with the pattern, while nextNumber keeps its value.
  saving.savedUnderPattern = 0;
}

std::string GraphSaveExtension(int format) {
  const SaveFormat* found = nullptr;
  for (const SaveFormat& f : kExtensionFormats)
    if (f.code == format) found = &f;
  // No code is in both tables, so this search cannot replace an earlier find: 203 comes from the
  // first, 202 from this one, and both give "eps".
  for (const SaveFormat& f : kOtherLayouts)
    if (f.code == format) found = &f;
  if (!found) return {};
  std::string extension(found->key);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}
