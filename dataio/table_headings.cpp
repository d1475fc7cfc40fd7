#include "dataio/table_headings.h"

#include <strings.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <unordered_map>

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

bool HeadingGivesName(const Name16& name) {
  char text[kNameLength + 1];
  NameToString(text, name);
  return CheckIdentifierText(text) != 0;
}

std::string NameForHeading(std::string_view heading) {
  std::string name;
  for (const char c : heading) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80 && (std::isalnum(u) || c == '$' || c == '_')) name += c;
    else if (!name.empty() && name.back() != '_') name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) name.insert(0, "X");
  name.resize(std::min<std::size_t>(name.size(), kNameLength));
  return name;
}

namespace {

// Names seen among a table's headings: their indices in one table of
// open addressing, so that a file of a million headings takes no
// allocation for each and little fresh memory (32 bits a slot, at most
// two thirds of the slots in use).
class NameIndexSet {
 public:
  // Room for the names of `names`, which must stay where they are while
  // the set lives.
  explicit NameIndexSet(const std::vector<Name16>& names, std::size_t room)
      : names_(names), slots_(std::bit_ceil(std::max<std::size_t>(16, room + room / 2 + 1)), kFree) {}
  // True when the name was not in the set (it is now).
  bool Insert(std::uint32_t index) {
    const Name16& name = names_[index];
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, name.text, 8);
    std::memcpy(&b, name.text + 8, 8);
    // Every bit of the name reaches the low bits that pick the slot.
    std::uint64_t h = a ^ (b * 0x9E3779B97F4A7C15ull);
    h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
    h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(h) & mask;; at = (at + 1) & mask) {
      const std::uint32_t held = slots_[at];
      if (held == kFree) {
        slots_[at] = index;
        return true;
      }
      if (std::memcmp(names_[held].text, name.text, kNameLength) == 0) return false;
    }
  }

 private:
  static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
  const std::vector<Name16>& names_;
  std::vector<std::uint32_t> slots_;
};

bool Blank(const Name16& name) { return name.text[0] == ' '; }

}  // namespace

std::vector<char> RepeatedNames(const std::vector<Name16>& names) {
  std::vector<char> repeated(names.size(), 0);
  NameIndexSet seen(names, names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    repeated[i] = !Blank(names[i]) && !seen.Insert(static_cast<std::uint32_t>(i)) ? 1 : 0;
  return repeated;
}

void HeadingName16(std::string_view heading, Name16& name) {
  std::size_t i = 0;
  for (; i < heading.size() && i < static_cast<std::size_t>(kNameLength) && heading[i] != '\0'; ++i) {
    const char c = heading[i];
    name.text[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  for (; i < static_cast<std::size_t>(kNameLength); ++i) name.text[i] = ' ';
}

std::vector<std::string> DistinctNames(const std::vector<Name16>& names) {
  const std::vector<char> repeated = RepeatedNames(names);
  if (std::find(repeated.begin(), repeated.end(), 1) == repeated.end()) return {};
  std::vector<std::string> renamed(names.size());
  // The names of every heading, then the names given.
  std::vector<Name16> given(names);
  NameIndexSet taken(given, 2 * names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!Blank(names[i])) taken.Insert(static_cast<std::uint32_t>(i));
  std::unordered_map<std::string, int> seen;  // occurrences of the names that repeat
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!repeated[i]) continue;
    char text[kNameLength + 1];
    NameToString(text, names[i]);
    const std::string name = text;
    int& occurrence = seen.try_emplace(name, 1).first->second;
    for (int k = occurrence + 1;; ++k) {
      const std::string suffix = "_" + std::to_string(k);
      Name16& candidate = given.emplace_back();
      NameFromString(candidate, (name.substr(0, std::min(name.size(), static_cast<std::size_t>(kNameLength) - suffix.size())) + suffix).c_str());
      if (taken.Insert(static_cast<std::uint32_t>(given.size() - 1))) {
        NameToString(text, candidate);
        renamed[i] = text;
        occurrence = k;
        break;
      }
      given.pop_back();
    }
  }
  return renamed;
}
