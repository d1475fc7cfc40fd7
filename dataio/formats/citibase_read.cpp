#include "dataio/formats/citibase_read.h"
#include "core/app/start_up_code.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/app/window_requests.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "dataio/data_target.h"
#include "dataio/formats/unit_bytes.h"
#include "dataio/shared_text.h"

namespace {

constexpr const char* kCitibase = "Citibase";
constexpr int kIndexRecordBytes = 84;
constexpr int kDescriptionBytes = 72;
// Key names take part in lookups over this many characters.
constexpr int kKeyNameLength = 14;
// A directory line is read into 80 bytes.
constexpr std::size_t kDirectoryLineLength = 79;

std::string& Folder() {
  static std::string folder;
  return folder;
}

// The path of a file of the folder: its own name when that exists, else the
// first entry that equals it without regard to case (the files come from
// systems that do not tell case apart), else its own name.
std::string FindInFolder(const std::string& folder, const std::string& name) {
  const std::string dir = folder.empty() ? "." : folder;
  const std::string joined = (dir.back() == '/' ? dir : dir + "/");
  const std::string exact = joined + name;
  if (access(exact.c_str(), F_OK) == 0) return exact;
  std::string found = exact;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(d)) {
      if (strcasecmp(entry->d_name, name.c_str()) == 0) {
        found = joined + entry->d_name;
        break;
      }
    }
    closedir(d);
  }
  return found;
}

// The highest series name of each volume, from the folder's citi.dir.
std::vector<std::string> ReadVolumeList(const std::string& folder) {
  const std::string path = FindInFolder(folder, "citi.dir");
  std::ifstream file(path, std::ios::binary);
  if (!file) RaiseError(1803, path, std::string(": ") + std::strerror(errno));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kDirectoryLineLength) line.resize(kDirectoryLineLength);
    lines.push_back(line);
  }
  return lines;
}

// A key name against a requested name: at most 14 characters, without
// regard to case, a blank ending a name.
bool KeyNameEquals(const char* key, const char* wanted) {
  for (int i = 0; i < kKeyNameLength; ++i) {
    const char a = key[i] == ' ' ? '\0' : key[i];
    const char b = wanted[i] == ' ' ? '\0' : wanted[i];
    if (std::toupper(static_cast<unsigned char>(a)) != std::toupper(static_cast<unsigned char>(b))) return false;
    if (a == '\0') return true;
  }
  return true;
}

[[noreturn]] void RaiseNotCitibase() { RaiseError(1819, kCitibase); }

}  // namespace

ZOLT_START_UP_CODE void SetCitibaseFolder(const std::string& folder) { Folder() = folder; }

struct DataCitibase::CONTENT {
  struct KeyEntry {
    char name[kKeyNameLength + 1] = {};
    long record = 0;
  };

  int volume = 0;  // current volume, 0 none
  long record = 0;  // current series' record number
  std::string folder;
  // The highest series name of each volume; read when the reader opens,
  // so a directory rewritten during a run is seen.
  std::vector<std::string> volumes;
  std::unique_ptr<UNIT> index, data;
  UnitBytes indexBytes, dataBytes;
  std::vector<KeyEntry> keys;  // the current volume's key file
  int nextName = 0;

  void CloseVolume() {
    if (index) index->Close();
    if (data) data->Close();
    index.reset();
    data.reset();
    keys.clear();
    volume = 0;
  }
  ~CONTENT() { CloseVolume(); }
};

DataCitibase::DataCitibase() : content_(std::make_unique<CONTENT>()) {}
DataCitibase::~DataCitibase() = default;

void DataCitibase::ReadSeries(EDataTarget& target) {
  target_ = &target;
  ESeriesRead::ReadSeries(target);
}

int DataCitibase::Open() {
  CONTENT& c = *content_;
  c.CloseVolume();
  c.folder = Folder();
  c.volumes = ReadVolumeList(c.folder);
  if (!target_) return 0;
  target_->RequestedNameList();
  seriesCount = target_->RequestedSeriesCount();
  c.nextName = 0;
  return 1;
}

int DataCitibase::NextSeries(SeriesHeader& header) {
  CONTENT& c = *content_;
  if (!target_->GetRequestedName(c.nextName)) return 0;
  ++c.nextName;
  const std::string name = SharedText();
  std::snprintf(header.name, sizeof header.name, "%s", name.c_str());
  const std::vector<std::string>& lines = c.volumes;
  int volume = 0;
  for (std::size_t v = 0; v < lines.size(); ++v) {
    // Without regard to case, as the key files are searched: a name asked
    // for in lower case lies in the same volume.
    if (strcasecmp(lines[v].c_str(), name.c_str()) >= 0) {
      volume = static_cast<int>(v) + 1;
      break;
    }
  }
  if (volume == 0 || !OpenCitibaseVolume(volume)) return 0;
  c.record = FindCitibaseSeries(name.c_str());
  SetSharedText(name);
  return 1;
}

