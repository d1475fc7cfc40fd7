#include "dataio/formats/compound_document.h"

#include <algorithm>
#include <cstring>

#include "core/text/text_encodings.h"
#include "dataio/formats/unit_bytes.h"

namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderBytes = 512;
constexpr std::size_t kHeaderIndexEntries = 109;
constexpr std::size_t kEntryBytes = 128;
// Streams below this size live in the mini stream.
constexpr std::uint64_t kMiniStreamCutoff = 4096;

// Links from 0xFFFFFFFA up mark the end of a chain, a free sector or a
// table sector: read as signed numbers, they are the negative ones.
bool EndsChain(std::uint32_t link) { return static_cast<std::int32_t>(link) < 0; }

// n bytes at a file offset where the device already stands; what was
// read (less at the file's end).
std::size_t ReadHere(CompoundFile& doc, std::uint64_t offset, void* buffer, std::size_t n) {
  if (offset >= doc.fileLength) return 0;
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, doc.fileLength - offset));
  return doc.device->Read(buffer, 1, n) == n ? n : 0;
}

std::size_t ReadAt(CompoundFile& doc, std::uint64_t offset, void* buffer, std::size_t n) {
  if (offset >= doc.fileLength || doc.device->Seek(static_cast<long>(offset), 0) != 0) return 0;
  return ReadHere(doc, offset, buffer, n);
}

// A whole sector; a last sector the file cuts short is filled with zeros.
bool ReadSector(CompoundFile& doc, std::uint32_t sector, unsigned char* out) {
  if (sector >= doc.fileSectors) return false;
  const std::uint64_t offset = (static_cast<std::uint64_t>(sector) + 1) * doc.sectorSize;
  const std::size_t got = ReadAt(doc, offset, out, doc.sectorSize);
  if (got == 0) return false;
  std::memset(out + got, 0, doc.sectorSize - got);
  return true;
}

enum class Chain { kWhole, kDamaged };

// Follows a chain through a table from `start`, at most `most` links, over
// the numbers below `limit`, marking each number in `used`. A link to a
// number at or past the limit, or to one marked already (by this chain or
// another that shares `used`), damages the chain.
Chain FollowChain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint64_t limit,
                  std::uint64_t most, std::vector<bool>& used, std::vector<std::uint32_t>& out) {
  out.clear();
  if (EndsChain(start) || most == 0) return Chain::kWhole;
  limit = std::min<std::uint64_t>({limit, table.size(), used.size()});
  std::uint32_t at = start;
  while (!EndsChain(at)) {
    if (at >= limit || used[at]) return Chain::kDamaged;
    used[at] = true;
    out.push_back(at);
    if (out.size() >= most) break;
    at = table[at];
  }
  return Chain::kWhole;
}

// The sectors of a chain through the allocation table, read one after
// another.
bool ReadChain(CompoundFile& doc, std::uint32_t start, std::vector<unsigned char>& out) {
  std::vector<std::uint32_t> sectors;
  std::vector<bool> used(static_cast<std::size_t>(std::min<std::uint64_t>(doc.fileSectors, doc.allocation.size())));
  if (FollowChain(doc.allocation, start, doc.fileSectors, doc.fileSectors, used, sectors) != Chain::kWhole)
    return false;
  out.assign(sectors.size() * doc.sectorSize, 0);
  for (std::size_t i = 0; i < sectors.size(); ++i)
    if (!ReadSector(doc, sectors[i], out.data() + i * doc.sectorSize)) return false;
  return true;
}

std::vector<std::uint32_t> Words(const std::vector<unsigned char>& bytes) {
  std::vector<std::uint32_t> words(bytes.size() / 4);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = LittleEndian32(bytes.data() + 4 * i);
  return words;
}

bool IsUsedType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// The allocation-table sector numbers: the header's 109, then those of the
// extra index sectors, each of which ends with the link to the next.
CompoundOpen ReadAllocationIndex(CompoundFile& doc, const unsigned char* header, std::uint32_t tableSectors,
                                 std::vector<std::uint32_t>& index) {
  for (std::size_t i = 0; i < kHeaderIndexEntries && index.size() < tableSectors; ++i)
    index.push_back(LittleEndian32(header + 76 + 4 * i));
  std::uint32_t next = LittleEndian32(header + 68);
  const std::uint32_t extraSectors = LittleEndian32(header + 72);
  const std::size_t perSector = doc.sectorSize / 4 - 1;
  std::vector<bool> seen(static_cast<std::size_t>(doc.fileSectors), false);
  std::vector<unsigned char> sector(doc.sectorSize);
  for (std::uint32_t k = 0; k < extraSectors && index.size() < tableSectors && !EndsChain(next); ++k) {
    if (next >= doc.fileSectors || seen[next]) return CompoundOpen::kDamaged;
    seen[next] = true;
    if (!ReadSector(doc, next, sector.data())) return CompoundOpen::kDamaged;
    for (std::size_t i = 0; i < perSector && index.size() < tableSectors; ++i)
      index.push_back(LittleEndian32(sector.data() + 4 * i));
    next = LittleEndian32(sector.data() + 4 * perSector);
  }
  return index.size() == tableSectors ? CompoundOpen::kOpened : CompoundOpen::kDamaged;
}

