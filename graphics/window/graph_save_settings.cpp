/*
 * Keeps the one set of graph saving settings for the run and turns a format name into its numeric
 * file code.
 */
#include "graphics/window/graph_save_settings.h"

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

}  // namespace

GraphSaving& GraphSaveSettings() {
  static GraphSaving settings;
  return settings;
}

int GraphSaveFormatCode(const std::string& name) {
  // Only the first three letters decide, in either case: "lpdf" becomes LPD and gives 210, while
  // "PD" matches nothing and ends in error 404.
  const std::string key = UpperCaseCopy(name.substr(0, 3).c_str());
  for (const SaveFormat& f : kSaveFormats)
    if (key == f.key) return f.code;
  RaiseError(404, name, kSaveFormatChoices);
}
