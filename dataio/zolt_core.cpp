/*
 * Stores named series in a file of fixed-size records. Record 1 is the header; each series has an
 * entry record, linked both ways to its neighbours, and a doubly linked chain of data records,
 * while freed records form a list that is used up before the file grows. One entry and one data
 * record, the cursor, are worked on in memory, and dirty flags tell what must still be stored.
 * Appended values need FinishValues to close the chain, and Flush to bring entry and header to the
 * file. Record reads and writes pass through Transfer, which can divert them to a set of held
 * writes.
 */
#include "dataio/zolt_core.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "core/app/window_requests.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "dataio/zolt_journal.h"
#include "dataio/zolt_pending_writes.h"

namespace {

[[noreturn]] void Damaged(std::int32_t record) { RaiseError(1828, static_cast<long>(record)); }

// Rounds up without adding to count, which could overflow near the top of the range. With 31
// values to a record, 31 values need one record and 32 need two.
std::int32_t RecordsFor(std::int32_t count) { return count > 0 ? (count - 1) / kZOLTValuesPerRecord + 1 : 0; }

}  // namespace

ZOLTCore::ZOLTCore() {
  entry_.dates.base = 1;
  entry_.dates.periods = 1;
  entry_.dates.startYear = 2000;
  entry_.dates.startPeriod = 1;
}

ZOLTCore::~ZOLTCore() { CloseOwnedUnit(); }

UNITDEVICE* ZOLTCore::Device() const { return unit_ ? unit_->IoUnit()->Device() : nullptr; }

std::string ZOLTCore::FailureReason() const {
  UNITDEVICE* device = Device();
  return device ? device->FailureReason() : std::string();
}

int ZOLTCore::Attach(UNIT* unit) {
  // Runs before the first read, so the header taken below comes from the file as this call leaves
  // it.
  RestoreInterruptedSave(unit);
  unit_ = unit;
  // -1 matches no offset, so the next transfer has to seek.
  position_ = -1;
  std::uint8_t record[kZOLTRecordBytes];
  if (!ReadRecord(1, record)) return 0;
  const int version = ZOLTHeader::Version(record);
  if (version == 0) return 0;
  version_ = version;
  header_.FromRecord(record, version);
  entry_.Clear();
  current_ = 0;
  entryDirty_ = headerDirty_ = false;
  // Net number of records taken from the free list since attaching: AllocateRecord counts up,
  // freeing counts down. AllocateRecord uses it to detect a free list that loops.
  freeTaken_ = 0;
  ResetCursor();
  return 1;
}

int ZOLTCore::AttachFile(std::FILE* file, const std::string& path) {
  auto* unit = new UNIT("ZOLT");
  unit->Device()->SetHandle(file);
  unit->SetFileName(path);
  if (!Attach(unit)) {
    Requests().Alert("File is not ZOLT format");
    delete unit;
    unit_ = nullptr;
    return 0;
  }
  // Set only for a unit created here. A unit passed to Attach stays with its caller and is neither
  // closed nor deleted by this class.
  ownsUnit_ = true;
  return 1;
}

void ZOLTCore::CloseOwnedUnit() {
  // Stores nothing itself: a dirty entry or header reaches the file only if Flush ran before.
  if (!ownsUnit_ || !unit_) return;
  unit_->Close();
  delete unit_;
  unit_ = nullptr;
  ownsUnit_ = false;
}

void ZOLTCore::InitNewFile(int version) {
  header_ = ZOLTHeader();
  entry_.Clear();
  current_ = 0;
  entryDirty_ = false;
  // Nothing is written yet; the mark makes the first Flush create record 1.
  headerDirty_ = true;
  version_ = version;
  freeTaken_ = 0;
  ResetCursor();
}

int ZOLTCore::Flush() {
  // The entry goes out while current_ still holds its record number. With current_ at 0
  // afterwards, NextEntry begins again at the first series.
  if (entryDirty_) StoreEntry();
  current_ = 0;
  if (headerDirty_) StoreHeader();
  return 1;
}

