#pragma once
// Packs files on disk into a zip archive (PKWARE's application note) in one
// pass: each entry gets a provisional local header, its data (deflated at
// level 8, or stored for names of already-compressed kinds) and then its
// rewritten local header with the final CRC-32 and sizes, so no data
// descriptors follow the data. Closing writes the central directory.
// Sizes and offsets that do not fit the 32-bit fields go into zip64 records
// (an entry, its directory header and the end of the directory each take
// them only when they need them); the count of entries stays 16-bit, so
// the 65,536th entry fails.
#include <cstdint>
#include <string>

namespace zipresult {
inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kCannotOpen = 0x200;    // archive, source, a source's information or data
inline constexpr std::uint32_t kWriteFailed = 0x400;   // short write, compressor failure, limits passed
inline constexpr std::uint32_t kBadArgument = 0x10000; // empty name, null handle
inline constexpr std::uint32_t kNotWriter = 0x80000;   // the handle is not an archive writer
}  // namespace zipresult

struct ZipWriter;

struct ZipHandle {
  static constexpr int kArchiveWriter = 2;
  int kind = kArchiveWriter;
  ZipWriter* writer = nullptr;
};

// A new archive (an existing file is truncated); null when the file cannot
// be created.
ZipHandle* OpenZipArchive(const std::string& fileName);
// Adds the file at `sourcePath` under `name` (backslashes become slashes).
// On a failure errno tells why.
std::uint32_t AddZipEntry(ZipHandle* handle, const std::string& name, const std::string& sourcePath);
// Writes the central directory, syncs and closes the file, and frees the
// writer and the handle whatever the result; on a failure errno tells why.
std::uint32_t CloseZipArchive(ZipHandle* handle);

// Sizes and offsets from this value on do not fit a 32-bit field of the
// archive (0xFFFFFFFF itself says "see the zip64 record"). Tests lower it
// to meet the zip64 records on small archives.
std::uint64_t& Zip64Threshold();
// Whether a size or an offset needs a zip64 record.
bool NeedsZip64(std::uint64_t value);
// Whether the local header of a source of this size reserves zip64 sizes:
// the local header is written before the data, so it provides for the most
// the data can take deflated (an eighth more, and the blocks' heads).
bool LocalHeaderNeedsZip64(std::uint64_t sourceSize);

// MS-DOS time stamp of a time in seconds since 1970 (UTC): date in the high
// 16 bits, time in the low; times before 1980 give 1980-01-01 00:00.
std::uint32_t DosTimeStamp(std::int64_t unixSeconds);
