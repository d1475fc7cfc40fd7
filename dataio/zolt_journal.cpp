#include "dataio/zolt_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/io/durable_file.h"
#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "dataio/zolt_core.h"
#include "dataio/zolt_pending_writes.h"

// Journal layout, little-endian. Header (64 bytes): "ZOLTJRNL"; uint32
// layout version 1; uint32 record size 256; int64 length of the file
// before the save; uint32 runs; uint32 records; uint64 bytes of the body;
// uint64 checksum of the body; uint64 checksum of the 48 bytes before it;
// 8 zero bytes. Body: one run per stretch of consecutive records, each an
// int32 first record number, an int32 record count and the records' old
// bytes (zero past the old end of the file).

namespace {

constexpr char kMagic[8] = {'Z', 'O', 'L', 'T', 'J', 'R', 'N', 'L'};
constexpr std::uint32_t kLayout = 1;
constexpr std::size_t kHeaderBytes = 64;
constexpr std::size_t kRunHeaderBytes = 8;
constexpr std::int64_t kRecord = kZOLTRecordBytes;
// Transfers of at most 1 MiB: whole records, whole checksum words.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
constexpr std::int64_t kLargestFile = std::int64_t{kZOLTRecordLimit} * kRecord;
constexpr int kAttempts = 4;

void Put64(std::uint8_t* at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t Get64(const std::uint8_t* at) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | at[i];
  return v;
}

std::uint32_t Get32(const std::uint8_t* at) { return static_cast<std::uint32_t>(ZOLTGet32(at)); }

std::int64_t RecordsIn(std::int64_t bytes) { return (bytes + kRecord - 1) / kRecord; }

// A running checksum over 8-byte words (every length here is a multiple
// of 8): each word goes in through a rotation and an odd multiplier, so a
// changed, lost or zeroed word changes the sum.
class Checksum {
 public:
  void Add(const std::uint8_t* p, std::size_t n) {
    for (; n >= 8; p += 8, n -= 8) h_ = std::rotl(h_ ^ Get64(p), 29) * 0x9E3779B97F4A7C15ULL;
  }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 0x4C4E524A544C4F5AULL;
};

struct JournalHeader {
  std::int64_t oldLength = 0;
  std::uint32_t runs = 0, records = 0;
  std::uint64_t bodyBytes = 0, bodySum = 0;

  void ToBytes(std::uint8_t* out) const {
    std::memset(out, 0, kHeaderBytes);
    std::memcpy(out, kMagic, sizeof kMagic);
    ZOLTPut32(out + 8, static_cast<std::int32_t>(kLayout));
    ZOLTPut32(out + 12, kZOLTRecordBytes);
    Put64(out + 16, static_cast<std::uint64_t>(oldLength));
    ZOLTPut32(out + 24, static_cast<std::int32_t>(runs));
    ZOLTPut32(out + 28, static_cast<std::int32_t>(records));
    Put64(out + 32, bodyBytes);
    Put64(out + 40, bodySum);
    Checksum sum;
    sum.Add(out, 48);
    Put64(out + 48, sum.Value());
  }

  // False for bytes that are no header of ours or whose counts disagree.
  bool FromBytes(const std::uint8_t* in) {
    Checksum sum;
    sum.Add(in, 48);
    if (std::memcmp(in, kMagic, sizeof kMagic) != 0 || Get32(in + 8) != kLayout ||
        Get32(in + 12) != static_cast<std::uint32_t>(kZOLTRecordBytes) || Get64(in + 48) != sum.Value())
      return false;
    oldLength = static_cast<std::int64_t>(Get64(in + 16));
    runs = Get32(in + 24);
    records = Get32(in + 28);
    bodyBytes = Get64(in + 32);
    bodySum = Get64(in + 40);
    return oldLength >= 0 && oldLength <= kLargestFile && records <= RecordsIn(oldLength) && runs <= records &&
           bodyBytes == runs * kRunHeaderBytes + std::uint64_t{records} * kRecord;
  }
};

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

enum class Walk { kDone, kInvalid, kFailed };

// Reads the runs of a journal in order, checking that they ascend, stay
// inside the old length and match the header and its checksum; with a
// target descriptor, also writes each run's old bytes back in place.
Walk WalkRuns(int journal, const JournalHeader& header, int target) {
  std::vector<std::uint8_t> buffer(std::min<std::uint64_t>(kChunkBytes, header.bodyBytes));
  Checksum sum;
  std::int64_t at = kHeaderBytes, nextFree = 1;
  std::uint64_t records = 0;
  for (std::uint32_t r = 0; r < header.runs; ++r) {
    std::uint8_t head[kRunHeaderBytes];
    if (!ReadFileAt(journal, head, sizeof head, at)) return Walk::kFailed;
    sum.Add(head, sizeof head);
    at += static_cast<std::int64_t>(sizeof head);
    const std::int64_t first = ZOLTGet32(head), count = ZOLTGet32(head + 4);
    if (first < nextFree || count < 1 || static_cast<std::uint64_t>(count) > header.records - records ||
        first - 1 + count > RecordsIn(header.oldLength))
      return Walk::kInvalid;
    records += static_cast<std::uint64_t>(count);
    nextFree = first + count;
    for (std::int64_t done = 0; done < count * kRecord;) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(kChunkBytes, count * kRecord - done));
      if (!ReadFileAt(journal, buffer.data(), n, at)) return Walk::kFailed;
      sum.Add(buffer.data(), n);
      if (target >= 0 && !WriteFileAt(target, buffer.data(), n, (first - 1) * kRecord + done)) return Walk::kFailed;
      at += static_cast<std::int64_t>(n);
      done += static_cast<std::int64_t>(n);
    }
  }
  if (records != header.records) return Walk::kInvalid;
  return target >= 0 || sum.Value() == header.bodySum ? Walk::kDone : Walk::kInvalid;
}

