#include "dataio/formats/zip_directory.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "core/io/unit_device.h"

namespace {

// A package's directory is read whole only up to this size: far above
// any workbook's (a hundred bytes or so an entry).
constexpr std::uint64_t kMostDirectoryBytes = std::uint64_t{64} << 20;
// The end record (22 bytes) is followed by a comment of at most 65535.
constexpr std::size_t kEndSearchBytes = 22 + 65535;
constexpr std::uint32_t kWide = 0xFFFFFFFFu;

std::uint64_t Little(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

void PutLittle32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// `n` bytes at `offset`, all of them, or false.
bool ReadAt(UNITDEVICE& device, std::uint64_t offset, void* buffer, std::size_t n) {
  if (offset > static_cast<std::uint64_t>(LONG_MAX) || device.Seek(static_cast<long>(offset), 0) != 0) return false;
  return device.Read(buffer, 1, n) == n;
}

bool Signature(const unsigned char* p, unsigned char a, unsigned char b) {
  return p[0] == 'P' && p[1] == 'K' && p[2] == a && p[3] == b;
}

// Gives the entry at `entry` (its fixed part of 46 bytes, then name, extra
// field and comment, all within the directory) the values of its zip64
// field where its own fields stand at 0xFFFFFFFF; true when any changed.
bool MendEntry(unsigned char* entry, const unsigned char* extra, std::size_t extraLength) {
  // The fields the zip64 field stands in for, in the order it holds them.
  unsigned char* fields[] = {entry + 24, entry + 20, entry + 42};  // uncompressed, compressed, offset
  bool mended = false;
  for (std::size_t at = 0; at + 4 <= extraLength;) {
    const std::size_t id = Little(extra + at, 2), size = Little(extra + at + 2, 2);
    if (at + 4 + size > extraLength) break;
    if (id == 1) {
      std::size_t next = at + 4;
      for (unsigned char* field : fields) {
        if (Little(field, 4) != kWide) continue;
        if (next + 8 > at + 4 + size) break;
        const std::uint64_t value = Little(extra + next, 8);
        next += 8;
        if (value >= kWide) continue;  // too large for the field: left to minizip to refuse
        PutLittle32(field, static_cast<std::uint32_t>(value));
        mended = true;
      }
      break;
    }
    at += 4 + size;
  }
  return mended;
}

}  // namespace

void ZipDirectoryOverlay::Build(UNITDEVICE& device) {
  at = 0;
  bytes.clear();
  const long size = device.Size();
  if (size < 22) return;
  const std::size_t tail = static_cast<std::size_t>(std::min<long>(size, static_cast<long>(kEndSearchBytes)));
  std::vector<unsigned char> end(tail);
  const std::uint64_t tailAt = static_cast<std::uint64_t>(size) - tail;
  if (!ReadAt(device, tailAt, end.data(), tail)) return;
  // The end record: the last signature with room for its fixed part.
  std::size_t record = tail - 22 + 1;
  do {
    --record;
  } while (record > 0 && !Signature(end.data() + record, 5, 6));
  if (!Signature(end.data() + record, 5, 6)) return;
  std::uint64_t directorySize = Little(end.data() + record + 12, 4);
  std::uint64_t directoryAt = Little(end.data() + record + 16, 4);
  const std::uint64_t recordAt = tailAt + record;
  if ((directorySize == kWide || directoryAt == kWide || Little(end.data() + record + 10, 2) == 0xFFFF) && recordAt >= 20) {
    // The zip64 end record, which the locator just before the end record names.
    unsigned char locator[20], end64[56];
    if (!ReadAt(device, recordAt - 20, locator, sizeof locator) || !Signature(locator, 6, 7)) return;
    const std::uint64_t end64At = Little(locator + 8, 8);
    if (end64At >= recordAt || !ReadAt(device, end64At, end64, sizeof end64) || !Signature(end64, 6, 6)) return;
    directorySize = Little(end64 + 40, 8);
    directoryAt = Little(end64 + 48, 8);
  }
  if (directorySize == 0 || directorySize > kMostDirectoryBytes || directoryAt > recordAt ||
      directorySize > recordAt - directoryAt)
    return;
  std::string directory(static_cast<std::size_t>(directorySize), '\0');
  if (!ReadAt(device, directoryAt, directory.data(), directory.size())) return;
  auto* p = reinterpret_cast<unsigned char*>(directory.data());
  const std::size_t n = directory.size();
  bool mended = false;
  for (std::size_t entry = 0; entry + 46 <= n && Signature(p + entry, 1, 2);) {
    const std::size_t name = Little(p + entry + 28, 2), extra = Little(p + entry + 30, 2),
                      comment = Little(p + entry + 32, 2);
    const std::size_t next = entry + 46 + name + extra + comment;
    if (next > n) break;
    if (MendEntry(p + entry, p + entry + 46 + name, extra)) mended = true;
    entry = next;
  }
  if (!mended) return;
  at = directoryAt;
  bytes = std::move(directory);
}

void ZipDirectoryOverlay::Apply(std::uint64_t offset, char* buffer, std::size_t n) const {
  if (bytes.empty() || n == 0) return;
  const std::uint64_t from = std::max(offset, at), to = std::min<std::uint64_t>(offset + n, at + bytes.size());
  if (from >= to) return;
  std::memcpy(buffer + (from - offset), bytes.data() + (from - at), static_cast<std::size_t>(to - from));
}