void ZOLTCore::StoreEntry() {
  std::uint8_t record[kZOLTRecordBytes];
  entry_.ToRecord(record);
  StoreRecord(current_, record);
  // Cleared after the write, so an entry whose write raised an error still counts as unsaved.
  entryDirty_ = false;
}

void ZOLTCore::StoreHeader() {
  std::uint8_t record[kZOLTRecordBytes];
  header_.ToRecord(record);
  StoreRecord(1, record);
  headerDirty_ = false;
}

void ZOLTCore::SelectEntry(std::int32_t n) {
  // Selecting the current entry again does nothing: unsaved changes and the cursor's place in the
  // values are kept.
  if (n == current_) return;
  if (entryDirty_) StoreEntry();
  // No entry counts as selected while the new one is loaded. If the load raises, a later store
  // cannot write half-read contents over the previous entry's record.
  current_ = 0;
  entry_.Clear();
  if (n != 0) {
    std::uint8_t record[kZOLTRecordBytes];
    LoadRecord(n, record);
    if (version_ == 4)
      entry_.FromRecord(record);
    else
      entry_.FromOldRecord(record);
    // Stored dates no calendar can have would divide by zero downstream.
    CalendarScheme check;
    if (!check.LoadSaved(entry_.dates.Save())) Damaged(n);
  }
  current_ = n;
  entryDirty_ = false;
  ResetCursor();
}

int ZOLTCore::NextEntry() {
  // With no entry selected the walk starts at the header's first entry, whose back link must be 0.
  // In a directory 5, 9, 5 the second visit to 5 finds the back link 0 where 9 is expected.
  const std::int32_t from = current_;
  const std::int32_t n = from ? entry_.next : header_.firstEntry;
  if (n == 0) return 0;
  SelectEntry(n);
  // Each entry names the one it follows; a link back to an entry already
  // walked would name another, so a looping directory stops here.
  if (entry_.previous != from) Damaged(n);
  return 1;
}

// A nonzero n selects an existing entry; 0 appends a new one at the end of the directory.
void ZOLTCore::NewEntry(std::int32_t n) {
  if (n != 0) {
    SelectEntry(n);
    return;
  }
  const std::int32_t record = AllocateRecord();
  const std::int32_t last = header_.lastEntry;
  if (last != 0) {
    SelectEntry(last);
    entry_.next = record;
    // Stored at once, because entry_ is about to be reused for the new series.
    StoreEntry();
  } else {
    header_.firstEntry = record;
  }
  ++header_.seriesCount;
  header_.lastEntry = record;
  // Set directly instead of through SelectEntry, which would load a record that holds no entry
  // yet: it is either recycled or not yet written.
  current_ = record;
  entry_.Clear();
  entry_.previous = last;
  headerDirty_ = entryDirty_ = true;
  ResetCursor();
}

// Leaves the following series selected, or none when the last one was deleted. A caller walking
// the directory must allow for this, as NextEntry would step past that following series or start
// over.
void ZOLTCore::DeleteEntry() {
  if (current_ == 0) return;
  const std::int32_t deleted = current_, previous = entry_.previous, next = entry_.next;
  if (header_.firstEntry == deleted) header_.firstEntry = next;
  if (header_.lastEntry == deleted) header_.lastEntry = previous;
  headerDirty_ = true;
  // The data chain is freed first and the entry record is put in front of it. With entry 5, data 6
  // and 7 and an old free head of 9, the free list becomes 5, 6, 7, 9.
  if (entry_.firstData != 0) FreeChain(entry_.firstData);
  entry_.next = header_.freeHead;
  StoreEntry();
  header_.freeHead = deleted;
  --freeTaken_;
  current_ = 0;
  if (previous != 0) {
    // Selecting a neighbour loads it for relinking. The changed previous entry is stored when the
    // next one is selected, or by ReleaseEntry when there is none.
    SelectEntry(previous);
    entry_.next = next;
    entryDirty_ = true;
  }
  if (next != 0) {
    SelectEntry(next);
    entry_.previous = previous;
    entryDirty_ = true;
  } else {
    ReleaseEntry();
  }
  --header_.seriesCount;
  ResetCursor();
}