CompoundOpen Damaged(CompoundFile& doc) {
  OLECloseCompoundFile(doc);
  return CompoundOpen::kDamaged;
}

}  // namespace

void OLECloseCompoundFile(CompoundFile& doc) {
  doc.allocation.clear();
  doc.miniTable.clear();
  doc.directory.clear();
  doc.entryCount = doc.nextEntry = 0;
  doc.root.reset();
}

CompoundOpen OLEOpenCompoundFile(CompoundFile& doc, IOSTRUCT& device) {
  OLECloseCompoundFile(doc);
  doc.device = &device;
  if (device.Seek(0, 2) != 0) return CompoundOpen::kNotCompound;
  const long length = device.Tell();
  if (length < static_cast<long>(kHeaderBytes) || device.Seek(0, 0) != 0) return CompoundOpen::kNotCompound;
  doc.fileLength = static_cast<std::uint64_t>(length);
  unsigned char header[kHeaderBytes];
  if (device.Read(header, 1, kHeaderBytes) != kHeaderBytes || std::memcmp(header, kSignature, 8) != 0) {
    device.Seek(0, 0);
    return CompoundOpen::kNotCompound;
  }
  const unsigned shift = LittleEndian16(header + 30), miniShift = LittleEndian16(header + 32);
  if (shift < 7 || shift > 16 || miniShift >= shift) {
    device.Seek(0, 0);
    return CompoundOpen::kNotCompound;
  }
  doc.sectorSize = 1u << shift;
  doc.miniSectorSize = 1u << miniShift;
  // Sectors holding at least one byte after the header sector.
  doc.fileSectors = (doc.fileLength + doc.sectorSize - 1) / doc.sectorSize - 1;

  const std::uint32_t tableSectors = LittleEndian32(header + 44);
  if (tableSectors > doc.fileSectors) return Damaged(doc);
  std::vector<std::uint32_t> index;
  if (ReadAllocationIndex(doc, header, tableSectors, index) != CompoundOpen::kOpened) return Damaged(doc);
  std::vector<unsigned char> table(static_cast<std::size_t>(tableSectors) * doc.sectorSize);
  for (std::size_t i = 0; i < index.size(); ++i)
    if (!ReadSector(doc, index[i], table.data() + i * doc.sectorSize)) return Damaged(doc);
  doc.allocation = Words(table);

  std::vector<unsigned char> bytes;
  if (!ReadChain(doc, LittleEndian32(header + 60), bytes)) return Damaged(doc);
  doc.miniTable = Words(bytes);

  const std::uint32_t directoryStart = LittleEndian32(header + 48);
  if (EndsChain(directoryStart) || !ReadChain(doc, directoryStart, doc.directory)) return Damaged(doc);
  doc.entryCount = doc.directory.size() / kEntryBytes;

  while (auto entry = OLEOpenStream(doc)) {
    if (entry->type == 5 || entry->name == "Root Entry") {
      if (entry->damaged) return Damaged(doc);
      doc.root = std::move(entry);
      break;
    }
  }
  doc.nextEntry = 0;
  device.Seek(0, 0);
  return CompoundOpen::kOpened;
}

std::unique_ptr<OLEStreamEntry> OLEOpenStream(CompoundFile& doc) {
  if (!doc.device) return nullptr;
  // The streams of one pass over the directory share no sector, so each
  // sector is followed once however many entries point into one chain.
  if (doc.nextEntry == 0) {
    doc.usedSectors.assign(static_cast<std::size_t>(std::min<std::uint64_t>(doc.fileSectors, doc.allocation.size())),
                           false);
    doc.usedMiniSectors.assign(doc.miniTable.size(), false);
  }
  // Unused entries are passed over: a stream after a deleted one is still
  // found.
  while (doc.nextEntry < doc.entryCount &&
         !IsUsedType(doc.directory[doc.nextEntry * kEntryBytes + 66]))
    ++doc.nextEntry;
  if (doc.nextEntry >= doc.entryCount) return nullptr;
  const unsigned char* raw = doc.directory.data() + doc.nextEntry++ * kEntryBytes;
  auto entry = std::make_unique<OLEStreamEntry>();
  entry->file = &doc;
  entry->type = raw[66];
  // At most 64 bytes: 32 UTF-16 characters, the terminator among them.
  const std::size_t nameBytes = std::min<std::size_t>(LittleEndian16(raw + 64), 64);
  std::u16string name;
  for (std::size_t i = 0; i + 1 < nameBytes; i += 2) {
    const char16_t c = static_cast<char16_t>(LittleEndian16(raw + i));
    if (c == 0) break;
    name.push_back(c);
  }
  entry->name = Utf16ToUtf8(name);
  entry->firstSector = LittleEndian32(raw + 116);
  entry->size = LittleEndian32(raw + 120);
  // Only documents of 4096-byte sectors keep the size's high half.
  if (doc.sectorSize == 4096) entry->size |= static_cast<std::uint64_t>(LittleEndian32(raw + 124)) << 32;
  if (entry->type != 2 && entry->type != 5) return entry;

  entry->bigBlocks = entry->size >= kMiniStreamCutoff || entry->type == 5 || entry->name == "Root Entry";
  const std::uint32_t blockSize = entry->bigBlocks ? doc.sectorSize : doc.miniSectorSize;
  const std::uint64_t most = entry->size / blockSize + 1;
  const Chain chain =
      entry->bigBlocks
          ? FollowChain(doc.allocation, entry->firstSector, doc.fileSectors, most, doc.usedSectors, entry->blocks)
          : FollowChain(doc.miniTable, entry->firstSector, doc.miniTable.size(), most, doc.usedMiniSectors,
                        entry->blocks);
  if (chain != Chain::kWhole) entry->damaged = true;
  const std::uint64_t held = static_cast<std::uint64_t>(entry->blocks.size()) * blockSize;
  if (held < entry->size) entry->size = held;
  return entry;
}

