/*
 * BuildDocument counts the sectors that the streams and their tables need, hands out sector
 * numbers while copying the data, and then writes the directory, tables and header, which depend
 * on those numbers. The returned Document keeps the numbers beside the bytes, so a test can find a
 * link or an entry and overwrite it with Put32. VectorDevice takes its bytes by value, so damage
 * has to be done before the device is built.
 */
#pragma once
// Compound documents built in memory for the tests of the compound-document
// and Excel readers, laid out as the format describes (allocation-table
// sectors first, then extra index sectors, the directory, the mini table,
// the mini stream and the ordinary streams), and a device over the bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/io/unit_device.h"

namespace compound_test {

constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kTableSector = 0xFFFFFFFD,
                        kIndexSector = 0xFFFFFFFC;

inline void Put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
inline std::uint32_t Get32(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

struct StreamSpec {
  std::string name;
  std::vector<unsigned char> data;
  int type = 2;  // 0 an unused entry
};

// The header fills one sector-sized block before sector 0, hence the + 1 in SectorOffset. chains
// has one element per StreamSpec in the same order, empty for an unused entry or an empty stream.
// For a stream under 4,096 bytes the numbers are mini sectors, to which SectorOffset and
// LinkOffset do not apply.
struct Document {
  std::vector<unsigned char> bytes;
  std::uint32_t sectorSize = 0;
  std::uint32_t directorySector = 0;
  std::vector<std::vector<std::uint32_t>> chains;  // per stream: sectors or mini sectors
  std::vector<std::uint32_t> indexSectors;         // extra allocation-index sectors
  std::size_t SectorOffset(std::uint32_t s) const { return (static_cast<std::size_t>(s) + 1) * sectorSize; }
  // The allocation-table entry of sector s (the table's sectors come first).
  std::size_t LinkOffset(std::uint32_t s) const { return SectorOffset(s / (sectorSize / 4)) + 4 * (s % (sectorSize / 4)); }
};

// shift: the sector shift, 9 or 12; tableSectors: at least this many allocation
// table sectors (more than 109 calls for extra index sectors); reverse:
// ordinary streams take their sectors last to first, so no two follow
// each other in the file.
inline Document BuildDocument(unsigned shift, const std::vector<StreamSpec>& streams, std::uint32_t tableSectors = 1,
                              bool reverse = false) {
  Document doc;
  const std::uint32_t S = 1u << shift, M = 64, perTable = S / 4;
  doc.sectorSize = S;
  // Mini stream and ordinary stream sector counts.
  std::uint32_t miniSectors = 0, bigSectors = 0;
  for (const auto& s : streams) {
    if (s.type == 0) continue;
    if (s.data.size() < 4096) miniSectors += static_cast<std::uint32_t>((s.data.size() + M - 1) / M);
    else bigSectors += static_cast<std::uint32_t>((s.data.size() + S - 1) / S);
  }
  const std::uint32_t miniTableSectors = miniSectors ? (miniSectors * 4 + S - 1) / S : 0;
  const std::uint32_t miniStreamSectors = (miniSectors * M + S - 1) / S;
  const std::uint32_t entries = static_cast<std::uint32_t>(streams.size()) + 1;
  const std::uint32_t dirSectors = (entries * 128 + S - 1) / S;
  std::uint32_t fat = tableSectors, index = 0, total = 0;
  // The table must also cover its own sectors and the index sectors, so adding one raises the
  // total too. Streams of 4,095, 4,096 and 70,000 bytes in 512-byte sectors need 156 sectors with
  // one table sector, more than its 128 links; with two they need 157, within 256.
  for (;;) {
    // The header lists 109 table sectors, and an index sector lists perTable - 1 more, its last
    // slot being the link onward. For 240 table sectors of 512 bytes, 131 remain and (131 + 126) /
    // 127 gives 2.
    index = fat > 109 ? (fat - 109 + perTable - 2) / (perTable - 1) : 0;
    total = fat + index + dirSectors + miniTableSectors + miniStreamSectors + bigSectors;
    if (fat * perTable >= total) break;
    ++fat;
  }
  std::vector<std::uint32_t> links(fat * perTable, kFree);
  std::vector<unsigned char> body(static_cast<std::size_t>(total) * S, 0);
  std::uint32_t next = 0;
  // Table sectors must take numbers 0 to fat - 1: LinkOffset, the header list and the index
  // sectors use a table sector's position as its number.
  for (std::uint32_t i = 0; i < fat; ++i) links[next++] = kTableSector;
  for (std::uint32_t i = 0; i < index; ++i) doc.indexSectors.push_back(next), links[next++] = kIndexSector;
  // Takes the next count sector numbers and links them in order; zero gives an empty chain. The
  // order of the calls below fixes the file order, and a test relies on the mini table directly
  // following the directory.
  const auto chainOf = [&](std::uint32_t count) {
    std::vector<std::uint32_t> c;
    for (std::uint32_t i = 0; i < count; ++i) c.push_back(next++);
    for (std::size_t i = 0; i < c.size(); ++i) links[c[i]] = i + 1 < c.size() ? c[i + 1] : kEnd;
    return c;
  };
  const auto sectorAt = [&](std::uint32_t s) { return body.data() + static_cast<std::size_t>(s) * S; };
  const std::vector<std::uint32_t> dir = chainOf(dirSectors);
  doc.directorySector = dir[0];
  const std::vector<std::uint32_t> miniTable = chainOf(miniTableSectors);
  const std::vector<std::uint32_t> miniStream = chainOf(miniStreamSectors);
  std::vector<std::uint32_t> miniLinks(miniTableSectors * S / 4, kFree);
  std::uint32_t nextMini = 0, nextBig = next;
  std::vector<unsigned char> directory(dirSectors * S, 0);
  // Fills the 128-byte entry k. A name keeps at most 31 characters, stored two bytes apart, and
  // the length byte counts the terminator: "Big" gives 2 * 3 + 2 = 8, a cut name 64.
  const auto entry = [&](std::uint32_t k, const std::string& name, int type, std::uint32_t start, std::uint64_t size) {
    unsigned char* e = directory.data() + 128 * k;
    for (std::size_t i = 0; i < name.size() && i < 31; ++i) e[2 * i] = static_cast<unsigned char>(name[i]);
    const std::size_t n = std::min<std::size_t>(name.size(), 31);
    e[64] = static_cast<unsigned char>(2 * n + 2);
    e[66] = static_cast<unsigned char>(type);
    for (int i = 0; i < 4; ++i) e[116 + i] = static_cast<unsigned char>(start >> (8 * i));
    for (int i = 0; i < 8; ++i) e[120 + i] = static_cast<unsigned char>(size >> (8 * i));
  };
  entry(0, "Root Entry", 5, miniStream.empty() ? kEnd : miniStream[0], miniSectors * M);
  for (std::size_t k = 0; k < streams.size(); ++k) {
    const StreamSpec& s = streams[k];
    std::vector<std::uint32_t> chain;
    if (s.type == 0) {
      doc.chains.push_back(chain);
      continue;
    }
    if (s.data.size() < 4096) {
      const std::uint32_t count = static_cast<std::uint32_t>((s.data.size() + M - 1) / M);
      for (std::uint32_t i = 0; i < count; ++i) chain.push_back(nextMini++);
      for (std::size_t i = 0; i < chain.size(); ++i) {
        miniLinks[chain[i]] = i + 1 < chain.size() ? chain[i + 1] : kEnd;
        const std::size_t at = static_cast<std::size_t>(chain[i]) * M;
        // With 512-byte sectors, mini sector 9 is at 576, byte 64 of the second mini-stream
        // sector. As 64 divides the sector size, no mini sector straddles two sectors.
        unsigned char* dst = sectorAt(miniStream[at / S]) + at % S;
        const std::size_t n = std::min<std::size_t>(M, s.data.size() - i * M);
        std::memcpy(dst, s.data.data() + i * M, n);
      }
    } else {
      const std::uint32_t count = static_cast<std::uint32_t>((s.data.size() + S - 1) / S);
      for (std::uint32_t i = 0; i < count; ++i) chain.push_back(nextBig++);
      // Reversing before linking and copying keeps data and chain in step: numbers 10, 11, 12
      // become 12, 11, 10, the stream's first block goes to sector 12 and the link of 10 is kEnd.
      if (reverse) std::reverse(chain.begin(), chain.end());
      for (std::size_t i = 0; i < chain.size(); ++i) {
        links[chain[i]] = i + 1 < chain.size() ? chain[i + 1] : kEnd;
        const std::size_t n = std::min<std::size_t>(S, s.data.size() - i * S);
        std::memcpy(sectorAt(chain[i]), s.data.data() + i * S, n);
      }
    }
    entry(static_cast<std::uint32_t>(k + 1), s.name, s.type, chain.empty() ? kEnd : chain[0], s.data.size());
    doc.chains.push_back(chain);
  }
  // The directory and both tables are copied out after the stream loop because that loop is still
  // filling their entries and links.
  for (std::size_t i = 0; i < dir.size(); ++i) std::memcpy(sectorAt(dir[i]), directory.data() + i * S, S);
  for (std::size_t i = 0; i < miniTable.size(); ++i)
    for (std::uint32_t w = 0; w < S / 4; ++w) {
      const std::uint32_t v = miniLinks[i * (S / 4) + w];
      for (int b = 0; b < 4; ++b) sectorAt(miniTable[i])[4 * w + b] = static_cast<unsigned char>(v >> (8 * b));
    }
  for (std::uint32_t i = 0; i < fat; ++i)
    for (std::uint32_t w = 0; w < perTable; ++w)
      for (int b = 0; b < 4; ++b) sectorAt(i)[4 * w + b] = static_cast<unsigned char>(links[i * perTable + w] >> (8 * b));
  // Extra index sectors: the table sectors after the first 109, and the
  // link to the next index sector at the end of each.
  for (std::uint32_t k = 0; k < index; ++k) {
    unsigned char* p = sectorAt(doc.indexSectors[k]);
    for (std::uint32_t w = 0; w < perTable - 1; ++w) {
      const std::uint32_t t = 109 + k * (perTable - 1) + w;
      // With 240 table sectors of 512 bytes, the second index sector starts at 109 + 127 = 236,
      // lists up to 239 and fills its other number slots with kFree.
      const std::uint32_t v = t < fat ? t : kFree;
      for (int b = 0; b < 4; ++b) p[4 * w + b] = static_cast<unsigned char>(v >> (8 * b));
    }
    const std::uint32_t link = k + 1 < index ? doc.indexSectors[k + 1] : kEnd;
    for (int b = 0; b < 4; ++b) p[4 * (perTable - 1) + b] = static_cast<unsigned char>(link >> (8 * b));
  }

  std::vector<unsigned char> header(std::max<std::uint32_t>(512, S), 0);
  const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(header.data(), signature, 8);
  header[24] = 0x3E;
  header[26] = shift == 12 ? 4 : 3;
  header[28] = 0xFE, header[29] = 0xFF;
  header[30] = static_cast<unsigned char>(shift);
  header[32] = 6;
  Put32(header, 44, fat);
  Put32(header, 48, dir[0]);
  // The size at which a stream leaves the mini stream; it must agree with the 4096 tested in the
  // counting and copying loops above.
  Put32(header, 56, 4096);
  Put32(header, 60, miniTable.empty() ? kEnd : miniTable[0]);
  Put32(header, 64, miniTableSectors);
  Put32(header, 68, index ? doc.indexSectors[0] : kEnd);
  Put32(header, 72, index);
  for (std::uint32_t i = 0; i < 109; ++i) Put32(header, 76 + 4 * i, i < fat ? i : kFree);
  doc.bytes = header;
  doc.bytes.insert(doc.bytes.end(), body.begin(), body.end());
  return doc;
}

// The bytes as a device, as a file opened for reading (and writing)
// would be.
class VectorDevice : public UNITDEVICE {
 public:
  explicit VectorDevice(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) { handle_ = this; }
  void Rewind() override { at_ = 0; }
  // A refused seek leaves the position alone. A position past the end is accepted: Read then gives
  // 0 items, and Write fills the gap with zeros.
  int Seek(long offset, int whence) override {
    const long base = whence == 0 ? 0 : whence == 1 ? at_ : static_cast<long>(bytes_.size());
    if (whence < 0 || whence > 2 || base + offset < 0) return -1;
    at_ = base + offset;
    return 0;
  }
  std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count) override {
    ++reads;
    const std::size_t left = at_ < static_cast<long>(bytes_.size()) ? bytes_.size() - static_cast<std::size_t>(at_) : 0;
    // Whole items only: with 10 bytes left and items of 4, two are given and the position moves by
    // 8. An item size of 0 gives 0 instead of a division by zero.
    const std::size_t items = itemSize ? std::min(count, left / itemSize) : 0;
    std::memcpy(buffer, bytes_.data() + at_, items * itemSize);
    at_ += static_cast<long>(items * itemSize);
    return items;
  }
  // Writes at the position, extending the bytes; refuses all once full.
  std::size_t Write(const void* buffer, std::size_t itemSize, std::size_t count) override {
    const std::size_t n = itemSize * count;
    if (full || at_ < 0) return 0;
    if (bytes_.size() < static_cast<std::size_t>(at_) + n) bytes_.resize(static_cast<std::size_t>(at_) + n);
    std::memcpy(bytes_.data() + at_, buffer, n);
    at_ += static_cast<long>(n);
    return count;
  }
  long Tell() override { return at_; }
  long Size() override { return static_cast<long>(bytes_.size()); }
  int Put(int, const char*) override { return 0; }
  const std::vector<unsigned char>& Bytes() const { return bytes_; }
  int reads = 0;
  bool full = false;

 private:
  std::vector<unsigned char> bytes_;
  long at_ = 0;
};

}  // namespace compound_test
