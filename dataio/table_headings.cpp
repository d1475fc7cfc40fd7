#include "dataio/table_headings.h"

#include <strings.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/text/name16.h"
#include "dataio/read_records.h"
#include "dataio/shared_text.h"
#include "dataio/table_read.h"

bool IsColumnHeading(EBaseRead* reader, const std::string& name) {
  auto* table = dynamic_cast<ETableRead*>(reader);
  if (!table || table->organization != kOrganizeRows) return false;
  const int right = table->rightColumn == kLastRowOrColumn ? table->Cells().Columns() - 1 : table->rightColumn;
  for (int column = table->leftColumn; column <= right; ++column) {
    if ((table->GetCell(table->topRow, column) & 0xFF) != kReadLabel) continue;
    if (strcasecmp(SeriesNameOfLabel(SharedText()).c_str(), name.c_str()) == 0) return true;
  }
  return false;
}

std::string HeadingName(const std::string& heading) {
  Name16 name;
  NameFromString(name, heading.c_str());
  char text[kNameLength + 1];
  NameToString(text, name);
  return text;
}

std::vector<std::string> DistinctHeadingNames(const std::vector<std::string>& headings) {
  std::vector<std::string> names(headings.size()), renamed(headings.size());
  std::unordered_set<std::string> taken;  // the names of every heading, and the names given
  taken.reserve(headings.size());
  bool repeats = false;
  for (std::size_t i = 0; i < headings.size(); ++i) {
    if (headings[i].empty()) continue;
    names[i] = HeadingName(headings[i]);
    repeats = !taken.insert(names[i]).second || repeats;
  }
  if (!repeats) return renamed;
  std::unordered_map<std::string, int> seen;
  for (std::size_t i = 0; i < headings.size(); ++i) {
    if (names[i].empty()) continue;
    const int occurrence = ++seen[names[i]];
    if (occurrence == 1) continue;
    for (int k = occurrence;; ++k) {
      const std::string suffix = "_" + std::to_string(k);
      const std::string name = names[i].substr(0, std::min(names[i].size(), static_cast<std::size_t>(kNameLength) - suffix.size())) + suffix;
      if (taken.insert(name).second) {
        renamed[i] = name;
        break;
      }
    }
  }
  return renamed;
}
