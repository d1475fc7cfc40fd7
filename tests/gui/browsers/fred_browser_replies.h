#pragma once
// Recorded FRED replies for the browser windows' tests, served from a
// folder by the loopback server: the list replies are files named by
// their request path (the server ignores the query), the observations
// fred/ID.observations.xml. Tests rewrite a list file before each level
// they open.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace fredbrowsertest {

inline constexpr const char* kKey = "k3y";

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A list reply: one element `word` per (id, name).
inline std::string ListReply(const char* root, const char* word, const Pairs& items) {
  std::string text = std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<") + root + ">\n";
  for (const auto& [id, name] : items)
    text += std::string("  <") + word + " id=\"" + id + "\" name=\"" + name + "\"/>\n";
  return text + "</" + root + ">\n";
}

struct FREDListedSeries {
  const char* id;
  const char* title;
  const char* start;
  const char* end;
  const char* frequency;
};

inline std::string SeriesReply(const std::vector<FREDListedSeries>& series) {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<seriess count=\"" +
                     std::to_string(series.size()) + "\">\n";
  for (const FREDListedSeries& s : series)
    text += std::string("  <series id=\"") + s.id + "\" title=\"" + s.title + "\" observation_start=\"" + s.start +
            "\" observation_end=\"" + s.end + "\" frequency_short=\"" + s.frequency + "\"/>\n";
  return text + "</seriess>\n";
}

// Observations as (date, value text) in reply order.
inline std::string ObservationsReply(const Pairs& observations) {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<observations>\n";
  for (const auto& [date, value] : observations)
    text += "  <observation realtime_start=\"2020-01-01\" date=\"" + date + "\" value=\"" + value + "\"/>\n";
  return text + "</observations>\n";
}

// The folders of the list paths, made once.
inline void MakeFREDFolders(const testsupport::TempDir& root) {
  for (const char* folder : {"/fred/category", "/fred/source", "/fred/release"})
    std::filesystem::create_directories(root.path() + folder);
}

}  // namespace fredbrowsertest