// Plays back the journal open (and locked) as `journal` onto the file at
// `path`, then removes it; false, with errno, when that failed and the
// journal stays. A journal that is not whole, or does not fit the file,
// is removed unplayed: the save that wrote it never touched this file.
bool PlayBack(const std::string& path, const std::string& journalPath, int journal) {
  struct stat info {};
  if (::fstat(journal, &info) != 0) return false;
  // Not a file a save made: left alone.
  if (!S_ISREG(info.st_mode)) return true;
  JournalHeader header;
  std::uint8_t bytes[kHeaderBytes];
  if (info.st_size >= static_cast<off_t>(kHeaderBytes)) {
    if (!ReadFileAt(journal, bytes, sizeof bytes, 0)) return false;
  }
  bool whole = info.st_size >= static_cast<off_t>(kHeaderBytes) && header.FromBytes(bytes) &&
               static_cast<std::uint64_t>(info.st_size) == kHeaderBytes + header.bodyBytes;
  if (whole) {
    const Walk walk = WalkRuns(journal, header, -1);
    if (walk == Walk::kFailed) return false;
    whole = walk == Walk::kDone;
  }
  const Descriptor target(whole ? ::open(path.c_str(), O_RDWR | O_CLOEXEC) : -1);
  if (whole && target.get() < 0) return false;
  // The file never gets shorter during a save: one shorter than the old
  // length is not the file this journal was written for.
  if (whole && (::fstat(target.get(), &info) != 0 || info.st_size < header.oldLength)) whole = false;
  if (!whole) {
    // Of no use to anybody; where it cannot be removed it does no harm.
    RemoveFile(journalPath);
    return true;
  }
  return WalkRuns(journal, header, target.get()) == Walk::kDone && TruncateFile(target.get(), header.oldLength) &&
         SyncFile(target.get()) && RemoveFile(journalPath) && SyncFolderOf(journalPath);
}

// The new journal, locked for the whole save: a reader that finds it waits
// for the commit. A reader that opened it in the moment before the lock
// takes it for an incomplete journal and removes it; another is made then.
int CreateLockedJournal(const std::string& journalPath, unsigned permissions) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int journal = CreateFileExclusive(journalPath, permissions);
    if (journal < 0) return -1;
    while (::flock(journal, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat info {};
    if (::fstat(journal, &info) == 0 && info.st_nlink > 0) return journal;
    ::close(journal);
  }
  errno = EBUSY;
  return -1;
}

[[noreturn]] void SaveFailed(const char* step, int error, long record) {
  RaiseError(1811, step, record, SystemReason(error));
}

}  // namespace

std::string ZOLTJournalPath(const std::string& path) { return path + "-journal"; }

