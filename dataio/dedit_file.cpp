/*
 * Keeps one data file open for editing as a list of series records, whose values stay on the file
 * until they are needed. OpenDeditFile makes a record for each entry of the file, edits and
 * imports change the records, and SaveDedit writes the modified ones in one commit. An import runs
 * BeginSeries, StoreValue, FinishSeries and Finish; a copy out runs SeriesCount, then
 * GetSeriesInfo and GetValue. The name index, the import list and the loaded copies hold pointers
 * to the records, so they must be changed together with them.
 */
#include "dataio/dedit_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/app/window_requests.h"
#include "core/io/durable_file.h"
#include "core/io/file_device.h"
#include "core/io/unit_settings.h"
#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "core/text/name16.h"
#include "core/text/paths.h"
#include "dataio/base_read.h"
#include "dataio/dedit_edit_windows.h"
#include "dataio/shared_text.h"
#include "dataio/zolt_journal.h"
#include "dataio/zolt_pending_writes.h"

namespace {

// The one owner of the open file. It is null before the first open and after DiscardDedit, but not
// after QuitDedit, which leaves a closed object behind.
std::unique_ptr<Dedit>& Current() {
  static std::unique_ptr<Dedit> current;
  return current;
}

constexpr const char* kUnitName = "DEDIT";
constexpr const char* kConvertUnitName = "DEDITTMP";

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// A byte copy for file systems without hard links; false on any failure.
bool CopyFile(const char* from, const char* to) {
  std::FILE* in = std::fopen(from, "rb");
  if (!in) return false;
  std::FILE* out = std::fopen(to, "wb");
  bool ok = out != nullptr;
  char buffer[1 << 15];
  while (ok) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
    if (n == 0) break;
    ok = std::fwrite(buffer, 1, n, out) == n;
  }
  // A read of zero bytes ends the loop both at the end of the file and on a read error; this tells
  // the two apart.
  ok = ok && !std::ferror(in);
  std::fclose(in);
  // Buffered bytes may reach the disk only at the close, so a failed close counts as a failed
  // copy.
  if (out && std::fclose(out) != 0) ok = false;
  return ok;
}

// Writes what the stream buffers hold and makes it durable; a failure is
// error 1811.
void SyncUnit(UNIT* unit) {
  UNITDEVICE* device = unit ? unit->IoUnit()->Device() : nullptr;
  if (device && device->Seek(0, 1) != 0) RaiseError(1811, "Write Record", 0L, device->FailureReason());
  // A device of another type has no file descriptor to sync, so it gets the buffer step above and
  // nothing more.
  auto* file = dynamic_cast<FILEDEVICE*>(device);
  if (file && file->File() && !SyncFile(fileno(file->File()))) RaiseError(1811, "Sync File", 0L, SystemReason(errno));
}

void TrimTrailing(std::string& text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
}

}  // namespace

// Handed out by reference, so the link and rename calls of a conversion can be replaced, for
// instance to make one fail on purpose.
DeditFileOps& DeditFileOperations() {
  static DeditFileOps ops{::link, std::rename};
  return ops;
}

// The form in which names are stored and looked up: "  gdp " becomes "GDP". The cut to kNameLength
// comes first, so leading blanks count towards the length. A text of blanks gives an empty name.
std::string DeditName(const std::string& text) {
  std::string name = text.substr(0, std::min<std::size_t>(text.size(), kNameLength));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  TrimTrailing(name);
  const std::size_t start = name.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : name.substr(start);
}

// ---- records

Dedit::~Dedit() {
  UNIT* unit = Unit();
  if (unit && unit->Device()->HasHandle() && !unit->InUse()) unit->Close();
}

// Finds a name in any case and with blanks around it. A record marked deleted is not found, as
// DeleteSeries takes it out of the index.
DeditSeries* Dedit::FindSeries(const std::string& name) {
  const auto found = byName_.find(DeditName(name));
  return found == byName_.end() ? nullptr : found->second;
}

