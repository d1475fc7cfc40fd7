#pragma once
// The countries and country groups of the OECD main-economic-indicators
// download, and the texts built from a reply's ids and names.
#include <string>

struct OECDCountry {
  const char* request;     // the code in the request path
  const char* shortName;   // in status texts and series names
  const char* filePrefix;  // chooses the output file; "AGG" for the groups
};

inline constexpr int kOECDCountryCount = 62;
extern const OECDCountry kOECDCountries[kOECDCountryCount];

// The file prefix of the country groups, which share one file.
inline constexpr const char* kOECDGroupPrefix = "AGG";

// The series text: short name, subject id and the measure id with a
// seasonal-adjustment suffix "SA..." cut to "S" and its first "IX" cut to
// "X" (IXOBSA gives XOBS), each appended after the last non-blank.
std::string BuildOECDSeriesText(const char* shortName, const char* subjectId, const char* measureId);

// A subject name with the long phrases of the indicators' names shortened,
// at most 511 characters.
std::string ShortenOECDSubject(const std::string& subject);