void ZOLTCore::ReleaseEntry() {
  if (entryDirty_) StoreEntry();
  current_ = 0;
}

// Needs a selected entry, since current_ is the record number written to.
void ZOLTCore::WriteEntry() { StoreEntry(); }

void ZOLTCore::SetName(const char* name) {
  // Names are fixed-width, upper case and padded with blanks, with no terminator. Longer names are
  // cut, and a null name gives all blanks.
  std::memset(entry_.name, ' ', kZOLTNameBytes);
  for (int i = 0; i < kZOLTNameBytes && name && name[i]; ++i)
    entry_.name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  entryDirty_ = true;
}

void ZOLTCore::GetName(char* buffer) const {
  // The buffer needs kZOLTNameBytes + 1 bytes; the padding blanks are copied too.
  std::memcpy(buffer, entry_.name, kZOLTNameBytes);
  buffer[kZOLTNameBytes] = '\0';
}

void ZOLTCore::SetDates(const CalendarScheme& scheme) {
  entry_.dates = scheme;
  entryDirty_ = true;
}

void ZOLTCore::GetDates(CalendarScheme& scheme) const {
  scheme = entry_.dates;
  scheme.dayTable = nullptr;
  scheme.dayTableEntries = 0;
  scheme.spare = {0, 0};
}

// Leaves commentCount alone, so a line set here shows up in GetComment only if the count covers
// it. A text of full width is stored without a terminator.
void ZOLTCore::SetComment(int k, const char* text) {
  if (k < 0 || k > 1) return;
  std::memset(entry_.comments[k], 0, kZOLTCommentBytes);
  if (text) std::memcpy(entry_.comments[k], text, strnlen(text, kZOLTCommentBytes));
  entryDirty_ = true;
}

void ZOLTCore::GetComment(int k, char* buffer) const {
  buffer[0] = '\0';
  if (k < 0 || k >= entry_.commentCount) return;
  const char* line = entry_.comments[k];
  const std::size_t n = strnlen(line, kZOLTCommentBytes);
  std::memcpy(buffer, line, n);
  buffer[n] = '\0';
}

void ZOLTCore::SetComments(int count, const char* texts) {
  entry_.commentCount = static_cast<std::int16_t>(std::clamp(count, 0, 2));
  // The texts lie in rows of kZOLTCommentBytes + 1, each with room for its terminator; GetComments
  // fills the same layout. With null texts only the count changes and the stored lines stay.
  if (texts) {
    if (count > 0) SetComment(0, texts);
    if (count > 1) SetComment(1, texts + kZOLTCommentBytes + 1);
  }
  entryDirty_ = true;
}

int ZOLTCore::GetComments(char* buffers) const {
  GetComment(0, buffers);
  GetComment(1, buffers + kZOLTCommentBytes + 1);
  return entry_.commentCount;
}

// Puts the cursor before the first data record, which recordNumber 0 stands for. The record held
// in the cursor is not stored, so appended values must be finished first.
void ZOLTCore::ResetCursor() {
  ZOLTDataCursor& c = *cursor_;
  c.recordNumber = 0;
  c.firstRecord = entry_.firstData;
  c.valueCount = 0;
  c.slot = 0;
  c.recordsRead = 0;
}

void ZOLTCore::WriteValues(int count, const double* values) {
  // Freeing the old chain first lets the new values reuse its records. firstData must be 0 before
  // ResetCursor, which copies it into the cursor.
  if (entry_.firstData != 0) FreeChain(entry_.firstData);
  entry_.firstData = 0;
  ResetCursor();
  AppendValues(values, count);
  FinishValues();
}

