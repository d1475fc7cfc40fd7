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
constexpr std::uint16_t kFlagSizesFollow = 0x0008;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kLocalExtraSize = 17;
constexpr std::size_t kCentralExtraSize = 9;
constexpr std::size_t kBufferSize = 16384;
constexpr std::uint64_t kMaxOffset = 0xFFFFFFFFull;
constexpr std::size_t kMaxEntries = 0xFFFF;

// Suffixes of data already compressed: stored, not deflated again.
const char* const kStoredSuffixes[] = {".Z", ".zip", ".zoo", ".arc", ".lzh", ".arj", ".gz", ".tgz"};

struct ZipEntryRecord {
  std::uint16_t versionMadeBy = kVersionMadeBy;
  std::uint16_t versionNeeded = kVersionNeeded;
  std::uint16_t centralFlags = 0;
  std::uint16_t localFlags = 0;
  std::uint16_t method = kMethodDeflated;
  std::uint16_t internalAttributes = 0;
  std::uint32_t dosTime = 0;
  std::uint32_t crc = 0;
  std::uint32_t compressedSize = 0;
  std::uint32_t uncompressedSize = 0;
  std::uint32_t externalAttributes = 0;
  std::uint32_t offset = 0;
  std::string name;
  unsigned char localExtra[kLocalExtraSize] = {};
  unsigned char centralExtra[kCentralExtraSize] = {};
};

void Put16(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char* p, std::uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

bool SuffixIsStored(const std::string& name) {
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
  bool writeFailed = false;
  unsigned char buffer[kBufferSize];

  bool Append(const void* data, std::size_t size) {
    if (written + size > kMaxOffset || !WriteFileAt(fd, data, size, static_cast<std::int64_t>(written))) {
      writeFailed = true;
      return false;
    }
    written += size;
    return true;
  }

  // Reads the source on, keeping the CRC-32 and the count; -1 on failure.
  long ReadSource(unsigned char* destination, unsigned size) {
    ssize_t n;
    do n = ::read(source, destination, size);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      readFailed = true;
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
  if (static_cast<ZipWriter*>(context)->Append(buffer, *count)) *count = 0;
}

void LocalHeader(const ZipEntryRecord& r, unsigned char* h) {
  Put32(h, 0x04034B50);
  Put16(h + 4, r.versionNeeded);
  Put16(h + 6, r.localFlags);
  Put16(h + 8, r.method);
  Put32(h + 10, r.dosTime);
  Put32(h + 14, r.crc);
  Put32(h + 18, r.compressedSize);
  Put32(h + 22, r.uncompressedSize);
  Put16(h + 26, static_cast<std::uint32_t>(r.name.size()));
  Put16(h + 28, kLocalExtraSize);
}

void CentralHeader(const ZipEntryRecord& r, unsigned char* h) {
  Put32(h, 0x02014B50);
  Put16(h + 4, r.versionMadeBy);
  Put16(h + 6, r.versionNeeded);
  Put16(h + 8, r.centralFlags);
  Put16(h + 10, r.method);
  Put32(h + 12, r.dosTime);
  Put32(h + 16, r.crc);
  Put32(h + 20, r.compressedSize);
  Put32(h + 24, r.uncompressedSize);
  Put16(h + 28, static_cast<std::uint32_t>(r.name.size()));
  Put16(h + 30, kCentralExtraSize);
  Put16(h + 32, 0);  // comment
  Put16(h + 34, 0);  // disk
  Put16(h + 36, r.internalAttributes);
  Put32(h + 38, r.externalAttributes);
  Put32(h + 42, r.offset);
}

// The extended time stamp: modification, access and creation times in the
// local form, the modification time alone in the central one.
void TimeFields(ZipEntryRecord& r, std::int64_t modified, std::int64_t accessed, std::int64_t created) {
  unsigned char* l = r.localExtra;
  Put16(l, 0x5455);
  Put16(l + 2, 13);
  l[4] = 0x07;
  Put32(l + 5, static_cast<std::uint32_t>(modified));
  Put32(l + 9, static_cast<std::uint32_t>(accessed));
  Put32(l + 13, static_cast<std::uint32_t>(created));
  unsigned char* c = r.centralExtra;
  Put16(c, 0x5455);
  Put16(c + 2, 5);
  c[4] = 0x07;
  Put32(c + 5, static_cast<std::uint32_t>(modified));
}

// A Windows executable: "MZ", and at the offset stored in bytes 60-63 a
// PE, NE, LE or MZ signature followed by two zero bytes.
bool IsExecutable(int fd, std::int64_t size) {
  if (size <= 40) return false;
  unsigned char head[64];
  if (!ReadFileAt(fd, head, 2, 0) || head[0] != 0x4D || head[1] != 0x5A) return false;
  if (size < 64 || !ReadFileAt(fd, head, 64, 0)) return false;
  const std::uint32_t at = head[60] | head[61] << 8 | head[62] << 16 | static_cast<std::uint32_t>(head[63]) << 24;
  if (static_cast<std::int64_t>(at) + 52 >= size) return false;
  unsigned char sig[4];
  if (!ReadFileAt(fd, sig, 4, at)) return false;
  const std::uint32_t v = sig[0] | sig[1] << 8 | sig[2] << 16 | static_cast<std::uint32_t>(sig[3]) << 24;
  return v == 0x4550 || v == 0x454E || v == 0x454C || v == 0x5A4D;
}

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
  if (statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) return sx.stx_btime.tv_sec;
  return st.st_mtime;
}

std::uint32_t AddEntry(ZipWriter& w, const std::string& archiveName, const std::string& sourcePath) {
  ZipEntryRecord r;
  r.name = archiveName;
  for (char& c : r.name)
    if (c == '\\') c = '/';
  if (r.name.empty()) return zipresult::kBadArgument;
  if (w.entries.size() >= kMaxEntries || r.name.size() > 0xFFFF) return zipresult::kWriteFailed;
  r.method = SuffixIsStored(r.name) ? kMethodStored : kMethodDeflated;

  w.source = ::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (w.source < 0) return zipresult::kCannotOpen;
  struct SourceCloser {
    int& fd;
    ~SourceCloser() {
      ::close(fd);
      fd = -1;
    }
  } closer{w.source};
  struct stat st;
  if (fstat(w.source, &st) != 0) return zipresult::kCannotOpen;
  if (static_cast<std::uint64_t>(st.st_size) > kMaxOffset) return zipresult::kWriteFailed;
  const bool executable = IsExecutable(w.source, st.st_size);
  w.crc = 0;
  w.bytesRead = 0;
  w.readFailed = false;
  w.writeFailed = false;

  r.externalAttributes = ExternalAttributes(st, executable);
  r.dosTime = DosTimeStamp(st.st_mtime);
  TimeFields(r, st.st_mtime, st.st_atime, CreationTime(w.source, st));
  r.centralFlags = r.localFlags = kFlagSizesFollow;
  r.compressedSize = r.method == kMethodStored ? static_cast<std::uint32_t>(st.st_size) : 0;
  r.uncompressedSize = static_cast<std::uint32_t>(st.st_size);
  r.offset = static_cast<std::uint32_t>(w.written);

  unsigned char header[kLocalHeaderSize];
  LocalHeader(r, header);
  if (!w.Append(header, sizeof header) || !w.Append(r.name.data(), r.name.size()) ||
      !w.Append(r.localExtra, kLocalExtraSize))
    return zipresult::kWriteFailed;

  const std::uint64_t dataStart = w.written;
  if (r.method == kMethodDeflated) {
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
    ct_init(d, &r.internalAttributes);
    DeflateStart(d, 8, &r.centralFlags);
    DeflateRun(d);
    if (d.error || w.readFailed) return zipresult::kWriteFailed;
  } else {
    for (;;) {
      const long n = w.ReadSource(w.buffer, kBufferSize);
      if (n < 0) return zipresult::kWriteFailed;
      if (n == 0) break;
      if (!w.Append(w.buffer, static_cast<std::size_t>(n))) return zipresult::kWriteFailed;
    }
  }
  if (w.bytesRead > kMaxOffset) return zipresult::kWriteFailed;

  r.crc = w.crc;
  r.compressedSize = static_cast<std::uint32_t>(w.written - dataStart);
  r.uncompressedSize = static_cast<std::uint32_t>(w.bytesRead);
  r.centralFlags &= static_cast<std::uint16_t>(~kFlagSizesFollow);
  r.localFlags = r.centralFlags;
  LocalHeader(r, header);
  if (!WriteFileAt(w.fd, header, sizeof header, r.offset)) return zipresult::kWriteFailed;
  w.entries.push_back(std::move(r));
  return zipresult::kOk;
}

}  // namespace

