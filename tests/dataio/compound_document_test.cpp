// The compound-document reader over documents built as the format lays
// them out: mini and ordinary streams, both sector sizes, extra index
// sectors, reads across blocks, seeks, and damaged documents.
#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "dataio/formats/compound_document.h"
#include "tests/dataio/compound_builder.h"

namespace {

using namespace compound_test;

std::vector<unsigned char> Pattern(std::size_t n, unsigned seed) {
  std::vector<unsigned char> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i * 131 + seed * 7 + i / 251) & 0xFF);
  return v;
}

std::unique_ptr<OLEStreamEntry> FindStream(CompoundFile& doc, const std::string& name) {
  while (auto e = OLEOpenStream(doc))
    if (e->name == name) return e;
  return nullptr;
}

std::vector<unsigned char> ReadAll(OLEStreamEntry& e) {
  std::vector<unsigned char> out(static_cast<std::size_t>(e.size) + 10);
  const std::size_t n = OLEReadStream(out.data(), 1, out.size(), e);
  out.resize(n);
  return out;
}

struct Layout {
  unsigned shift;
  bool reverse;
  std::uint32_t tableSectors;
};

class CompoundLayouts : public ::testing::TestWithParam<Layout> {};

// A 4,095-byte stream lives in the mini stream and a 4,096-byte one in
// ordinary sectors; both read back whole, with either sector size, chains
// that run backwards, and allocation tables reached through extra index
// sectors.
TEST_P(CompoundLayouts, StreamsReadBackWhole) {
  const Layout layout = GetParam();
  const auto small = Pattern(4095, 1), big = Pattern(4096, 2), large = Pattern(70000, 3);
  Document built = BuildDocument(layout.shift, {{"Small", small}, {"Big", big}, {"Large", large}},
                                 layout.tableSectors, layout.reverse);
  VectorDevice device(built.bytes);
  CompoundFile doc;
  ASSERT_EQ(OLEOpenCompoundFile(doc, device), CompoundOpen::kOpened);
  EXPECT_EQ(doc.sectorSize, 1u << layout.shift);
  ASSERT_TRUE(doc.root);
  for (const auto& [name, data, bigBlocks] :
       {std::tuple{"Small", small, false}, std::tuple{"Big", big, true}, std::tuple{"Large", large, true}}) {
    auto e = FindStream(doc, name);
    ASSERT_TRUE(e) << name;
    EXPECT_EQ(e->bigBlocks, bigBlocks) << name;
    EXPECT_FALSE(e->damaged) << name;
    EXPECT_EQ(ReadAll(*e), data) << name;
    doc.nextEntry = 0;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CompoundLayouts,
                         ::testing::Values(Layout{9, false, 1}, Layout{9, true, 1}, Layout{12, false, 1},
                                           Layout{12, true, 1}, Layout{9, true, 240}));

// A read that starts inside one block and ends inside the third gives the
// bytes in order, whether or not the blocks follow one another in the file;
// seeking to the exact end of a stream of whole blocks fails, and a read
// at the end gives nothing.
TEST(CompoundDocument, ReadsAcrossBlocksAndSeeksWithinTheStream) {
  for (bool reverse : {false, true}) {
    const auto data = Pattern(8192, 5), small = Pattern(128, 6);
    Document built = BuildDocument(9, {{"Data", data}, {"Small", small}}, 1, reverse);
    VectorDevice device(built.bytes);
    CompoundFile doc;
    ASSERT_EQ(OLEOpenCompoundFile(doc, device), CompoundOpen::kOpened);
    auto e = FindStream(doc, "Data");
    ASSERT_TRUE(e);
    ASSERT_EQ(OLESeekStream(*e, 300, 0), 0);
    std::vector<unsigned char> got(2 * 512 + 100);
    ASSERT_EQ(OLEReadStream(got.data(), 1, got.size(), *e), got.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin() + 300)) << "reverse " << reverse;
    EXPECT_EQ(e->position, 300u + got.size());

    EXPECT_EQ(OLESeekStream(*e, 0, 2), -1);  // 8192 = 16 whole blocks
    EXPECT_EQ(e->position, 300u + got.size());
    ASSERT_EQ(OLESeekStream(*e, -1, 2), 0);
    unsigned char last[4];
    EXPECT_EQ(OLEReadStream(last, 1, 4, *e), 1u);
    EXPECT_EQ(last[0], data.back());
    EXPECT_EQ(OLEReadStream(last, 1, 4, *e), 0u);
    EXPECT_EQ(OLESeekStream(*e, 0, 7), -1);

    doc.nextEntry = 0;
    auto s = FindStream(doc, "Small");
    ASSERT_TRUE(s);
    EXPECT_EQ(OLESeekStream(*s, 128, 0), -1);  // two whole mini sectors
    ASSERT_EQ(OLESeekStream(*s, 60, 0), 0);
    ASSERT_EQ(OLEReadStream(got.data(), 1, 10, *s), 10u);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 10, small.begin() + 60));
  }
}

// OLEIO reads a stream as a device reads a file.
TEST(CompoundDocument, OLEIOIsADeviceOverTheStream) {
  const auto data = Pattern(5000, 9);
  Document built = BuildDocument(9, {{"Workbook", data}});
  VectorDevice device(built.bytes);
  CompoundFile doc;
  ASSERT_EQ(OLEOpenCompoundFile(doc, device), CompoundOpen::kOpened);
  OLEIO io(FindStream(doc, "Workbook"));
  EXPECT_EQ(io.Size(), 5000);
  std::vector<unsigned char> got(1000);
  EXPECT_EQ(io.Read(got.data(), 100, 10), 10u);
  EXPECT_EQ(io.Tell(), 1000);
  EXPECT_EQ(io.Seek(-8, 2), 0);
  EXPECT_EQ(io.Read(got.data(), 4, 3), 2u);
  EXPECT_EQ(io.AtEnd(), 1);
}

