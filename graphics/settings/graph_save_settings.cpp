#include "graphics/settings/graph_save_settings.h"

#include "core/messages/errors.h"
#include "core/text/string_helpers.h"

namespace {

struct SaveFormat {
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

}  // namespace

GraphSaving& GraphSaveSettings() {
  static GraphSaving settings;
  return settings;
}

int GraphSaveFormatCode(const std::string& name) {
  const std::string key = UpperCaseCopy(name.substr(0, 3).c_str());
  for (const SaveFormat& f : kSaveFormats)
    if (key == f.key) return f.code;
  RaiseError(404, name, kSaveFormatChoices);
}

int GraphSaveFormatForName(const std::string& name) {
  const std::size_t dot = name.find_last_of("./");
  if (dot == std::string::npos || name[dot] != '.') return 0;
  const std::string extension = UpperCaseCopy(name.c_str() + dot + 1);
  for (const SaveFormat& f : kExtensionFormats)
    if (extension == f.key) return f.code;
  return 0;
}