DeditSeries& Dedit::AppendSeries(const std::string& name) {
  DeditSeries& record = records_.emplace_back();
  record.name = DeditName(name);
  // The index keeps the record's address, so records_ must be a container that does not move its
  // elements as it grows. A later record of the same name takes the name over.
  byName_[record.name] = &record;
  return record;
}

void Dedit::RemoveSeries(DeditSeries& record) {
  const auto at = std::find_if(records_.begin(), records_.end(), [&](const DeditSeries& r) { return &r == &record; });
  if (at == records_.end()) ProgramBug("dedit", __LINE__);
  const auto named = byName_.find(record.name);
  // The name may belong to a newer record by now: if GDP is deleted and then made again, removing
  // the old record must leave the new one in the index.
  if (named != byName_.end() && named->second == &record) byName_.erase(named);
  records_.erase(at);
}

// Empties a series, or makes it, ready for new values. An existing record keeps its directory
// entry, so the save writes over that entry instead of adding a second. The count given only
// reserves room; the record's own count starts at 0.
DeditSeries& Dedit::ReplaceSeries(const std::string& name, int count) {
  DeditSeries* record = FindSeries(name);
  if (!record) record = &AppendSeries(name);
  record->values.clear();
  record->values.reserve(static_cast<std::size_t>(std::max(count, 0)));
  record->inMemory = true;
  record->count = 0;
  record->modified = true;
  modified = true;
  return *record;
}

void Dedit::RenameSeries(DeditSeries& record, const std::string& name) {
  // The old name leaves the index before the record's name changes, as the lookup needs it. The
  // modified flags are not touched here.
  const auto named = byName_.find(record.name);
  if (named != byName_.end() && named->second == &record) byName_.erase(named);
  record.name = DeditName(name);
  byName_[record.name] = &record;
}

void Dedit::DeleteSeries(DeditSeries& record) {
  record.values.clear();
  record.values.shrink_to_fit();
  record.inMemory = false;
  // A directory of 0 means the series was never saved: the record goes at once, and the caller's
  // reference with it. One that is on the file stays, marked deleted, so that SaveDedit can still
  // find the entry to remove.
  if (record.directory == 0) {
    RemoveSeries(record);
    return;
  }
  const auto named = byName_.find(record.name);
  if (named != byName_.end() && named->second == &record) byName_.erase(named);
  record.deleted = record.modified = true;
  modified = true;
}

// Gives a copy, so changing the result does not change the record. Values not in memory are read
// from the file and are not kept in the record.
std::vector<double> Dedit::LoadValues(DeditSeries& record) {
  if (record.inMemory) return std::vector<double>(record.values.begin(), record.values.begin() + record.count);
  std::vector<double> values(static_cast<std::size_t>(record.count));
  if (record.count > 0) {
    SelectEntry(record.directory);
    ReadValues(record.count, values.data());
    ReleaseEntry();
  }
  return values;
}

// The index, the loaded copies and the import list refer to records by address, so none of them
// may outlive the list.
void Dedit::ClearRecords() {
  byName_.clear();
  records_.clear();
  copyLoaded_.clear();
  importing_.clear();
}

int Dedit::LiveCount() const {
  int n = 0;
  for (const DeditSeries& r : records_) n += r.deleted ? 0 : 1;
  return n;
}

void Dedit::SelectSeries(const std::vector<std::string>& names, const std::string& namePattern) {
  for (DeditSeries& r : records_) r.selected = false;
  // A list of names wins over the pattern. An unknown name gives a warning and the others are
  // still selected. Without names, an empty pattern selects every record not deleted.
  if (!names.empty()) {
    for (const std::string& name : names) {
      DeditSeries* record = FindSeries(name);
      if (record)
        record->selected = true;
      else
        ReportWarning(1830, DeditName(name));
    }
    return;
  }
  for (DeditSeries& r : records_)
    r.selected = !r.deleted && (namePattern.empty() || NameMatches(r.name.c_str(), namePattern.c_str()));
}