void CommitWithJournal(const std::string& path, int fd, const ZOLTPendingWrites& pending) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) SaveFailed("Size File", errno, 0);
  const std::vector<std::int32_t> records = pending.SortedRecords();

  // The old bytes of the records the save overwrites, in runs of
  // consecutive records; records past the old end need none.
  JournalHeader header;
  header.oldLength = info.st_size;
  const std::int64_t oldRecords = RecordsIn(header.oldLength);
  std::vector<std::uint8_t> journal(kHeaderBytes);
  journal.reserve(kHeaderBytes + records.size() * (kRunHeaderBytes + kRecord));
  for (std::size_t i = 0; i < records.size() && records[i] <= oldRecords;) {
    std::size_t j = i + 1;
    while (j < records.size() && records[j] == records[j - 1] + 1 && records[j] <= oldRecords) ++j;
    const std::int64_t first = records[i], count = static_cast<std::int64_t>(j - i);
    const std::size_t at = journal.size();
    journal.resize(at + kRunHeaderBytes + static_cast<std::size_t>(count * kRecord));
    ZOLTPut32(&journal[at], static_cast<std::int32_t>(first));
    ZOLTPut32(&journal[at + 4], static_cast<std::int32_t>(count));
    const std::int64_t offset = (first - 1) * kRecord;
    const std::int64_t bytes = std::min(count * kRecord, header.oldLength - offset);
    if (!ReadFileAt(fd, &journal[at + kRunHeaderBytes], static_cast<std::size_t>(bytes), offset))
      SaveFailed("Read Record", errno, static_cast<long>(first));
    ++header.runs;
    header.records += static_cast<std::uint32_t>(count);
    i = j;
  }
  header.bodyBytes = journal.size() - kHeaderBytes;
  Checksum sum;
  sum.Add(journal.data() + kHeaderBytes, header.bodyBytes);
  header.bodySum = sum.Value();
  header.ToBytes(journal.data());

  const std::string journalPath = ZOLTJournalPath(path);
  const Descriptor locked(CreateLockedJournal(journalPath, info.st_mode & 0666));
  if (locked.get() < 0) SaveFailed("Create Journal", errno, 0);
  if (!WriteFileAt(locked.get(), journal.data(), journal.size(), 0) || !SyncFile(locked.get()) ||
      !SyncFolderOf(journalPath)) {
    const int error = errno;
    // The file is untouched: the journal is of no use.
    RemoveFile(journalPath);
    SaveFailed("Write Journal", error, 0);
  }
  journal = std::vector<std::uint8_t>();

  const auto rollBack = [&](const char* step, long record) {
    const int error = errno;
    // When this fails too the journal stays, and the next open plays it.
    PlayBack(path, journalPath, locked.get());
    SaveFailed(step, error, record);
  };
  // Consecutive records go in one write.
  std::vector<std::uint8_t> run;
  run.reserve(kChunkBytes);
  for (std::size_t i = 0; i < records.size();) {
    run.clear();
    std::size_t j = i;
    do {
      const std::uint8_t* image = pending.Find(records[j]);
      run.insert(run.end(), image, image + kRecord);
      ++j;
    } while (j < records.size() && records[j] == records[j - 1] + 1 && run.size() < kChunkBytes);
    if (!WriteFileAt(fd, run.data(), run.size(), (std::int64_t{records[i]} - 1) * kRecord))
      rollBack("Write Record", static_cast<long>(records[i]));
    i = j;
  }
  if (!SyncFile(fd)) rollBack("Sync File", 0);
  if (!RemoveFile(journalPath)) rollBack("Remove Journal", 0);
  // Committed: the new content stands, but until the folder is synced a
  // power cut could bring the journal back and with it the old content.
  if (!SyncFolderOf(journalPath)) ReportWarning(1811, "Sync Folder", 0L, SystemReason(errno));
}

void CommitHeldWrites(ZOLTCore& engine, const ZOLTPendingWrites& pending) {
  UNIT* unit = engine.Unit()->IoUnit();
  auto* file = dynamic_cast<FILEDEVICE*>(unit->Device());
  if (file && file->File() && !unit->FileName().empty()) {
    if (std::fflush(file->File()) != 0) RaiseError(1811, "Write Record", 0L, SystemReason(errno));
    CommitWithJournal(unit->FileName(), fileno(file->File()), pending);
    // What the unit read ahead is stale now.
    std::fflush(file->File());
    return;
  }
  for (const std::int32_t n : pending.SortedRecords())
    if (!engine.WriteRecord(n, pending.Find(n)))
      RaiseError(1811, "Write Record", static_cast<long>(n), unit->Device()->FailureReason());
}

void RestoreInterruptedSave(UNIT* unit) {
  UNIT* io = unit ? unit->IoUnit() : nullptr;
  auto* file = io ? dynamic_cast<FILEDEVICE*>(io->Device()) : nullptr;
  if (!file || !file->File() || io->FileName().empty()) return;
  const std::string& path = io->FileName();
  const std::string journalPath = ZOLTJournalPath(path);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const Descriptor journal(::open(journalPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (journal.get() < 0) {
      if (errno == ENOENT) return;
      RaiseError(1858, path, std::strerror(errno));
    }
    // A save in progress holds the lock until it commits or rolls back.
    while (::flock(journal.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat info {};
    if (::fstat(journal.get(), &info) == 0 && info.st_nlink == 0) continue;  // gone meanwhile
    if (!PlayBack(path, journalPath, journal.get())) RaiseError(1858, path, std::strerror(errno));
    // The unit may have read ahead of the playback: drop its buffer.
    std::fflush(file->File());
    return;
  }
}