std::uint32_t DosTimeStamp(std::int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (!gmtime_r(&t, &tm) || tm.tm_year < 80) return (0u << 9 | 1u << 5 | 1u) << 16;
  const std::uint32_t date = static_cast<std::uint32_t>((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  const std::uint32_t time = static_cast<std::uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  return date << 16 | time;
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
  return AddEntry(*handle->writer, name, sourcePath);
}

std::uint32_t CloseZipArchive(ZipHandle* handle) {
  if (!handle) return zipresult::kBadArgument;
  if (handle->kind != ZipHandle::kArchiveWriter || !handle->writer) return zipresult::kNotWriter;
  std::unique_ptr<ZipHandle> owned(handle);
  std::unique_ptr<ZipWriter> w(handle->writer);
  const std::uint64_t directoryStart = w->written;
  bool ok = true;
  for (const ZipEntryRecord& r : w->entries) {
    unsigned char header[kCentralHeaderSize];
    CentralHeader(r, header);
    if (!w->Append(header, sizeof header) || !w->Append(r.name.data(), r.name.size()) ||
        !w->Append(r.centralExtra, kCentralExtraSize)) {
      ok = false;
      break;
    }
  }
  if (ok) {
    unsigned char end[kEndRecordSize] = {};
    Put32(end, 0x06054B50);
    Put16(end + 8, static_cast<std::uint32_t>(w->entries.size()));
    Put16(end + 10, static_cast<std::uint32_t>(w->entries.size()));
    Put32(end + 12, static_cast<std::uint32_t>(w->written - directoryStart));
    Put32(end + 16, static_cast<std::uint32_t>(directoryStart));
    ok = w->Append(end, sizeof end);
  }
  // The archive replaces a user's file: it must be on disk before the
  // caller renames it into place.
  if (ok && !SyncFile(w->fd)) ok = false;
  if (::close(w->fd) != 0) ok = false;
  return ok ? zipresult::kOk : zipresult::kWriteFailed;
}