// ---- ECopySource: the selected records in file order, values in order

int Dedit::SeriesCount() {
  // Counting also starts a new pass: GetSeriesInfo goes on from this cursor, so this call has to
  // come before the first of them.
  copyCursor_ = records_.begin();
  copyLoaded_.clear();
  int n = 0;
  for (const DeditSeries& r : records_) n += r.selected && !r.deleted ? 1 : 0;
  return n;
}

void Dedit::GetSeriesInfo(CopySeriesInfo& info, SeriesHeader* header) {
  while (copyCursor_ != records_.end() && !(copyCursor_->selected && !copyCursor_->deleted)) ++copyCursor_;
  if (copyCursor_ == records_.end()) {
    info.valid = 0;
    return;
  }
  // The cursor moves on at once, so each call hands out the next selected series. The record's
  // address goes into info.data, by which GetValue finds it again.
  DeditSeries& record = *copyCursor_++;
  // Values only on the file are read here, while the engine's cursor is
  // not the writer's.
  if (!record.inMemory) copyLoaded_[&record] = LoadValues(record);
  info.calendar = record.dates;
  info.firstWrite = info.firstDefined = 1;
  info.lastWrite = info.lastDefined = record.count;
  // A series without observations is marked as not valid too, just as the end of the list is.
  info.valid = record.count > 0 ? 1 : 0;
  info.data = &record;
  std::snprintf(info.name, sizeof info.name, "%s", record.name.c_str());
  if (header) {
    std::snprintf(header->name, sizeof header->name, "%s", record.name.c_str());
    header->commentCount = static_cast<std::int16_t>(record.commentCount);
    for (int k = 0; k < 2; ++k) std::snprintf(header->comments[k], sizeof header->comments[k], "%s", record.comments[k]);
  }
}

void Dedit::GetValue(int entry, CopySeriesInfo& info) {
  info.value = NAValue;
  const auto* record = static_cast<const DeditSeries*>(info.data);
  // Entries count from 1, so entry 1 is index 0. An entry outside the series keeps the NA set
  // above.
  if (!record || entry < 1 || entry > record->count) return;
  const std::vector<double>* values = &record->values;
  if (!record->inMemory) {
    const auto loaded = copyLoaded_.find(record);
    if (loaded == copyLoaded_.end()) return;
    values = &loaded->second;
  }
  const auto index = static_cast<std::size_t>(entry - 1);
  if (index < values->size()) info.value = (*values)[index];
}

// ---- EDataTarget: series read from another source

int Dedit::RequestedSeriesCount() {
  // -1 says that no list of names was given, which differs from a list of none.
  return requestedNames.empty() ? -1 : static_cast<int>(requestedNames.size());
}

void Dedit::GetFileDates(CalendarScheme& scheme) { GetTargetDates(scheme); }

void Dedit::GetTargetDates(CalendarScheme& scheme) {
  // The dates of the file being read win if it has any; otherwise the series get the dates set for
  // undated data.
  scheme = reader && !reader->fileDates.IsUndated() ? reader->fileDates : undatedDates;
  // The scheme is copied into records that may outlive the reader, so it must carry no pointer to
  // a day table.
  scheme.dayTable = nullptr;
  scheme.dayTableEntries = 0;
}

// The missing code matches by exact equality; without one, values pass unchanged.
double Dedit::FilterValue(double x) { return missingCode && x == *missingCode ? NAValue : x; }

int Dedit::GetRequestedName(int index) {
  // The index counts from 0. The name itself travels in the shared text, and the return value only
  // tells whether there is one.
  if (index < 0 || index >= static_cast<int>(requestedNames.size())) return 0;
  SetSharedText(requestedNames[static_cast<std::size_t>(index)]);
  return 1;
}