// An unused entry is passed over: the stream after a deleted one is found.
TEST(CompoundDocument, UnusedEntriesArePassedOver) {
  StreamSpec deleted{"Old", {}, 0};
  Document built = BuildDocument(9, {deleted, {"Workbook", Pattern(600, 4)}});
  VectorDevice device(built.bytes);
  CompoundFile doc;
  ASSERT_EQ(OLEOpenCompoundFile(doc, device), CompoundOpen::kOpened);
  auto e = FindStream(doc, "Workbook");
  ASSERT_TRUE(e);
  EXPECT_EQ(ReadAll(*e), Pattern(600, 4));
}

// A name length past 64 bytes keeps at most 32 characters.
TEST(CompoundDocument, LongNamesAreCut) {
  Document built = BuildDocument(9, {{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij", Pattern(10, 1)}});
  built.bytes[built.SectorOffset(built.directorySector) + 128 + 64] = 200;
  VectorDevice device(built.bytes);
  CompoundFile doc;
  ASSERT_EQ(OLEOpenCompoundFile(doc, device), CompoundOpen::kOpened);
  OLEOpenStream(doc);
  auto e = OLEOpenStream(doc);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->name, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
}

// Damaged documents: what opening them gives, or that their stream is
// marked damaged, never a read outside the file or a loop.
TEST(CompoundDocument, DamagedDocumentsAreRefusedAtOnce) {
  const auto data = Pattern(3000, 2), big = Pattern(6000, 3);
  struct Case {
    const char* what;
    std::function<void(Document&)> damage;
    CompoundOpen open;
    bool streamDamaged;
  };
  const std::vector<Case> cases = {
      {"sector shift 40", [](Document& d) { d.bytes[30] = 40; }, CompoundOpen::kNotCompound, false},
      {"mini shift not below the sector shift", [](Document& d) { d.bytes[32] = 9; }, CompoundOpen::kNotCompound,
       false},
      {"other signature", [](Document& d) { d.bytes[0] = 'P'; }, CompoundOpen::kNotCompound, false},
      {"directory chain loops",
       [](Document& d) { Put32(d.bytes, d.LinkOffset(d.directorySector), d.directorySector); },
       CompoundOpen::kDamaged, false},
      {"table sector past the end", [](Document& d) { Put32(d.bytes, 76, 99999); }, CompoundOpen::kDamaged, false},
      {"more table sectors than the file has", [](Document& d) { Put32(d.bytes, 44, 5000); }, CompoundOpen::kDamaged,
       false},
      {"stream chain loops",
       [](Document& d) { Put32(d.bytes, d.LinkOffset(d.chains[1][1]), d.chains[1][0]); },
       CompoundOpen::kOpened, true},
      {"stream link past the end",
       [](Document& d) { Put32(d.bytes, d.LinkOffset(d.chains[1][0]), 77777); }, CompoundOpen::kOpened, true},
      {"mini stream link past the mini table",
       [](Document& d) {
         // The mini table is the sector after the directory.
         Put32(d.bytes, d.SectorOffset(d.directorySector + 1), 5000);
       },
       CompoundOpen::kOpened, true},
  };
  for (const Case& c : cases) {
    Document built = BuildDocument(9, {{"Small", data}, {"Big", big}});
    c.damage(built);
    VectorDevice device(built.bytes);
    CompoundFile doc;
    ASSERT_EQ(OLEOpenCompoundFile(doc, device), c.open) << c.what;
    if (c.open != CompoundOpen::kOpened) continue;
    bool damaged = false;
    while (auto e = OLEOpenStream(doc)) damaged = damaged || e->damaged;
    EXPECT_EQ(damaged, c.streamDamaged) << c.what;
  }
}

// A sector belongs to one stream: an entry pointing into another's chain
// is damage, and however many do, the directory pass takes each sector
// once.
TEST(CompoundDocument, StreamsSharingSectorsAreDamage) {
  Document built = BuildDocument(9, {{"Big", Pattern(5000, 1)}, {"Copy", Pattern(5000, 2)}});
  Put32(built.bytes, built.SectorOffset(built.directorySector) + 2 * 128 + 116, built.chains[0][0]);
  VectorDevice device(built.bytes);
  CompoundFile doc;
  ASSERT_EQ(OLEOpenCompoundFile(doc, device), CompoundOpen::kOpened);
  std::map<std::string, bool> damaged;
  while (auto e = OLEOpenStream(doc)) damaged[e->name] = e->damaged;
  EXPECT_FALSE(damaged["Big"]);
  EXPECT_TRUE(damaged["Copy"]);
}

// Extra index sectors whose chain loops, or that are fewer than the
// allocation table needs.
TEST(CompoundDocument, ExtraIndexChainsThatLoopOrEndEarlyAreDamage) {
  Document built = BuildDocument(9, {{"Big", Pattern(5000, 1)}}, 240);
  ASSERT_EQ(built.indexSectors.size(), 2u);
  Document looping = built;
  Put32(looping.bytes, looping.SectorOffset(looping.indexSectors[0]) + 508, looping.indexSectors[0]);
  Document shortChain = built;
  Put32(shortChain.bytes, shortChain.SectorOffset(shortChain.indexSectors[0]) + 508, kEnd);
  for (Document* d : {&looping, &shortChain}) {
    VectorDevice device(d->bytes);
    CompoundFile doc;
    EXPECT_EQ(OLEOpenCompoundFile(doc, device), CompoundOpen::kDamaged);
  }
}

}  // namespace