std::int64_t OLEBlockOffset(const OLEStreamEntry& entry, std::size_t i) {
  const CompoundFile& doc = *entry.file;
  if (i >= entry.blocks.size()) return -1;
  const std::uint64_t block = entry.blocks[i];
  if (entry.bigBlocks) return static_cast<std::int64_t>((block + 1) * doc.sectorSize);
  // A mini sector lies inside a sector of the root entry's chain.
  if (!doc.root) return -1;
  const std::uint64_t perSector = doc.sectorSize / doc.miniSectorSize;
  const std::uint64_t rootBlock = block / perSector;
  if (rootBlock >= doc.root->blocks.size()) return -1;
  return static_cast<std::int64_t>((doc.root->blocks[rootBlock] + 1ull) * doc.sectorSize +
                                   (block % perSector) * doc.miniSectorSize);
}

std::size_t OLEReadStream(void* buffer, std::size_t itemSize, std::size_t count, OLEStreamEntry& entry) {
  CompoundFile& doc = *entry.file;
  if (entry.position >= entry.size || itemSize == 0) return 0;
  const std::uint64_t want = std::min<std::uint64_t>(static_cast<std::uint64_t>(itemSize) * count,
                                                     entry.size - entry.position);
  const std::uint64_t blockSize = entry.bigBlocks ? doc.sectorSize : doc.miniSectorSize;
  auto* out = static_cast<unsigned char*>(buffer);
  std::uint64_t done = 0;
  while (done < want) {
    std::size_t block = static_cast<std::size_t>(entry.position / blockSize);
    const std::int64_t start = OLEBlockOffset(entry, block);
    if (start < 0) {
      entry.damaged = true;
      break;
    }
    const std::uint64_t inBlock = entry.position % blockSize;
    const std::uint64_t left = want - done;
    std::uint64_t run = std::min(left, blockSize - inBlock);
    // Blocks that follow one another in the file are read at once.
    while (run < left && OLEBlockOffset(entry, block + 1) == static_cast<std::int64_t>(start + inBlock + run)) {
      run += std::min(left - run, blockSize);
      ++block;
    }
    const std::uint64_t at = static_cast<std::uint64_t>(start) + inBlock;
    // The file's own unit may have moved the device since the last read.
    if ((entry.fileOffset != static_cast<std::int64_t>(at) || doc.device->Tell() != static_cast<long>(at)) &&
        doc.device->Seek(static_cast<long>(at), 0) != 0) {
      entry.damaged = true;
      break;
    }
    const std::size_t n = static_cast<std::size_t>(run);
    const std::size_t got = ReadHere(doc, at, out + done, n);
    entry.fileOffset = static_cast<std::int64_t>(at + got);
    entry.position += got;
    done += got;
    if (got != n) {
      entry.fileOffset = -1;
      entry.damaged = true;
      break;
    }
  }
  return static_cast<std::size_t>(done);
}

int OLESeekStream(OLEStreamEntry& entry, long long offset, int whence) {
  long long base;
  switch (whence) {
    case 0: base = 0; break;
    case 1: base = static_cast<long long>(entry.position); break;
    case 2: base = static_cast<long long>(entry.size); break;
    default: return -1;
  }
  long long target = base + offset;
  if (target < 0) target = 0;
  if (static_cast<std::uint64_t>(target) > entry.size) target = static_cast<long long>(entry.size);
  const std::uint64_t blockSize = entry.bigBlocks ? entry.file->sectorSize : entry.file->miniSectorSize;
  if (static_cast<std::uint64_t>(target) / blockSize >= entry.blocks.size()) return -1;
  entry.position = static_cast<std::uint64_t>(target);
  // Others may have moved the device since: the next read seeks.
  entry.fileOffset = -1;
  return 0;
}

OLEIO::OLEIO(std::unique_ptr<OLEStreamEntry> entry) : entry_(std::move(entry)) {
  entry_->position = 0;
  entry_->fileOffset = -1;
  handle_ = entry_.get();
}

std::size_t OLEIO::Read(void* buffer, std::size_t itemSize, std::size_t count) {
  if (itemSize == 0) return 0;
  return OLEReadStream(buffer, itemSize, count, *entry_) / itemSize;
}