int Dedit::AcceptSeries(ImportCell& cell, const char* name) {
  const std::string onFile = DeditName(name ? name : "");
  if (onFile.empty()) return 0;
  if (!requestedNames.empty() &&
      std::none_of(requestedNames.begin(), requestedNames.end(), [&](const std::string& n) { return DeditName(n) == onFile; }))
    return 0;
  // With existingOnly set, being among the records replaces the pattern test; the pattern is then
  // not looked at.
  if (existingOnly ? FindSeries(onFile) == nullptr : !NameMatches(onFile.c_str(), pattern.c_str())) return 0;
  std::snprintf(cell.name, sizeof cell.name, "%s", onFile.c_str());
  return 1;
}

void Dedit::BeginSeries(ImportCell& cell) {
  // A table reader begins every series before it stores any value: each
  // cell keeps the index of its own record.
  DeditSeries& record = ReplaceSeries(cell.name, reader ? reader->observations : 0);
  GetTargetDates(record.dates);
  // Taken before the push, so it is the place the record is about to get: 0 for the first series,
  // 1 for the next.
  cell.seriesIndex = static_cast<std::int32_t>(importing_.size());
  importing_.push_back(&record);
}

// Null for a cell whose series was never begun or whose import has finished; the callers then do
// nothing.
DeditSeries* Dedit::ImportedRecord(const ImportCell& cell) const {
  return cell.seriesIndex >= 0 && static_cast<std::size_t>(cell.seriesIndex) < importing_.size()
             ? importing_[static_cast<std::size_t>(cell.seriesIndex)]
             : nullptr;
}

// Entries may arrive in any order and with gaps. Storing entry 5 in a series of two values fills 3
// and 4 with NA and makes the count 5.
void Dedit::StoreValue(int entry, ImportCell& cell) {
  DeditSeries* record = ImportedRecord(cell);
  if (!record || entry < 1) return;
  std::vector<double>& values = record->values;
  if (values.size() < static_cast<std::size_t>(entry)) {
    // Room grows by a tenth, but by at least 10 places, so that values arriving one by one do not
    // move the array each time: a full capacity of 200 grows to 220 for entry 201.
    if (values.capacity() < static_cast<std::size_t>(entry))
      values.reserve(std::max<std::size_t>(static_cast<std::size_t>(entry), values.capacity() + std::max<std::size_t>(10, values.capacity() / 10)));
    values.resize(static_cast<std::size_t>(entry), NAValue);
  }
  values[static_cast<std::size_t>(entry) - 1] = cell.value;
  record->count = std::max(record->count, entry);
}

void Dedit::FinishSeries(ImportCell& cell, const CalendarScheme& /*dates*/, const SeriesHeader* header) {
  DeditSeries* record = ImportedRecord(cell);
  if (!record) return;
  GetTargetDates(record->dates);
  if (header) {
    record->commentCount = std::min<int>(header->commentCount, 2);
    for (int k = 0; k < 2; ++k)
      std::snprintf(record->comments[k], sizeof record->comments[k], "%s",
                    k < record->commentCount ? header->comments[k] : "");
  }
  record->values.resize(static_cast<std::size_t>(record->count));
}

// Drops the record pointers once the import is over, before a later delete could leave one of them
// dangling.
void Dedit::Finish() { importing_.clear(); }

// ---- opening, saving, quitting

Dedit* CurrentDedit() { return Current().get(); }

// An object may exist without an open file, after QuitDedit for example, so the open flag and the
// unit are checked as well.
Dedit& RequireDedit() {
  Dedit* dedit = CurrentDedit();
  if (!dedit || !dedit->open || !dedit->Unit()) RaiseError(1829);
  return *dedit;
}

void DiscardDedit() {
  // Windows on its series would outlive the records they show.
  if (Current()) CloseDeditWindows(*Current());
  Current().reset();
}

