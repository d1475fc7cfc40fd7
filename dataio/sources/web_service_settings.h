#pragma once
// The settings of the online data services, handed down by the program at
// start-up as the unit settings are.
#include <string>

struct WebServiceSettings {
  std::string fredKey;                                   // the api_key of every FRED request
  std::string fredAddress = "https://api.stlouisfed.org";  // the FRED service's base address
  std::string oecdAddress = "https://stats.oecd.org";     // the OECD SDMX-JSON service's base address
  std::string oecdFolder;                                 // where the OECD download writes
  long fetchSeconds = 120;                                // the most one web page's transfer may take
};

WebServiceSettings& CurrentWebServiceSettings();
