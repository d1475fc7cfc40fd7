#pragma once
// Compound documents (OLE2 structured storage): a file of fixed-size
// sectors with an allocation table, a directory of named streams and a
// mini stream for small streams. Read-only: the Excel reader finds its
// "Workbook" or "Book" stream here and reads it through an OLEIO device as
// it reads a plain file. The tables belong to the CompoundFile the reader
// owns, so two readers never share them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/io/unit_device.h"

struct CompoundFile;

// One directory entry opened for reading; owned by its caller.
struct OLEStreamEntry {
  CompoundFile* file = nullptr;
  std::string name;                 // UTF-8, from at most 32 UTF-16 characters
  std::uint32_t firstSector = 0;
  std::uint64_t size = 0;           // cut to what its chain holds
  std::uint64_t position = 0;
  std::int64_t fileOffset = -1;     // where the file device stands, -1 unknown
  int type = 0;                     // 1 storage, 2 stream, 3 lock bytes, 5 root
  std::vector<std::uint32_t> blocks;  // sector or mini-sector numbers
  bool bigBlocks = false;
  // A block of the stream could not be reached (a mini sector past the
  // mini stream, a small stream without a root entry).
  bool damaged = false;
};

// The tables of one open document.
struct CompoundFile {
  IOSTRUCT* device = nullptr;  // not owned
  std::uint32_t sectorSize = 0;
  std::uint32_t miniSectorSize = 0;
  std::uint64_t fileLength = 0;
  std::uint64_t fileSectors = 0;  // whole sectors after the header
  std::vector<std::uint32_t> allocation;
  std::vector<std::uint32_t> miniTable;
  std::vector<unsigned char> directory;
  std::size_t entryCount = 0;
  std::size_t nextEntry = 0;
  // Sectors and mini sectors the streams of this directory pass hold.
  std::vector<bool> usedSectors, usedMiniSectors;
  std::unique_ptr<OLEStreamEntry> root;
};

enum class CompoundOpen {
  kOpened,
  kNotCompound,  // short header, other signature, sector sizes out of range
  kDamaged,      // a loop or a link outside the file
};

// Loads the header, the allocation tables and the directory of the file on
// the device, replacing what `doc` held; leaves the device at offset 0 and
// the enumeration at entry 0.
CompoundOpen OLEOpenCompoundFile(CompoundFile& doc, IOSTRUCT& device);
// The next used directory entry (unused ones are passed over), or null at
// the end of the directory.
std::unique_ptr<OLEStreamEntry> OLEOpenStream(CompoundFile& doc);
// Bytes read (itemSize * count at most) from the stream's position on.
std::size_t OLEReadStream(void* buffer, std::size_t itemSize, std::size_t count, OLEStreamEntry& entry);
// whence 0 from the start, 1 from the position, 2 from the end; the new
// position is clamped to 0..size. 0, or -1 when the position lies in no
// block of the stream (the end of a stream of whole blocks) or whence is
// unknown.
int OLESeekStream(OLEStreamEntry& entry, long long offset, int whence);
// File offset of block i of the entry; -1 when it cannot be reached.
std::int64_t OLEBlockOffset(const OLEStreamEntry& entry, std::size_t i);
// Forgets the document's tables.
void OLECloseCompoundFile(CompoundFile& doc);

// A stream of a compound document as an I/O device.
class OLEIO : public UNITDEVICE {
 public:
  // The entry's position is set to 0 and its file offset to unknown.
  explicit OLEIO(std::unique_ptr<OLEStreamEntry> entry);
  int Seek(long offset, int whence) override { return OLESeekStream(*entry_, offset, whence); }
  // Whole items read.
  std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count) override;
  std::size_t Write(const void*, std::size_t, std::size_t) override { return 0; }
  long Tell() override { return static_cast<long>(entry_->position); }
  long Size() override { return static_cast<long>(entry_->size); }
  int AtEnd() override { return entry_->position >= entry_->size ? 1 : 0; }
  int Put(int, const char*) override { return 0; }
  const OLEStreamEntry& Entry() const { return *entry_; }

 private:
  std::unique_ptr<OLEStreamEntry> entry_;
};