namespace {

// The series of the attached file, one record each, values left on it.
void ReadDirectory(Dedit& dedit) {
  dedit.ReleaseEntry();
  char name[17];
  char comments[2][81];
  while (dedit.NextEntry()) {
    dedit.GetName(name);
    DeditSeries& record = dedit.AppendSeries(name);
    record.directory = dedit.CurrentEntry();
    record.firstData = dedit.FirstDataRecord();
    record.count = dedit.ZOLTCore::ObservationCount();
    dedit.GetDates(record.dates);
    std::memset(comments, 0, sizeof comments);
    record.commentCount = std::clamp(dedit.GetComments(&comments[0][0]), 0, 2);
    for (int k = 0; k < 2; ++k) {
      // A comment may fill its 80 characters without a closing zero; the last byte of the buffer
      // provides one.
      comments[k][80] = '\0';
      if (k < record.commentCount) std::memcpy(record.comments[k], comments[k], sizeof record.comments[k]);
    }
  }
  dedit.ReleaseEntry();
}

}  // namespace

void OpenDeditFile(const std::string& name, bool createNew, bool version3) {
  // Saving comes before the old object is discarded: if the save raises an error, the old file and
  // its edits are still there.
  if (Dedit* old = CurrentDedit(); old && old->open && old->modified) {
    if (Requests().AskYesNo("Save current DEDIT file?", 1)) SaveDedit();
  }
  DiscardDedit();
  Current() = std::make_unique<Dedit>();
  Dedit& dedit = *Current();
  dedit.fileName = name;
  const std::string path = BuildPath(name, CurrentUnitSettings().defaultFolder, !name.empty() && name[0] == '/' ? 1 : -1);
  bool create = createNew;
  if (!create) {
    if (!FileExists(path)) {
      // Nobody answers in batch: a missing file is an error there.
      const bool yes = CurrentUnitSettings().interactive && Requests().AskYesNo("File Does Not Exist. Create?", 1);
      if (!yes) {
        DiscardDedit();
        if (!CurrentUnitSettings().interactive) RaiseError(1803, name, "");
        return;
      }
      create = true;
    } else {
      const int mode = unitmode::kWrite | unitmode::kBinary | unitmode::kGiveUp;
      UNIT* unit = OpenUnit(kUnitName, name, mode);
      if (unit->Open(mode, 0) < 1) {
        // Every failed open discards the new object before it raises the error, so no half-opened
        // file remains current.
        DiscardDedit();
        RaiseError(1803, name, "");
      }
      if (!dedit.Attach(unit)) {
        DiscardDedit();
        RaiseError(1827, name);
      }
      // Counts and links are checked against the file before any record
      // is made or any value read: a damaged file is not opened at all.
      try {
        dedit.CheckChains();
        ReadDirectory(dedit);
      } catch (...) {
        DiscardDedit();
        throw;
      }
      // Set once the directory is read, since RequireDedit takes this flag as leave to work on the
      // records.
      dedit.open = true;
      PrintOutput("Editing data file \"%s\", %ld series\n", name, static_cast<long>(dedit.LiveCount()));
      return;
    }
  }
  const int mode = unitmode::kWrite | unitmode::kCreate | unitmode::kBinary | unitmode::kGiveUp;
  UNIT* unit = OpenUnit(kUnitName, name, mode);
  if (unit->Open(mode, 0) < 1) {
    DiscardDedit();
    if (!name.empty()) RaiseError(1803, name, "");
    return;
  }
  dedit.Attach(unit);  // an empty file: binds the unit, the header is made anew
  // The engine writes only version-4 records and headers: a file asked
  // for as version 3 is made as version 4, which every reader takes.
  (void)version3;
  dedit.InitNewFile(4);
  // Makes SaveDedit start again from a fresh header instead of expecting a valid one on the file.
  dedit.newFile = true;
  dedit.open = true;
  PrintOutput("Editing data file \"%s\"\n", name);
}

