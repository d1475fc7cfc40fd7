#pragma once
// Packs files on disk into a zip archive (PKWARE's application note) in one
// pass: each entry gets a provisional local header, its data (deflated at
// level 8, or stored for names of already-compressed kinds) and then its
// rewritten local header with the final CRC-32 and sizes, so no data
// descriptors follow the data. Closing writes the central directory.
// Sizes and offsets are 32-bit and counts 16-bit (no zip64): an entry that
// would pass them fails.
#include <cstdint>
#include <string>

namespace zipresult {
inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kCannotOpen = 0x200;    // archive, source, or a source's information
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
std::uint32_t AddZipEntry(ZipHandle* handle, const std::string& name, const std::string& sourcePath);
// Writes the central directory, syncs and closes the file, and frees the
// writer and the handle whatever the result.
std::uint32_t CloseZipArchive(ZipHandle* handle);

// MS-DOS time stamp of a time in seconds since 1970 (UTC): date in the high
// 16 bits, time in the low; times before 1980 give 1980-01-01 00:00.
std::uint32_t DosTimeStamp(std::int64_t unixSeconds);
