#pragma once
// The client libraries of the vendor databases and the Haver database
// folder, handed down by the program at start-up from its settings.
#include <string>

struct VendorSettings {
  std::string fameLibrary = "libchli.so";     // in the folder the FAME variable names
  std::string haverLibrary = "libdlxapi.so";  // dlopen's own search unless a path
  std::string crspLibrary = "libcrsp.so";     // likewise
  std::string haverRoot;                      // database folder when no unit HAVER names one
};

VendorSettings& CurrentVendorSettings();