namespace {

// Rewrites a version-3 file as version 4: the new file is written beside
// it, the old one kept as ".r30" (a link, else a copy), and the new file
// renamed over the name, so the name never lacks a file.
void ConvertToVersion4(Dedit& dedit) {
  UNIT* unit = dedit.Unit();
  const std::string path = unit->FileName();
  const std::string temporary = ReplaceExtension(path, "$$$");
  const std::string kept = ReplaceExtension(path, "r30");
  {
    const int mode = unitmode::kWrite | unitmode::kCreate | unitmode::kBinary | unitmode::kGiveUp;
    UNIT* convert = OpenUnit(kConvertUnitName, temporary, mode);
    if (convert->Open(mode, 0) < 1) RaiseError(1803, temporary, "");
    ZOLTCore fresh;
    fresh.Attach(convert);
    fresh.InitNewFile(4);
    dedit.CopyAllSeriesTo(fresh);
    // Whole on disk before it may replace the old file.
    SyncUnit(convert);
    // The new file lists the series in the old order: each record points
    // at the entry of its name there.
    std::unordered_map<std::string, std::int32_t> entries;
    char name[17];
    fresh.ReleaseEntry();
    while (fresh.NextEntry()) {
      fresh.GetName(name);
      entries.emplace(DeditName(name), fresh.CurrentEntry());
    }
    for (DeditSeries& record : dedit.Records()) {
      if (record.directory == 0) continue;
      const auto found = entries.find(record.name);
      record.directory = found == entries.end() ? 0 : found->second;
    }
    convert->Close();
    DeleteUnit(convert);
  }
  // A hard link cannot be made over an existing name, so the copy kept by an earlier conversion
  // goes first. That there is none is no error.
  std::remove(kept.c_str());
  if (DeditFileOperations().link(path.c_str(), kept.c_str()) != 0 && !CopyFile(path.c_str(), kept.c_str()))
    RaiseError(1835, path, kept);
  // The open handle belongs to the old file and would stay with it after the rename, so the unit
  // is closed here and opened again on the new file.
  unit->Close();
  if (DeditFileOperations().rename(temporary.c_str(), path.c_str()) != 0) {
    // The old file is still under its name: reopen it as it was.
    UNIT* again = OpenUnit(kUnitName, path, unitmode::kWrite | unitmode::kBinary | unitmode::kGiveUp);
    if (again->Open(unitmode::kWrite | unitmode::kBinary | unitmode::kGiveUp, 0) >= 1) dedit.Attach(again);
    RaiseError(1835, temporary, path);
  }
  // Only a warning: the new file already stands under the name, and the rename is not taken back.
  if (!SyncFolderOf(path)) ReportWarning(1811, "Sync Folder", 0L, SystemReason(errno));
  const int mode = unitmode::kWrite | unitmode::kBinary | unitmode::kGiveUp;
  UNIT* reopened = OpenUnit(kUnitName, path, mode);
  if (reopened->Open(mode, 0) < 1) RaiseError(1803, path, "");
  if (!dedit.Attach(reopened)) RaiseError(1827, path);
}

// Runs before the save touches the file. Only modified records are checked, so a series whose name
// breaks the rules stays as it is until it is edited.
void CheckNames(Dedit& dedit) {
  for (DeditSeries& record : dedit.Records()) {
    if (!record.modified || record.deleted) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%s", record.name.c_str());
    if (record.name.empty()) RaiseError(113, "An empty name");
    if (!CheckIdentifierText(text)) RaiseError(113, record.name);
  }
}

// Where a record's series went on the file: applied once the save commits.
struct Placement {
  DeditSeries* record;
  std::int32_t directory, firstData;
};

Placement WriteRecord(Dedit& dedit, DeditSeries& record) {
  if (record.directory != 0)
    dedit.SelectEntry(record.directory);
  else
    dedit.NewEntry(0);
  // Read after the entry is selected or made, so a new series gets its new directory number here.
  // The first data record stays the old one unless values are written below.
  Placement placed{&record, dedit.CurrentEntry(), record.firstData};
  dedit.SetName(record.name.c_str());
  dedit.SetDates(record.dates);
  for (int k = 0; k < 2; ++k) dedit.SetComment(k, k < record.commentCount ? record.comments[k] : nullptr);
  dedit.SetComments(record.commentCount, nullptr);
  // Values still on the file are left there: after a change of name or comments alone, just the
  // entry is rewritten.
  if (record.inMemory) {
    dedit.WriteValues(record.count, record.values.data());
    placed.firstData = dedit.FirstDataRecord();
  }
  dedit.WriteEntry();
  dedit.ReleaseEntry();
  return placed;
}

}  // namespace