void ZOLTCore::ExtendChain(std::int32_t record) {
  ZOLTDataCursor& c = *cursor_;
  std::int32_t previous = 0;
  // A record is stored only when its successor is known, since it carries the link to it. For 40
  // values in records 7 and 8, record 7 is written with next link 8 when 8 is begun, and 8 is
  // written by FinishValues with link 0.
  if (c.recordNumber != 0) {
    ZOLTPut32(c.record + 4, record);
    StoreRecord(c.recordNumber, c.record);
    previous = c.recordNumber;
  } else {
    c.firstRecord = record;
    c.valueCount = 0;
  }
  std::memset(c.record, 0, kZOLTRecordBytes);
  ZOLTPut32(c.record, previous);
  c.recordNumber = record;
  c.slot = 0;
}

void ZOLTCore::AppendValue(double value) { AppendValues(&value, 1); }

void ZOLTCore::AppendValues(const double* values, std::int64_t count) {
  ZOLTDataCursor& c = *cursor_;
  while (count > 0) {
    // The run path needs a full record in the cursor to link from. It is closed while writes are
    // held, because Transfer then takes one record a call and a longer run would count as a failed
    // write.
    if (c.recordNumber != 0 && c.slot == kZOLTValuesPerRecord && count > kZOLTValuesPerRecord && !pending_) {
      const std::int64_t taken = AppendRecordRuns(values, count);
      values += taken;
      count -= taken;
    }
    // The run path leaves a full record and between 1 and 31 values, so a last record is begun
    // here for them.
    if (c.recordNumber == 0 || c.slot == kZOLTValuesPerRecord) ExtendChain(AllocateRecord());
    const auto n = static_cast<int>(std::min<std::int64_t>(count, kZOLTValuesPerRecord - c.slot));
    // The values are stored as the host holds them: little-endian doubles.
    std::memcpy(c.record + kZOLTValuesOffset + 8 * c.slot, values, sizeof(double) * static_cast<std::size_t>(n));
    c.slot += n;
    c.valueCount += n;
    values += n;
    count -= n;
  }
}

// Fills whole records and writes neighbouring ones together. Of 100 values it takes 93, in three
// records, and leaves 7 to the caller; the last record it filled goes back to the cursor
// unwritten.
std::int64_t ZOLTCore::AppendRecordRuns(const double* values, std::int64_t count) {
  ZOLTDataCursor& c = *cursor_;
  // At most 64 KiB a write: one call where the chain took 256.
  const auto room = static_cast<std::int32_t>(std::min<std::int64_t>(256, count / kZOLTValuesPerRecord + 1));
  // Every byte of a run's record is written below: the links, then the values.
  static_assert(kZOLTValuesOffset == 8 && kZOLTValuesOffset + 8 * kZOLTValuesPerRecord == kZOLTRecordBytes);
  const auto run = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(room) * kZOLTRecordBytes);
  const auto image = [&](std::int32_t k) { return run.get() + static_cast<std::size_t>(k) * kZOLTRecordBytes; };
  std::memcpy(image(0), c.record, kZOLTRecordBytes);
  // The buffer holds the records first to first + held - 1, without gaps. It starts with the
  // cursor's own record, which still lacks its next link.
  std::int32_t first = c.recordNumber, held = 1;
  const auto store = [&](std::int32_t records) {
    if (Transfer(first, nullptr, image(0), records) != records)
      RaiseError(1811, "Write Record", static_cast<long>(first), FailureReason());
  };
  std::int64_t taken = 0;
  // The last record filled stays with the cursor: its next link is not
  // known yet.
  while (count - taken > kZOLTValuesPerRecord) {
    const std::int32_t previous = first + held - 1, record = AllocateRecord();
    ZOLTPut32(image(held - 1) + 4, record);
    // The run is written when the new record is not the direct neighbour, as happens with recycled
    // ones, or when the buffer is full. The link to the new record was set just before, so the
    // stored run is complete.
    if (record != previous + 1 || held == room) {
      store(held);
      first = record;
      held = 0;
    }
    std::uint8_t* next = image(held);
    ZOLTPut32(next, previous);
    ZOLTPut32(next + 4, 0);
    std::memcpy(next + kZOLTValuesOffset, values + taken, sizeof(double) * kZOLTValuesPerRecord);
    ++held;
    taken += kZOLTValuesPerRecord;
  }
  // Everything but the last record is written; that one is copied to the cursor, where ExtendChain
  // or FinishValues will set its link.
  if (held > 1) store(held - 1);
  std::memcpy(c.record, image(held - 1), kZOLTRecordBytes);
  c.recordNumber = first + held - 1;
  c.slot = kZOLTValuesPerRecord;
  c.valueCount += static_cast<std::int32_t>(taken);
  return taken;
}