int DataCitibase::OpenCitibaseVolume(int volume) {
  CONTENT& c = *content_;
  if (volume == c.volume) return 1;
  char base[16];
  if (c.volumes.size() < 2) std::snprintf(base, sizeof base, "CITI");
  else std::snprintf(base, sizeof base, "CITI%d", volume);
  c.CloseVolume();
  const std::string stem = base;
  std::ifstream key(FindInFolder(c.folder, stem + ".KEY"), std::ios::binary);
  auto index = std::make_unique<UNIT>("CITIBASE");
  auto data = std::make_unique<UNIT>("CITIBASE");
  if (!key || !index->OpenPath(FindInFolder(c.folder, stem + ".IND"), unitmode::kBinary) ||
      !data->OpenPath(FindInFolder(c.folder, stem + ".DB"), unitmode::kBinary) || !c.indexBytes.Attach(index.get()) ||
      !c.dataBytes.Attach(data.get())) {
    index->Close();
    data->Close();
    Requests().Alert("Couldn't Open Data Files");
    return 0;
  }
  // Name and record number pairs; longer names keep their first 14
  // characters.
  std::string keyName;
  long record = 0;
  while (key >> keyName >> record) {
    CONTENT::KeyEntry entry;
    std::snprintf(entry.name, sizeof entry.name, "%.14s", keyName.c_str());
    entry.record = record;
    c.keys.push_back(entry);
  }
  c.index = std::move(index);
  c.data = std::move(data);
  c.volume = volume;
  return 1;
}

int DataCitibase::FindCitibaseSeries(const char* name) {
  const CONTENT& c = *content_;
  for (const CONTENT::KeyEntry& entry : c.keys)
    if (KeyNameEquals(entry.name, name)) return entry.record > 0 ? static_cast<int>(entry.record) : 0;
  return 0;
}

int DataCitibase::ReadHeader(SeriesHeader& header) {
  CONTENT& c = *content_;
  if (c.record == 0) {
    ReportWarning(1830, header.name);
    return 0;
  }
  // The record, its frequency and the values it points at must all lie in
  // the volume's files.
  const long long at = (static_cast<long long>(c.record) - 1) * kIndexRecordBytes;
  const unsigned char* record = nullptr;
  if (c.record < 0 || !c.indexBytes.Seek(at) || !(record = c.indexBytes.Take(kIndexRecordBytes))) RaiseNotCitibase();
  int periods = 0;
  switch (record[0]) {
    case 3: periods = 12; break;
    case 4: periods = 4; break;
    case 5: periods = 1; break;
    default: RaiseNotCitibase();
  }
  const int start = static_cast<std::int16_t>(LittleEndian16(record + 2));
  const int end = static_cast<std::int16_t>(LittleEndian16(record + 4));
  const long long position = static_cast<std::int32_t>(LittleEndian32(record + 8));
  const int startYear = start / 100 + 1900, startPeriod = start % 100;
  const int endYear = end / 100 + 1900, endPeriod = end % 100;
  const long long count = endPeriod + static_cast<long long>(endYear - startYear) * periods - startPeriod + 1;
  if (count < 0 || position < 1 || (position - 1 + count) * 4 > c.dataBytes.Size()) RaiseNotCitibase();

  fileDates = CalendarScheme();
  fileDates.scheme = kSchemePeriodsPerYear;
  fileDates.periods = periods;
  fileDates.panelKind = kPanelNone;
  fileDates.SetStartFields({startYear, startPeriod, 1, 0});
  fileDates.base = 0;
  observations = static_cast<int>(count);
  std::string description(reinterpret_cast<const char*>(record + 12), kDescriptionBytes);
  description.resize(strnlen(description.c_str(), description.size()));
  while (!description.empty() && description.back() == ' ') description.pop_back();
  header.commentCount = 0;
  header.AddComment(description.c_str());
  if (!c.dataBytes.Seek((position - 1) * 4)) RaiseNotCitibase();
  return 1;
}

int DataCitibase::NextValue() {
  const unsigned char* bytes = content_->dataBytes.Take(4);
  if (!bytes) return 0;
  value = static_cast<double>(std::bit_cast<float>(LittleEndian32(bytes)));
  return 1;
}