void SaveDedit() {
  Dedit& dedit = RequireDedit();
  if (!dedit.modified) return;
  CheckNames(dedit);
  if (!dedit.newFile && dedit.Version() != 4) {
    // Version-4 records written into an older file would ruin it.
    if (!Requests().AskYesNo("Convert to version 4?", 0)) RaiseError(1834, dedit.fileName);
    ConvertToVersion4(dedit);
  }
  // The save starts from the file as it is, once a save interrupted
  // before is undone; a new file starts from a fresh header.
  if (dedit.newFile) {
    dedit.Attach(dedit.Unit());
    dedit.InitNewFile(4);
  } else if (!dedit.Attach(dedit.Unit())) {
    RaiseError(1827, dedit.fileName);
  }
  // Nothing reaches the file before every record of the save is made: a
  // failure on the way leaves the file, the engine and the records as
  // they were.
  auto& records = dedit.Records();
  ZOLTPendingWrites pending;
  std::vector<Placement> placed;
  dedit.HoldWrites(&pending);
  try {
    for (DeditSeries& record : records) {
      // Deletions run before the writes, so a series deleted and made again under the same name
      // loses its old entry before the new one is added. A record with directory 0 has nothing on
      // the file to remove.
      if (!record.deleted || record.directory == 0) continue;
      dedit.SelectEntry(record.directory);
      dedit.DeleteEntry();
      dedit.ReleaseEntry();
    }
    dedit.Flush();
    for (DeditSeries& record : records)
      if (record.modified && !record.deleted) placed.push_back(WriteRecord(dedit, record));
    dedit.Flush();
    dedit.HoldWrites(nullptr);
    // Inside the try block, so that a failed commit also drops the held writes and leaves the
    // modified flags set for another save.
    CommitHeldWrites(dedit, pending);
  } catch (...) {
    // The engine was given the address of pending, which ends with this function, so it must let
    // go before the error travels on.
    dedit.DropHeldWrites();
    throw;
  }
  // Applied only after the commit; after a failed save the records would otherwise point at
  // entries the file does not have.
  for (const Placement& p : placed) {
    p.record->directory = p.directory;
    p.record->firstData = p.firstData;
  }
  for (auto it = records.begin(); it != records.end();) {
    // The iterator steps on before the record is removed, as removal ends the iterator that stood
    // on it.
    DeditSeries& record = *it++;
    if (record.deleted) dedit.RemoveSeries(record);
  }
  for (DeditSeries& record : records) {
    if (!record.modified) continue;
    record.modified = false;
    // The file now holds these values, so the memory is given back and LoadValues reads them from
    // there when asked.
    if (record.inMemory) {
      record.inMemory = false;
      record.values.clear();
      record.values.shrink_to_fit();
    }
  }
  dedit.newFile = false;
  dedit.modified = false;
}

// Unsaved edits are dropped without a question. Windows close before the records they show are
// cleared, and a unit in use is left open. The object remains, but RequireDedit refuses it from
// here on.
void QuitDedit() {
  Dedit& dedit = RequireDedit();
  CloseDeditWindows(dedit);
  dedit.ClearRecords();
  UNIT* unit = dedit.Unit();
  if (unit && !unit->InUse()) unit->Close();
  dedit.modified = false;
  dedit.open = false;
}