void ZOLTCore::FinishValues() {
  ZOLTDataCursor& c = *cursor_;
  // With no record begun, the series is stored as empty. The entry is only marked dirty here, so
  // it still has to be stored.
  if (c.recordNumber != 0) {
    ZOLTPut32(c.record + 4, 0);
    StoreRecord(c.recordNumber, c.record);
    entry_.firstData = c.firstRecord;
    entry_.count = c.valueCount;
  } else {
    entry_.firstData = 0;
    entry_.count = 0;
  }
  entryDirty_ = true;
}

void ZOLTCore::LoadNextDataRecord() {
  ZOLTDataCursor& c = *cursor_;
  // Nothing to load while the current record has unread values.
  if (c.recordNumber != 0 && c.slot < kZOLTValuesPerRecord) return;
  const std::int32_t from = c.recordNumber;
  const std::int32_t n = from == 0 ? c.firstRecord : ZOLTNextLink(c.record, version_);
  // A chain holds exactly the records its count needs: reading past them
  // would go round a loop or into another series.
  if (n == 0 || c.recordsRead >= RecordsFor(entry_.count)) Damaged(n);
  LoadRecord(n, c.record);
  // The back link must name the record just left, which catches a link that leads into another
  // chain.
  if (ZOLTPreviousLink(c.record, version_) != from) Damaged(n);
  ++c.recordsRead;
  if (c.recordsRead == RecordsFor(entry_.count) && ZOLTNextLink(c.record, version_) != 0) Damaged(n);
  c.recordNumber = n;
  c.slot = 0;
}

int ZOLTCore::AdvanceValue() {
  LoadNextDataRecord();
  // The result counts from 1 within the record: the value just passed is at slot - 1, and after
  // the last slot the next call loads a record and gives 1 again.
  return ++cursor_->slot;
}

