/*
 * Builds a zip archive front to back, going back only to rewrite each entry's local header. The
 * ZipWriter behind the handle carries the output descriptor, the offset of the next record and the
 * entries finished so far. Adding an entry writes a provisional header, streams the source through
 * the CRC and, unless it is stored, the compressor, then rewrites the header and keeps its record.
 * Closing turns those records into the central directory, which readers need to find the entries.
 * Failures are noted in the writer and handed out through errno.
 */
#include "xlsx/zip_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "core/io/durable_file.h"
#include "xlsx/deflate.h"

namespace {

constexpr std::uint16_t kVersionMadeBy = 0x0B17;
constexpr std::uint16_t kVersionNeeded = 20;
constexpr std::uint16_t kVersionNeededZip64 = 45;
// Set in the provisional headers and cleared once the real CRC and sizes are known.
constexpr std::uint16_t kFlagSizesFollow = 0x0008;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kZip64EndRecordSize = 56;
constexpr std::size_t kZip64LocatorSize = 20;
// Four bytes of id and length, a flag byte and three 32-bit times; the central form has one time,
// hence its 9.
constexpr std::size_t kTimeLocalSize = 17;
constexpr std::size_t kTimeCentralSize = 9;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::size_t kZip64ExtraHead = 4;
constexpr std::size_t kBufferSize = 16384;
constexpr std::uint32_t kFull32 = 0xFFFFFFFF;
// The end record counts entries in 16 bits, and that bounds the archive even when it has zip64
// records.
constexpr std::size_t kMaxEntries = 0xFFFF;

// Suffixes of data already compressed: stored, not deflated again.
const char* const kStoredSuffixes[] = {".Z", ".zip", ".zoo", ".arc", ".lzh", ".arj", ".gz", ".tgz"};

// What is known of one entry: filled by AddEntry, then kept until CloseZipArchive writes the
// central directory from it. Sizes and offset stay 64-bit here; the header functions decide which
// of them move to a zip64 record.
struct ZipEntryRecord {
  std::uint16_t versionMadeBy = kVersionMadeBy;
  std::uint16_t versionNeeded = kVersionNeeded;
  std::uint16_t centralFlags = 0;
  std::uint16_t localFlags = 0;
  std::uint16_t method = kMethodDeflated;
  std::uint16_t internalAttributes = 0;
  std::uint32_t dosTime = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;
  std::uint32_t externalAttributes = 0;
  std::uint64_t offset = 0;
  // The local header carries zip64 sizes (decided before the data).
  bool localZip64 = false;
  std::string name;
  unsigned char timeLocal[kTimeLocalSize] = {};
  unsigned char timeCentral[kTimeCentralSize] = {};
};

// Writes the low 16 bits, least significant byte first whatever the host's byte order; Put32 and
// Put64 build on it. Put32 of 0x04034B50 gives the bytes 50 4B 03 04.
void Put16(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char* p, std::uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

void Put64(unsigned char* p, std::uint64_t v) {
  Put32(p, static_cast<std::uint32_t>(v));
  Put32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

// A 32-bit field: the value, or all ones when its zip64 record holds it.
std::uint32_t Field32(std::uint64_t value, bool inZip64) {
  return inZip64 ? kFull32 : static_cast<std::uint32_t>(value);
}

bool SuffixIsStored(const std::string& name) {
  // Only the text from the last dot counts: "a.tar.GZ" gives ".GZ" and is stored, while
  // "dir.zip/file" gives ".zip/file" and is deflated.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string suffix = name.substr(dot);
  for (const char* s : kStoredSuffixes)
    if (strcasecmp(suffix.c_str(), s) == 0) return true;
  return false;
}

}  // namespace

struct ZipWriter {
  int fd = -1;
  std::uint64_t written = 0;  // offset of the next record
  std::vector<ZipEntryRecord> entries;
  std::unique_ptr<DeflateState> compressor;
  // The entry being added.
  int source = -1;
  std::uint64_t bytesRead = 0;
  std::uint32_t crc = 0;
  bool readFailed = false;
  // Why the last entry or the close failed (errno's value).
  int error = 0;
  // Output buffer of the compressor, or read buffer of a stored entry.
  unsigned char buffer[kBufferSize];

  // Writes at the tracked offset, which grows only on success, so a failed append does not move
  // the place of the next record.
  bool Append(const void* data, std::size_t size) {
    if (!WriteFileAt(fd, data, size, static_cast<std::int64_t>(written))) {
      if (!error) error = errno ? errno : EIO;
      return false;
    }
    written += size;
    return true;
  }

  // Reads the source on, keeping the CRC-32 and the count; -1 on failure.
  long ReadSource(unsigned char* destination, unsigned size) {
    ssize_t n;
    // A read interrupted by a signal before it got data is simply tried again. A count of zero is
    // the end of the source and leaves the CRC as it is.
    do n = ::read(source, destination, size);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      readFailed = true;
      if (!error) error = errno;
      return -1;
    }
    crc = static_cast<std::uint32_t>(crc32(crc, destination, static_cast<uInt>(n)));
    bytesRead += static_cast<std::uint64_t>(n);
    return static_cast<long>(n);
  }
};

namespace {

long ReadCallback(void* context, unsigned char* destination, unsigned size) {
  return static_cast<ZipWriter*>(context)->ReadSource(destination, size);
}

void FlushCallback(void* context, unsigned char* buffer, unsigned* count) {
  // A cleared count marks the buffer as written; after a failed append it stays as it was, and the
  // writer's error holds the reason.
  if (static_cast<ZipWriter*>(context)->Append(buffer, *count)) *count = 0;
}

// The central header's zip64 record holds what its 32-bit fields cannot:
// both sizes when the local header carries them (or either passes the
// limit), then the offset when it passes the limit.
bool CentralSizesInZip64(const ZipEntryRecord& r) {
  return r.localZip64 || NeedsZip64(r.uncompressedSize) || NeedsZip64(r.compressedSize);
}

// Two values take 4 + 16 = 20 bytes and three take 28; with none there is no record at all, not an
// empty one.
std::size_t Zip64ExtraSize(std::size_t values) { return values ? kZip64ExtraHead + 8 * values : 0; }

std::size_t LocalExtraSize(const ZipEntryRecord& r) { return Zip64ExtraSize(r.localZip64 ? 2 : 0) + kTimeLocalSize; }

std::size_t CentralZip64Values(const ZipEntryRecord& r) {
  return (CentralSizesInZip64(r) ? 2 : 0) + (NeedsZip64(r.offset) ? 1 : 0);
}

std::uint16_t VersionNeeded(const ZipEntryRecord& r) {
  return CentralZip64Values(r) ? kVersionNeededZip64 : kVersionNeeded;
}

// Runs twice for an entry, first with provisional values and then with the final ones. dosTime has
// the time in its low half and the date in its high half, so one Put32 fills both fields in the
// format's order.
void LocalHeader(const ZipEntryRecord& r, unsigned char* h) {
  Put32(h, 0x04034B50);
  Put16(h + 4, VersionNeeded(r));
  Put16(h + 6, r.localFlags);
  Put16(h + 8, r.method);
  Put32(h + 10, r.dosTime);
  Put32(h + 14, r.crc);
  Put32(h + 18, Field32(r.compressedSize, r.localZip64));
  Put32(h + 22, Field32(r.uncompressedSize, r.localZip64));
  Put16(h + 26, static_cast<std::uint32_t>(r.name.size()));
  Put16(h + 28, static_cast<std::uint32_t>(LocalExtraSize(r)));
}

// The local extra field: zip64 sizes when reserved, then the time stamp.
std::string LocalExtra(const ZipEntryRecord& r) {
  std::string extra(LocalExtraSize(r), '\0');
  auto* p = reinterpret_cast<unsigned char*>(extra.data());
  if (r.localZip64) {
    Put16(p, kZip64ExtraId);
    Put16(p + 2, 16);
    Put64(p + 4, r.uncompressedSize);
    Put64(p + 12, r.compressedSize);
    p += Zip64ExtraSize(2);
  }
  std::memcpy(p, r.timeLocal, kTimeLocalSize);
  return extra;
}

// The format fixes the order: uncompressed size, compressed size, offset. A reader looks here only
// for header fields that are all ones, so the conditions must match those in CentralHeader. With
// the offset alone past the limit, the zip64 record takes 4 + 8 bytes and the whole field 12 + 9 =
// 21.
std::string CentralExtra(const ZipEntryRecord& r) {
  const std::size_t values = CentralZip64Values(r);
  std::string extra(Zip64ExtraSize(values) + kTimeCentralSize, '\0');
  auto* p = reinterpret_cast<unsigned char*>(extra.data());
  if (values) {
    Put16(p, kZip64ExtraId);
    Put16(p + 2, static_cast<std::uint32_t>(8 * values));
    unsigned char* v = p + kZip64ExtraHead;
    if (CentralSizesInZip64(r)) {
      Put64(v, r.uncompressedSize);
      Put64(v + 8, r.compressedSize);
      v += 16;
    }
    if (NeedsZip64(r.offset)) Put64(v, r.offset);
    p += Zip64ExtraSize(values);
  }
  std::memcpy(p, r.timeCentral, kTimeCentralSize);
  return extra;
}

// extraSize must be the length of what CentralExtra returned, because readers use it to step to
// the next header.
void CentralHeader(const ZipEntryRecord& r, std::size_t extraSize, unsigned char* h) {
  const bool sizes64 = CentralSizesInZip64(r);
  Put32(h, 0x02014B50);
  Put16(h + 4, r.versionMadeBy);
  Put16(h + 6, VersionNeeded(r));
  Put16(h + 8, r.centralFlags);
  Put16(h + 10, r.method);
  Put32(h + 12, r.dosTime);
  Put32(h + 16, r.crc);
  Put32(h + 20, Field32(r.compressedSize, sizes64));
  Put32(h + 24, Field32(r.uncompressedSize, sizes64));
  Put16(h + 28, static_cast<std::uint32_t>(r.name.size()));
  Put16(h + 30, static_cast<std::uint32_t>(extraSize));
  Put16(h + 32, 0);  // comment
  Put16(h + 34, 0);  // disk
  Put16(h + 36, r.internalAttributes);
  Put32(h + 38, r.externalAttributes);
  Put32(h + 42, Field32(r.offset, NeedsZip64(r.offset)));
}

// The extended time stamp: modification, access and creation times in the
// local form, the modification time alone in the central one.
void TimeFields(ZipEntryRecord& r, std::int64_t modified, std::int64_t accessed, std::int64_t created) {
  unsigned char* l = r.timeLocal;
  Put16(l, 0x5455);
  // Counts what follows the length itself: one flag byte and three times of 4 bytes.
  Put16(l + 2, 13);
  l[4] = 0x07;
  Put32(l + 5, static_cast<std::uint32_t>(modified));
  Put32(l + 9, static_cast<std::uint32_t>(accessed));
  Put32(l + 13, static_cast<std::uint32_t>(created));
  unsigned char* c = r.timeCentral;
  Put16(c, 0x5455);
  // One flag byte and one time. The flags still name all three times, since they describe the
  // local form.
  Put16(c + 2, 5);
  c[4] = 0x07;
  Put32(c + 5, static_cast<std::uint32_t>(modified));
}

// A Windows executable: "MZ", and at the offset stored in bytes 60-63 a
// PE, NE, LE or MZ signature followed by two zero bytes.
bool IsExecutable(int fd, std::int64_t size) {
  if (size <= 40) return false;
  unsigned char head[64];
  // The two-byte check comes first, so most of the work is spared for files of other kinds.
  if (!ReadFileAt(fd, head, 2, 0) || head[0] != 0x4D || head[1] != 0x5A) return false;
  if (size < 64 || !ReadFileAt(fd, head, 64, 0)) return false;
  // The top byte is widened before the shift, since as an int it could reach the sign bit.
  const std::uint32_t at = head[60] | head[61] << 8 | head[62] << 16 | static_cast<std::uint32_t>(head[63]) << 24;
  // Added in 64 bits, so a huge offset cannot wrap. With the signature at 128, a file of 180 bytes
  // is refused and one of 181 goes on.
  if (static_cast<std::int64_t>(at) + 52 >= size) return false;
  unsigned char sig[4];
  if (!ReadFileAt(fd, sig, 4, at)) return false;
  const std::uint32_t v = sig[0] | sig[1] << 8 | sig[2] << 16 | static_cast<std::uint32_t>(sig[3]) << 24;
  return v == 0x4550 || v == 0x454E || v == 0x454C || v == 0x5A4D;
}

// The high half is a Unix mode, the low half MS-DOS attributes. The execute bit comes from the
// caller's look at the contents, not from the source's mode. A writable plain file gives
// 0x81800020, a read-only one 0x81000021.
std::uint32_t ExternalAttributes(const struct stat& st, bool executable) {
  const bool readOnly = (st.st_mode & S_IWUSR) == 0;
  std::uint32_t low = 0x20;  // archive: a file not yet backed up
  if (readOnly) low |= 0x01;
  if (S_ISDIR(st.st_mode)) low |= 0x10;
  std::uint32_t high = 0x8000 | 0x0100;
  if (!readOnly) high |= 0x0080;
  if (executable) high |= 0x0040;
  return high << 16 | low;
}

std::int64_t CreationTime(int fd, const struct stat& st) {
  struct statx sx;
  // The empty path with AT_EMPTY_PATH asks about the open descriptor itself. Some file systems
  // record no birth time, so the mask is checked and the modification time stands in.
  if (statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) return sx.stx_btime.tv_sec;
  return st.st_mtime;
}

// The result for a failure of the entry, with its reason kept.
std::uint32_t Failed(ZipWriter& w, std::uint32_t result, int error) {
  // An error already noted by Append or ReadSource is nearer the cause, so it is kept.
  if (!w.error) w.error = error ? error : EIO;
  return result;
}

// Writes one entry at the end of the archive. The record joins w.entries as the last step, so a
// failure leaves the entry out of the central directory; bytes appended before it stay in the
// file, and the next entry starts after them.
std::uint32_t AddEntry(ZipWriter& w, const std::string& archiveName, const std::string& sourcePath) {
  ZipEntryRecord r;
  r.name = archiveName;
  for (char& c : r.name)
    if (c == '\\') c = '/';
  if (r.name.empty()) return Failed(w, zipresult::kBadArgument, EINVAL);
  // The entry count and the name's length go into 16-bit fields, so both are checked before
  // anything is written.
  if (w.entries.size() >= kMaxEntries || r.name.size() > 0xFFFF) return Failed(w, zipresult::kWriteFailed, EFBIG);
  r.method = SuffixIsStored(r.name) ? kMethodStored : kMethodDeflated;

  w.source = ::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (w.source < 0) return Failed(w, zipresult::kCannotOpen, errno);
  // Closes the source on every return below; fd is a reference, so w.source goes back to -1 too.
  struct SourceCloser {
    int& fd;
    ~SourceCloser() {
      ::close(fd);
      fd = -1;
    }
  } closer{w.source};
  struct stat st;
  if (fstat(w.source, &st) != 0) return Failed(w, zipresult::kCannotOpen, errno);
  const bool executable = IsExecutable(w.source, st.st_size);
  w.crc = 0;
  w.bytesRead = 0;
  w.readFailed = false;

  r.externalAttributes = ExternalAttributes(st, executable);
  r.dosTime = DosTimeStamp(st.st_mtime);
  TimeFields(r, st.st_mtime, st.st_atime, CreationTime(w.source, st));
  r.centralFlags = r.localFlags = kFlagSizesFollow;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // Settled from the size before the data is written: the header's length depends on it and can't
  // change afterwards.
  r.localZip64 = LocalHeaderNeedsZip64(size);
  // Provisional, like the CRC: a deflated size isn't known yet, and both sizes are replaced by
  // counted ones after the data.
  r.compressedSize = r.method == kMethodStored ? size : 0;
  r.uncompressedSize = size;
  r.offset = w.written;

  unsigned char header[kLocalHeaderSize];
  LocalHeader(r, header);
  if (!w.Append(header, sizeof header) || !w.Append(r.name.data(), r.name.size()) ||
      !w.Append(LocalExtra(r).data(), LocalExtraSize(r)))
    return zipresult::kWriteFailed;

  const std::uint64_t dataStart = w.written;
  if (r.method == kMethodDeflated) {
    // One compressor serves all deflated entries, so the fields below are set afresh for each of
    // them.
    if (!w.compressor) w.compressor = std::make_unique<DeflateState>();
    DeflateState& d = *w.compressor;
    d.context = &w;
    d.read = ReadCallback;
    d.flush = FlushCallback;
    d.level = 8;
    d.error = nullptr;
    d.fixedTreesBuilt = false;
    d.windowSize = 0;
    d.output = w.buffer;
    d.outputSize = kBufferSize;
    d.outputCount = 0;
    d.bitBuffer = 0;
    d.bitCount = 0;
    // The compressor is given pointers into r, so r must stay in place until DeflateRun returns.
    ct_init(d, &r.internalAttributes);
    DeflateStart(d, 8, &r.centralFlags);
    DeflateRun(d);
    // A source that cannot be read is told apart from an archive that
    // cannot be written.
    if (w.readFailed) return Failed(w, zipresult::kCannotOpen, EIO);
    if (d.error) return Failed(w, zipresult::kWriteFailed, EIO);
  } else {
    for (;;) {
      const long n = w.ReadSource(w.buffer, kBufferSize);
      if (n < 0) return Failed(w, zipresult::kCannotOpen, EIO);
      if (n == 0) break;
      if (!w.Append(w.buffer, static_cast<std::size_t>(n))) return zipresult::kWriteFailed;
    }
  }

  // Taken from what was really read and written rather than from fstat, because the source can
  // change in the meantime.
  r.crc = w.crc;
  r.compressedSize = w.written - dataStart;
  r.uncompressedSize = w.bytesRead;
  // Sizes past the limit whose local header has no room for them: the
  // source grew while it was read.
  if (!r.localZip64 && (NeedsZip64(r.compressedSize) || NeedsZip64(r.uncompressedSize)))
    return Failed(w, zipresult::kWriteFailed, EFBIG);
  // Only this bit is cleared, so other flags set through the compressor's pointer survive, and the
  // copy makes both headers agree.
  r.centralFlags &= static_cast<std::uint16_t>(~kFlagSizesFollow);
  r.localFlags = r.centralFlags;
  LocalHeader(r, header);
  // Must cover exactly the bytes of the first header: with a five-letter name and no zip64 sizes,
  // 30 + 5 + 17 = 52. One byte more would overwrite the data.
  std::string rewritten(reinterpret_cast<const char*>(header), sizeof header);
  rewritten += r.name;
  rewritten += LocalExtra(r);
  // Goes around Append, because w.written must stay at the end of the data.
  if (!WriteFileAt(w.fd, rewritten.data(), rewritten.size(), static_cast<std::int64_t>(r.offset)))
    return Failed(w, zipresult::kWriteFailed, errno);
  w.entries.push_back(std::move(r));
  return zipresult::kOk;
}

}  // namespace

std::uint32_t DosTimeStamp(std::int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  // Years count from 1980 in this format, so an earlier time has no encoding; the fallback is
  // 0x00210000, day 1 of month 1.
  if (!gmtime_r(&t, &tm) || tm.tm_year < 80) return (0u << 9 | 1u << 5 | 1u) << 16;
  const std::uint32_t date = static_cast<std::uint32_t>((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  // Seconds are kept in steps of two, so an odd one is rounded down: 03:04:07 gives 3, 4 and 3,
  // which pack to 0x1883.
  const std::uint32_t time = static_cast<std::uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  return date << 16 | time;
}

std::uint64_t& Zip64Threshold() {
  // Shared by all archives of the process. It must not change while one is open, since closing
  // judges the entries' sizes and offsets again.
  static std::uint64_t threshold = kFull32;
  return threshold;
}

bool NeedsZip64(std::uint64_t value) { return value >= Zip64Threshold(); }

bool LocalHeaderNeedsZip64(std::uint64_t sourceSize) {
  // Fixed codes spend at most 9 bits on a byte; a block's head and end take
  // a few bytes for every 32,767 symbols at least.
  const std::uint64_t most = sourceSize + sourceSize / 8 + sourceSize / 1024 + 64;
  // A source of 4,000,000,000 bytes fits 32 bits, but its bound of 4,503,906,314 does not, so
  // zip64 sizes are reserved.
  return NeedsZip64(sourceSize) || NeedsZip64(most);
}

ZipHandle* OpenZipArchive(const std::string& fileName) {
  auto writer = std::make_unique<ZipWriter>();
  writer->fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (writer->fd < 0) return nullptr;
  auto* handle = new ZipHandle;
  handle->writer = writer.release();
  return handle;
}

std::uint32_t AddZipEntry(ZipHandle* handle, const std::string& name, const std::string& sourcePath) {
  if (!handle) return zipresult::kBadArgument;
  if (handle->kind != ZipHandle::kArchiveWriter || !handle->writer) return zipresult::kNotWriter;
  ZipWriter& w = *handle->writer;
  // Cleared so that errno cannot report the failure of an earlier entry.
  w.error = 0;
  const std::uint32_t result = AddEntry(w, name, sourcePath);
  if (result != zipresult::kOk) errno = w.error;
  return result;
}

namespace {

// The zip64 end of the central directory and its locator, for a directory
// of `count` entries and `size` bytes at `start`.
bool AppendZip64End(ZipWriter& w, std::uint64_t count, std::uint64_t size, std::uint64_t start) {
  // The locator must point at the start of this record, so the offset is taken before Append moves
  // it.
  const std::uint64_t at = w.written;
  unsigned char end[kZip64EndRecordSize] = {};
  Put32(end, 0x06064B50);
  // The stored length leaves out the signature and itself, 4 + 8 bytes, which makes it 44.
  Put64(end + 4, kZip64EndRecordSize - 12);
  Put16(end + 12, kVersionMadeBy);
  Put16(end + 14, kVersionNeededZip64);
  Put64(end + 24, count);
  Put64(end + 32, count);
  Put64(end + 40, size);
  Put64(end + 48, start);
  unsigned char locator[kZip64LocatorSize] = {};
  Put32(locator, 0x07064B50);
  Put64(locator + 8, at);
  Put32(locator + 16, 1);  // disks in all
  return w.Append(end, sizeof end) && w.Append(locator, sizeof locator);
}

}  // namespace

std::uint32_t CloseZipArchive(ZipHandle* handle) {
  if (!handle) return zipresult::kBadArgument;
  if (handle->kind != ZipHandle::kArchiveWriter || !handle->writer) return zipresult::kNotWriter;
  // From here on both objects are freed on every return; a handle refused above stays with the
  // caller.
  std::unique_ptr<ZipHandle> owned(handle);
  std::unique_ptr<ZipWriter> w(handle->writer);
  w->error = 0;
  const std::uint64_t directoryStart = w->written;
  bool ok = true;
  for (const ZipEntryRecord& r : w->entries) {
    const std::string extra = CentralExtra(r);
    unsigned char header[kCentralHeaderSize];
    CentralHeader(r, extra.size(), header);
    if (!w->Append(header, sizeof header) || !w->Append(r.name.data(), r.name.size()) ||
        !w->Append(extra.data(), extra.size())) {
      ok = false;
      break;
    }
  }
  if (ok) {
    const std::uint64_t count = w->entries.size();
    const std::uint64_t size = w->written - directoryStart;
    const bool zip64 = NeedsZip64(size) || NeedsZip64(directoryStart);
    if (zip64) ok = AppendZip64End(*w, count, size, directoryStart);
    unsigned char end[kEndRecordSize] = {};
    Put32(end, 0x06054B50);
    Put16(end + 8, static_cast<std::uint32_t>(count));
    Put16(end + 10, static_cast<std::uint32_t>(count));
    // Each field turns to all ones on its own: a large archive with a small directory keeps the
    // real size here, and only the start is looked up in the zip64 record.
    Put32(end + 12, Field32(size, NeedsZip64(size)));
    Put32(end + 16, Field32(directoryStart, NeedsZip64(directoryStart)));
    ok = ok && w->Append(end, sizeof end);
  }
  // The archive replaces a user's file: it must be on disk before the
  // caller renames it into place.
  if (ok && !SyncFile(w->fd)) ok = false, w->error = errno;
  // The close stands first in the condition, so the descriptor is released even after a failure;
  // its own error counts only when nothing failed before.
  if (::close(w->fd) != 0 && ok) ok = false, w->error = errno;
  if (ok) return zipresult::kOk;
  errno = w->error ? w->error : EIO;
  return zipresult::kWriteFailed;
}
