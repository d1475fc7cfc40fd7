/*
 * Maps workspace names to FAME object names with a small hash table that lasts for the process.
 * PrepareFAMENameTable finds the file and hands it to ReadFAMENameTable, which replaces the whole
 * table; FindFAMEName then looks names up. Both sides cut the local name to 16 characters and put
 * it in upper case before hashing, so they arrive at the same bucket.
 */
#include "dataio/vendor/fame_names.h"

#include <strings.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/unit_table.h"
#include "core/messages/errors.h"

namespace {

constexpr int kBuckets = 64;
constexpr std::size_t kLocalChars = 16;

std::array<std::vector<FAMENameEntry>, kBuckets>& Buckets() {
  static std::array<std::vector<FAMENameEntry>, kBuckets> buckets;
  return buckets;
}

// The name up to its end, a blank or 16 characters, in upper case.
std::string LocalKey(const char* name) {
  std::string key;
  for (std::size_t i = 0; i < kLocalChars && name[i] && name[i] != ' '; ++i)
    key += static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  return key;
}

// Bytes are summed unsigned, so every name has a bucket.
int BucketOf(const std::string& key) {
  // "GDP" sums to 71 + 68 + 80 = 219, which falls in bucket 219 % 64 = 27.
  unsigned sum = 0;
  for (unsigned char c : key) sum += c;
  return static_cast<int>(sum % kBuckets);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void ReadFAMENameTable(std::istream& text) {
  for (auto& bucket : Buckets()) bucket.clear();
  std::string line;
  while (std::getline(text, line)) {
    std::istringstream words(line);
    std::string local, fame;
    if (!(words >> local)) continue;
    if (!(words >> fame)) fame = local;
    FAMENameEntry entry{};
    std::snprintf(entry.localName, sizeof entry.localName, "%s", Upper(local).c_str());
    std::snprintf(entry.fameName, sizeof entry.fameName, "%s", Upper(fame).c_str());
    // Hashed from the stored, already cut name, as LocalKey does. Appending keeps file order, so a
    // lookup meets the first line of a name first.
    Buckets().at(static_cast<std::size_t>(BucketOf(entry.localName))).push_back(entry);
  }
}

int PrepareFAMENameTable() {
  UNIT* unit = UnitTable::FindUnit("FAME", UnitTable::kWithFileName);
  if (!unit) return 0;
  std::ifstream file(unit->FileName());
  if (!file) RaiseError(1803, unit->FileName(), "");
  ReadFAMENameTable(file);
  return 1;
}

// The pointer leads into a bucket and is good only until the table is read again.
const FAMENameEntry* FindFAMEName(const char* name) {
  const std::string key = LocalKey(name);
  for (const FAMENameEntry& entry : Buckets().at(static_cast<std::size_t>(BucketOf(key))))
    if (key == entry.localName) return &entry;
  return nullptr;
}
