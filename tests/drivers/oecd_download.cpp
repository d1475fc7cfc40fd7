// Test driver of the OECD download, never installed: runs the download
// into FOLDER on its own thread, from the service address of the settings
// file, and prints the status texts on standard error. Exits 0 when the
// download ran, 1 when the collection file could not be made, 2 for a bad
// command line.
#include <cstdio>
#include <string>

#include "app/batch/settings.h"
#include "core/app/eapplication.h"
#include "core/app/requests_override.h"
#include "dataio/sources/oecd/oecd_download.h"
#include "dataio/sources/web_service_settings.h"

namespace {

// The status texts on standard error.
class PrintedStatus : public RequestsOverride {
 public:
  void ProgressText(const char* text) override { std::fputs(text, stderr); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: oecd_download FOLDER\n", stderr);
    return 2;
  }
  EApplication application;
  PrintedStatus status;
  ReadSettings(SettingsFilePath());
  WebServiceSettings& web = CurrentWebServiceSettings();
  web.oecdAddress = Settings().urlOecd;
  web.oecdFolder = argv[1];
  if (!RunOECDDownload()) return 1;
  return WaitForOECDDownload().ran ? 0 : 1;
}
