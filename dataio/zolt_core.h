#pragma once
// The engine of the native data file: a header record, a doubly linked
// directory of series entries and a chain of data records per series, with
// one free-record list for reuse. Readers, writers, the data-file editor
// and the data windows call it directly.
//
// Files may be hostile: every walk is bounded by the records in use, a link
// outside them or a chain that loops or has the wrong length raises 1828,
// and the engine never trusts a record number it did not check.
#include <cstdint>
#include <cstdio>
#include <string>

#include "dataio/zolt_records.h"

class UNIT;
class UNITDEVICE;
class ZOLTPendingWrites;

// The record being read or written and where a walk through the values of
// the current series stands. Each engine has its own.
struct ZOLTDataCursor {
  std::uint8_t record[kZOLTRecordBytes] = {};
  std::int32_t recordNumber = 0;  // 0 = none loaded or allocated yet
  std::int32_t firstRecord = 0;
  std::int32_t valueCount = 0;    // values written so far
  std::int32_t slot = 0;          // index of the next value in the record
  std::int32_t recordsRead = 0;   // data records loaded since the reset
};

// Record numbers stop short of 2^24: the byte offset of a higher one would
// not fit the 4 GiB a file may span.
inline constexpr std::int32_t kZOLTRecordLimit = 1 << 24;

class ZOLTCore {
 public:
  ZOLTCore();
  ~ZOLTCore();
  ZOLTCore(const ZOLTCore&) = delete;
  ZOLTCore& operator=(const ZOLTCore&) = delete;

  // Binds an open unit (not owned); 0 when the file is not native.
  int Attach(UNIT* unit);
  // A new unit over the handle, owned; alerts and returns 0 when the file
  // is not native. With the file's path the unit knows it: a save
  // interrupted before is played back first, and a save can keep its
  // journal beside the file.
  int AttachFile(std::FILE* file, const std::string& path = {});
  void CloseOwnedUnit();
  void InitNewFile(int version);
  // Writes the dirty entry (deselecting it) and the dirty header.
  int Flush();

  void SelectEntry(std::int32_t n);
  int NextEntry();
  // 0 appends a new series; else selects record n.
  void NewEntry(std::int32_t n);
  void DeleteEntry();
  void ReleaseEntry();
  void WriteEntry();

  void SetName(const char* name);
  // 16 characters and a NUL.
  void GetName(char* buffer) const;
  void SetDates(const CalendarScheme& scheme);
  void GetDates(CalendarScheme& scheme) const;
  void SetComment(int k, const char* text);
  // Up to 80 characters and a NUL.
  void GetComment(int k, char* buffer) const;
  // Consecutive 81-byte texts.
  void SetComments(int count, const char* texts);
  int GetComments(char* buffers) const;

  void WriteValues(int count, const double* values);
  void AppendValue(double value);
  // count values through the cursor, a record's free slots at a time.
  void AppendValues(const double* values, std::int64_t count);
  // Writes the last data record with no next link and stores the first
  // record and the count in the entry.
  void FinishValues();
  void ReadValues(int count, double* values);
  void LoadNextDataRecord();
  // Loads as needed and steps past one value; the new slot index.
  int AdvanceValue();
  // Up to count values from where the cursor stands into `values`, as count
  // AdvanceValue calls would step, whole records at a time and reading
  // records that follow each other in the file in one transfer. Stops before
  // a record AdvanceValue would refuse, so that stepping on raises there;
  // returns how many values were read.
  int ReadRun(int count, double* values);

  void CopySeriesTo(ZOLTCore& other);
  void CopyAllSeriesTo(ZOLTCore& other);

  // Walks every chain of the attached file once, before it is edited: the
  // directory (as long as the header's series count, ending at its last
  // entry), each series' data records (exactly as many as its count needs)
  // and the free list. A record in two chains, or twice in one, or a
  // header whose records in use the file does not hold, raises 1828: a
  // file that passes has counts that fit it and a free list that holds no
  // record of a series.
  void CheckChains();
  // Raises 1828 naming the first record missing when the file ends before
  // the records its header has in use: a file cut short is told at once,
  // not when its last series are read.
  void CheckLength();

  // From now on records written are held in `pending`, not written to the
  // file, and reads see them there; null writes to the file again. A save
  // commits what was held at once (zolt_journal.h).
  void HoldWrites(ZOLTPendingWrites* pending);
  // Stops holding and returns the engine to where it stood when holding
  // last began: the held records were dropped and the file is as it was.
  void DropHeldWrites();

  // One 256-byte block; 1 when transferred.
  int ReadRecord(std::int32_t n, void* buffer);
  int WriteRecord(std::int32_t n, const void* buffer);
  std::int32_t AllocateRecord();
  void FreeChain(std::int32_t first);

  int SeriesCount() const { return header_.seriesCount; }
  std::int32_t CurrentEntry() const { return current_; }
  std::int32_t FirstDataRecord() const { return entry_.firstData; }
  std::int32_t ObservationCount() const { return entry_.count; }
  int Version() const { return version_; }
  const ZOLTHeader& Header() const { return header_; }
  bool HeaderDirty() const { return headerDirty_; }
  ZOLTDataCursor* DataCursor() const { return cursor_; }
  // Null returns to the engine's own cursor.
  void SetDataCursor(ZOLTDataCursor* cursor) { cursor_ = cursor ? cursor : &ownCursor_; }
  UNIT* Unit() const { return unit_; }

 private:
  UNITDEVICE* Device() const;
  // Why the device's last transfer failed, for error 1811.
  std::string FailureReason() const;
  // Reads into `read`, or writes from `write`, `records` blocks from record
  // n on (a held write takes one block); the blocks transferred.
  int Transfer(std::int32_t n, void* read, const void* write, std::int32_t records = 1);
  void ResetCursor();
  // Reads a record a link names, raising 1828 when the link is outside the
  // records in use or the read fails.
  void LoadRecord(std::int32_t n, std::uint8_t* buffer);
  // Writes or raises 1811 "Write Record".
  void StoreRecord(std::int32_t n, const std::uint8_t* buffer);
  void StoreEntry();
  void StoreHeader();
  bool LinkInFile(std::int32_t n) const { return n >= 2 && n <= header_.recordsInUse; }
  // Appends one record to the cursor's chain and makes it current.
  void ExtendChain(std::int32_t record);
  // With the cursor's record full and more than a record of values to go,
  // fills whole records after it and writes them, the full one first, in
  // runs of consecutive numbers; the last stays the cursor's. The values
  // taken.
  std::int64_t AppendRecordRuns(const double* values, std::int64_t count);

  ZOLTHeader header_;
  ZOLTSeriesEntry entry_;
  std::int32_t current_ = 0;
  bool headerDirty_ = false;
  bool entryDirty_ = false;
  UNIT* unit_ = nullptr;
  bool ownsUnit_ = false;
  ZOLTDataCursor ownCursor_;
  ZOLTDataCursor* cursor_ = &ownCursor_;
  int version_ = 4;
  // Records taken from the free list less those returned to it since the
  // file was attached: more than the file holds means the list loops.
  std::int32_t freeTaken_ = 0;
  // Byte offset the device stands at after the last transfer (-1 unknown)
  // and whether it wrote: sequential records skip the seek, which would
  // flush a buffered file at every record.
  long position_ = -1;
  bool lastWrote_ = false;
  ZOLTPendingWrites* pending_ = nullptr;
  // The header and free-list count when holding began.
  ZOLTHeader heldHeader_;
  std::int32_t heldFreeTaken_ = 0;
};
