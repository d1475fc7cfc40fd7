#pragma once
// The central directory of a zip package as minizip 1.1 reads it. On a
// 64-bit system that minizip takes no size or offset from an entry's zip64
// extra field: it compares the 32-bit field with (unsigned long)-1, which
// 0xFFFFFFFF never equals there, and then reads 4 GB members at offset
// 4 GB. Packages whose directory entries carry zip64 fields (Python's
// zipfile, streaming writers, large archives) would be refused. Where the
// zip64 values fit in 32 bits, the entries are given them in place; the
// bytes so mended are read over the file's own at the same offsets, so no
// other offset changes and minizip reads the package as any other.
#include <cstddef>
#include <cstdint>
#include <string>

class UNITDEVICE;

struct ZipDirectoryOverlay {
  std::uint64_t at = 0;  // file offset of the first byte of `bytes`
  std::string bytes;     // empty: the file is read as it is

  // Finds the directory of the package on the device (its end record,
  // and the zip64 end record a locator names) and mends the entries whose
  // sizes or local-header offset stand in their zip64 field. Leaves the
  // overlay empty for a package that needs nothing, and for anything that
  // is not a directory it can read whole: minizip then judges the file.
  void Build(UNITDEVICE& device);

  // Puts the mended bytes over `n` bytes read at file offset `offset`.
  void Apply(std::uint64_t offset, char* buffer, std::size_t n) const;
};
