/*
 * Holds the table that drives the download, one row per country or group, and builds the texts
 * under which series are stored. The table is plain constant data, and the two builders work on
 * copies of their arguments, so nothing here keeps state between calls.
 */
#include "dataio/sources/oecd/oecd_countries.h"

#include <utility>

#include "core/text/string_helpers.h"

// For a country whose three texts agree; the prefix then gives it a file of its own, as AUS leads
// to ausoecd.zol.
#define OECD_SAME(code) {code, code, code}

// Rows are downloaded in this order. Their number must match kOECDCountryCount: with fewer, the
// last rows would hold null pointers.
const OECDCountry kOECDCountries[kOECDCountryCount] = {
    OECD_SAME("ARG"), OECD_SAME("AUS"), OECD_SAME("AUT"), OECD_SAME("BEL"), OECD_SAME("BGR"),
    OECD_SAME("BRA"), OECD_SAME("CAN"), OECD_SAME("CHE"), OECD_SAME("CHL"), OECD_SAME("CHN"),
    OECD_SAME("COL"), OECD_SAME("CRI"), OECD_SAME("CYP"), OECD_SAME("CZE"), OECD_SAME("DEU"),
    OECD_SAME("DNK"), OECD_SAME("ESP"), OECD_SAME("EST"), OECD_SAME("FIN"), OECD_SAME("FRA"),
    // The United Kingdom's series have always been named GRB.
    {"GBR", "GRB", "GBR"},
    OECD_SAME("GRC"), OECD_SAME("HUN"), OECD_SAME("IDN"), OECD_SAME("IND"), OECD_SAME("IRL"),
    OECD_SAME("ISL"), OECD_SAME("ISR"), OECD_SAME("ITA"), OECD_SAME("JPN"), OECD_SAME("KOR"),
    OECD_SAME("LTU"), OECD_SAME("LUX"), OECD_SAME("LVA"), OECD_SAME("MEX"), OECD_SAME("MLT"),
    OECD_SAME("NLD"), OECD_SAME("NOR"), OECD_SAME("NZL"), OECD_SAME("POL"), OECD_SAME("PRT"),
    OECD_SAME("ROU"), OECD_SAME("RUS"), OECD_SAME("SAU"), OECD_SAME("SVK"), OECD_SAME("SVN"),
    OECD_SAME("SWE"), OECD_SAME("TUR"), OECD_SAME("USA"), OECD_SAME("ZAF"),
    {"A5M", "A5M", "AGG"},   {"BRIICS", "BRIC", "AGG"}, {"EA19", "EMU", "AGG"},  {"EU28", "EU28", "AGG"},
    {"G4E", "G4E", "AGG"},   {"G7B", "G7B", "AGG"},     {"G-7", "G7M", "AGG"},   {"NAFTA", "NAF", "AGG"},
    {"OECDE", "OEU", "AGG"}, {"ONM", "ONM", "AGG"},     {"OECD", "OTO", "AGG"},  {"SDR", "SDR", "AGG"},
};

#undef OECD_SAME

std::string BuildOECDSeriesText(const char* shortName, const char* subjectId, const char* measureId) {
  std::string measure = measureId;
  // Keeps the S and drops all that follows it, so IXOBSA becomes IXOBS here and XOBS after the
  // next step.
  if (const std::size_t sa = measure.find("SA"); sa != std::string::npos) measure.resize(sa + 1);
  if (const std::size_t ix = measure.find("IX"); ix != std::string::npos) measure.erase(ix, 1);
  std::string text;
  AppendAfterTrim(text, shortName);
  AppendAfterTrim(text, subjectId);
  AppendAfterTrim(text, measure.c_str());
  return text;
}

std::string ShortenOECDSubject(const std::string& subject) {
  // Applied from top to bottom, each pair over the whole text before the next: "National Accounts
  // > GDP" becomes "Nat'l Accounts > GDP" and, with the last pair, "Nat'l Accounts>GDP".
  static const std::pair<const char*, const char*> kShortenings[] = {
      {"Labour Force Survey - quarterly rates", "Labour force-quarterly rates"},
      {"Labour Force Survey - quarterly levels", "Labour force-quarterly levels"},
      {"Monetary aggregates and their components", "Monetary aggregates/components"},
      {"National Accounts", "Nat'l Accounts"},
      {"Early Estimate of Quarterly ULC indicators", "Early Estimate"},
      {"Balance of Payments", "BOP"},
      {"Producer Prices Index", "PPI"},
      {"Consumer Price Index", "CPI"},
      {" > ", ">"},
  };
  std::string text = subject;
  for (const auto& [from, to] : kShortenings) {
    const std::string f = from, t = to;
    // The search resumes behind the inserted text, so a replacement is not itself searched again
    // by the same pair.
    for (std::size_t at = text.find(f); at != std::string::npos; at = text.find(f, at + t.size()))
      text.replace(at, f.size(), t);
  }
  // Cut last, so that the shortenings first make room for more of the name.
  if (text.size() > 511) text.resize(511);
  return text;
}