// Returns how many values it copied. At a damaged link or failed read it stops short without an
// error and leaves the cursor on the last good record, so that LoadNextDataRecord meets the same
// spot.
int ZOLTCore::ReadRun(int count, double* values) {
  ZOLTDataCursor& c = *cursor_;
  int done = 0;
  const auto take = [&](const std::uint8_t* record) {
    const int k = std::min(count - done, kZOLTValuesPerRecord - c.slot);
    std::memcpy(values + done, record + kZOLTValuesOffset + 8 * c.slot, 8 * static_cast<std::size_t>(k));
    c.slot += k;
    done += k;
  };
  if (c.recordNumber != 0 && c.slot < kZOLTValuesPerRecord) take(c.record);
  // Records read ahead; `at` is the record the cursor stands on (in the
  // cursor or in the block), copied into the cursor before the block is
  // read again and at the end.
  constexpr std::int32_t kBlockRecords = 64;
  std::uint8_t block[kBlockRecords * kZOLTRecordBytes];
  std::int32_t blockFirst = 0, blockCount = 0;
  const std::uint8_t* at = c.record;
  const auto settle = [&] {
    if (at != c.record) std::memcpy(c.record, at, kZOLTRecordBytes);
    at = c.record;
  };
  const std::int32_t needed = RecordsFor(entry_.count);
  while (done < count) {
    const std::int32_t from = c.recordNumber;
    const std::int32_t n = from == 0 ? c.firstRecord : ZOLTNextLink(at, version_);
    // The checks of LoadNextDataRecord, which raises where this stops.
    if (n == 0 || c.recordsRead >= needed || !LinkInFile(n)) break;
    if (n < blockFirst || n >= blockFirst + blockCount) {
      settle();
      // Reads ahead on the guess that the chain lies in consecutive records, but no further than
      // the block, the chain, the values asked for or the file reach. If the chain jumps
      // elsewhere, the block is read anew from there.
      const std::int32_t ahead = std::min({kBlockRecords, needed - c.recordsRead,
                                           RecordsFor(count - done), header_.recordsInUse - n + 1});
      blockFirst = n;
      blockCount = Transfer(n, block, nullptr, ahead);
      if (blockCount == 0) break;
    }
    const std::uint8_t* record = block + static_cast<std::size_t>(n - blockFirst) * kZOLTRecordBytes;
    // Both link checks come before the cursor is changed, so stopping here leaves it where it was.
    if (ZOLTPreviousLink(record, version_) != from) break;
    if (c.recordsRead + 1 == needed && ZOLTNextLink(record, version_) != 0) break;
    at = record;
    ++c.recordsRead;
    c.recordNumber = n;
    c.slot = 0;
    take(record);
  }
  settle();
  return done;
}

void ZOLTCore::ReadValues(int count, double* values) {
  // Starts from the first value each time, and raises where the chain is damaged or shorter than
  // count.
  ResetCursor();
  for (int i = 0; i < count; ++i) {
    const int slot = AdvanceValue();
    values[i] = ZOLTGetDouble(cursor_->record + kZOLTValuesOffset + 8 * (slot - 1));
  }
}

void ZOLTCore::CopySeriesTo(ZOLTCore& other) {
  other.NewEntry(0);
  // NewEntry has linked the new entry into the other file. Copying the whole entry overwrites
  // those links with this file's record numbers, so the back link is saved and the others are
  // cleared.
  const std::int32_t previous = other.entry_.previous;
  other.entry_ = entry_;
  other.entry_.previous = previous;
  other.entry_.next = 0;
  other.entry_.firstData = 0;
  other.ResetCursor();
  ResetCursor();
  ZOLTDataCursor& from = *cursor_;
  ZOLTDataCursor& to = *other.cursor_;
  for (std::int32_t k = RecordsFor(entry_.count); k > 0; --k) {
    // Marks the record as used up, so that LoadNextDataRecord fetches the next one in place of
    // returning early.
    from.slot = kZOLTValuesPerRecord;
    LoadNextDataRecord();
    other.ExtendChain(other.AllocateRecord());
    // Only the values are copied; the links belong to the other file and were set by ExtendChain.
    std::memcpy(to.record + kZOLTValuesOffset, from.record + kZOLTValuesOffset, 8 * kZOLTValuesPerRecord);
  }
  if (to.recordNumber != 0) {
    ZOLTPut32(to.record + 4, 0);
    other.StoreRecord(to.recordNumber, to.record);
    other.entry_.firstData = to.firstRecord;
  }
  other.StoreEntry();
}

void ZOLTCore::CopyAllSeriesTo(ZOLTCore& other) {
  // Deselects the current entry, so the walk below starts at the first series.
  ReleaseEntry();
  while (NextEntry()) CopySeriesTo(other);
  other.Flush();
}

void ZOLTCore::CheckLength() {
  UNITDEVICE* device = Device();
  const long fileRecords = device ? device->Size() / kZOLTRecordBytes : 0;
  position_ = -1;
  if (header_.recordsInUse < 1) Damaged(1);
  // Names the first record the file lacks: with 10 in use and 7 present, record 8.
  if (header_.recordsInUse > fileRecords) Damaged(static_cast<std::int32_t>(fileRecords + 1));
}

