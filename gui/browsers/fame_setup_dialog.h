#pragma once
// The dialog "Fame Browser Source": the FAME database the browser opens,
// a local database file or a database on a server reached over a
// connection ("service|host|user|password").
#include <string>

#include "gui/framework/window_host.h"
#include "platform/dialogs.h"

inline constexpr int kFameLocalChoice = 0;
inline constexpr int kFameServerChoice = 1;
// The longest text the dialog keeps.
inline constexpr std::size_t kFameSourceTextLength = 255;

struct FameBrowserSource {
  int choice = kFameLocalChoice;
  std::string localFile;   // the local database file
  std::string serverFile;  // the database on the server
  std::string connection;  // the connection to the server
};

enum FameSetupControl : int {
  kFameSetupOk = 1,
  kFameSetupCancel = 2,
  kFameSetupLocal = 3,       // radio button "Local File"
  kFameSetupServer = 4,      // radio button "Server File"
  kFameSetupBrowse = 5,      // "Browse" for the local file
  kFameSetupLocalFile = 6,   // the local file chosen (a text)
  kFameSetupServerFile = 7,  // edit
  kFameSetupOn = 8,          // the text "on"
  kFameSetupConnection = 9,  // edit
};
inline constexpr int kFameSetupControls = kFameSetupConnection;

// Runs the dialog on the source: on OK, 1, with the choice saved and, for
// the local choice, the local file, else the server file and the
// connection (each cut to 255 characters); 0 when cancelled, the source
// untouched.
int RunFameSetupDialog(WindowHost& host, FameBrowserSource& source);

// The dialog's template.
platform::DialogTemplate FameSetupTemplate();