void ZOLTCore::CheckChains() {
  CheckLength();
  // One mark per record: a record met twice closes a loop or is shared by
  // two chains, and every walk ends within the records in use.
  std::vector<bool> seen(static_cast<std::size_t>(header_.recordsInUse) + 1);
  std::uint8_t record[kZOLTRecordBytes];
  const auto visit = [&](std::int32_t n) {
    if (!LinkInFile(n) || seen[static_cast<std::size_t>(n)]) Damaged(n);
    seen[static_cast<std::size_t>(n)] = true;
    LoadRecord(n, record);
  };
  std::int32_t entries = 0, from = 0;
  for (std::int32_t n = header_.firstEntry; n != 0;) {
    visit(n);
    // Decoded before the data chain is walked, because visit reads those records into the same
    // buffer.
    ZOLTSeriesEntry entry;
    if (version_ == 4)
      entry.FromRecord(record);
    else
      entry.FromOldRecord(record);
    if (entry.previous != from || entry.count < 0) Damaged(n);
    std::int32_t chain = 0;
    for (std::int32_t k = entry.firstData, before = 0; k != 0; ++chain) {
      visit(k);
      if (ZOLTPreviousLink(record, version_) != before) Damaged(k);
      before = k;
      k = ZOLTNextLink(record, version_);
    }
    // The chain must have exactly the length its count calls for, for example two records for 40
    // values.
    if (chain != RecordsFor(entry.count)) Damaged(n);
    ++entries;
    from = n;
    n = entry.next;
  }
  if (entries != header_.seriesCount || from != header_.lastEntry) Damaged(1);
  // The marks of the earlier walks still stand, so a record that is both free and in use is caught
  // here. The free list is linked forwards only, hence no check of back links.
  for (std::int32_t n = header_.freeHead; n != 0; n = ZOLTNextLink(record, version_)) visit(n);
}

void ZOLTCore::HoldWrites(ZOLTPendingWrites* pending) {
  // The header is saved only when holding begins; passing another set while one is active keeps
  // the first copy. Passing null ends the holding and keeps the header as it is.
  if (pending && !pending_) {
    heldHeader_ = header_;
    heldFreeTaken_ = freeTaken_;
  }
  pending_ = pending;
  // The file may change beneath the device when held records are written.
  position_ = -1;
}

void ZOLTCore::DropHeldWrites() {
  pending_ = nullptr;
  header_ = heldHeader_;
  freeTaken_ = heldFreeTaken_;
  // The entry in memory may describe records that existed only among the held writes, so it is
  // dropped and must be selected again.
  entry_.Clear();
  current_ = 0;
  entryDirty_ = headerDirty_ = false;
  ResetCursor();
  position_ = -1;
}

// Exactly one of read and write is given. Returns the number of records moved, which may be fewer
// than asked for; the callers decide whether that is an error.
int ZOLTCore::Transfer(std::int32_t n, void* read, const void* write, std::int32_t records) {
  const bool writing = write != nullptr;
  const std::int32_t index = (n - 1) & (kZOLTRecordLimit - 1);
  // Held writes do not touch the device. Reads look among them first, so the class sees its own
  // changes before they are in the file.
  if (pending_) {
    if (writing) {
      pending_->Put(index + 1, write);
      return 1;
    }
    if (const std::uint8_t* held = pending_->Find(index + 1)) {
      std::memcpy(read, held, kZOLTRecordBytes);
      return 1;
    }
    // Records after this one may be held: read them one at a time.
    records = 1;
  }
  UNITDEVICE* device = Device();
  if (!device) return 0;
  // Record 1 lies at byte 0. After it is read, position_ is 256, so reading record 2 needs no
  // seek, while writing it does.
  const long offset = static_cast<long>(index) * kZOLTRecordBytes;
  // A stream must be positioned when it changes direction.
  const bool moved = (offset == position_ && writing == lastWrote_) || device->Seek(offset, 0) == 0;
  lastWrote_ = writing;
  const auto wanted = static_cast<std::size_t>(records);
  const std::size_t done = moved ? (writing ? device->Write(write, kZOLTRecordBytes, wanted)
                                            : device->Read(read, kZOLTRecordBytes, wanted))
                                 : 0;
  // A short read leaves the stream at its end: the next transfer seeks.
  position_ = done == wanted ? offset + static_cast<long>(done) * kZOLTRecordBytes : -1;
  return static_cast<int>(done);
}

int ZOLTCore::ReadRecord(std::int32_t n, void* buffer) { return Transfer(n, buffer, nullptr) == 1 ? 1 : 0; }

int ZOLTCore::WriteRecord(std::int32_t n, const void* buffer) { return Transfer(n, nullptr, buffer) == 1 ? 1 : 0; }

void ZOLTCore::LoadRecord(std::int32_t n, std::uint8_t* buffer) {
  // The number is checked before reading, so a link that points outside the file is reported as
  // damage.
  if (!LinkInFile(n) || !ReadRecord(n, buffer)) Damaged(n);
}

void ZOLTCore::StoreRecord(std::int32_t n, const std::uint8_t* buffer) {
  if (!WriteRecord(n, buffer)) RaiseError(1811, "Write Record", static_cast<long>(n), FailureReason());
}

std::int32_t ZOLTCore::AllocateRecord() {
  std::int32_t n;
  // Freed records are used before the file grows. A new number is only counted in the header; the
  // file itself grows when the record is stored.
  if (header_.freeHead != 0) {
    n = header_.freeHead;
    std::uint8_t record[kZOLTRecordBytes];
    if (!LinkInFile(n) || !ReadRecord(n, record))
      RaiseError(1811, "Read Record", static_cast<long>(n), FailureReason());
    const std::int32_t next = ZOLTNextLink(record, version_);
    // The successor is checked before it becomes the new head. Since the header is never free, a
    // sound list yields fewer records than are in use, and reaching that count means a loop.
    if ((next != 0 && !LinkInFile(next)) || ++freeTaken_ >= header_.recordsInUse) Damaged(next);
    header_.freeHead = next;
  } else {
    // A count the header cannot hold would make a record number of 0 or
    // less, or one past the limit.
    if (header_.recordsInUse < 1) Damaged(1);
    if (header_.recordsInUse >= kZOLTRecordLimit - 1) RaiseError(1833, static_cast<long>(kZOLTRecordLimit - 1));
    n = ++header_.recordsInUse;
  }
  headerDirty_ = true;
  return n;
}

// Puts a whole chain at the front of the free list by rewriting only its last record. With chain
// 6, 7, 8 and free head 4, record 8 is linked to 4 and 6 becomes the head. The first number must
// not be 0.
void ZOLTCore::FreeChain(std::int32_t first) {
  std::uint8_t record[kZOLTRecordBytes];
  std::int32_t n = first, from = 0;
  // A chain cannot hold more records than the file.
  for (std::int32_t steps = 0;; ++steps) {
    if (steps >= header_.recordsInUse) Damaged(n);
    LoadRecord(n, record);
    if (ZOLTPreviousLink(record, version_) != from) Damaged(n);
    --freeTaken_;
    const std::int32_t next = ZOLTNextLink(record, version_);
    if (next == 0) break;
    from = n;
    n = next;
  }
  // Version 4 keeps the next link in 32 bits at byte 4, older files in 16 bits at byte 2. The loop
  // ended with the chain's last record in the buffer and its number in n.
  if (version_ == 4)
    ZOLTPut32(record + 4, header_.freeHead);
  else
    ZOLTPut16(record + 2, header_.freeHead);
  StoreRecord(n, record);
  header_.freeHead = first;
  headerDirty_ = true;
}
