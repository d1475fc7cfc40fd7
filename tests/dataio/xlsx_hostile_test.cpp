// Hostile xlsx packages read by the program: members of about 1 MB that
// inflate to 1 GiB, in the worksheet and in the shared strings, with their
// true size declared and with a false one. Each is error 1819 within a few
// seconds and little memory, where the reader once held a gigabyte for
// two minutes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

const char* const kMain = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

struct Member {
  std::string name;
  std::string data;  // raw deflate
  std::uint32_t crc = 0;
  std::uint64_t size = 0;  // inflated
};

// A member whose text is head, `count` copies of `unit` and tail, deflated
// a block at a time. Every block is compressed on its own (a full flush),
// so one block's bytes serve for all its copies: the gigabyte is neither
// held nor compressed.
Member Deflated(const std::string& name, const std::string& head, const std::string& unit, std::uint64_t count,
                const std::string& tail) {
  Member m;
  m.name = name;
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<unsigned char> out(1 << 20);
  const auto compress = [&](const std::string& text, int flush) {
    std::string bytes;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      bytes.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
    return bytes;
  };
  const auto add = [&](const std::string& text, const std::string& bytes) {
    m.data += bytes;
    m.crc = static_cast<std::uint32_t>(crc32(m.crc, reinterpret_cast<const Bytef*>(text.data()),
                                             static_cast<uInt>(text.size())));
    m.size += text.size();
  };
  add(head, compress(head, Z_FULL_FLUSH));
  std::string block;
  const std::uint64_t perBlock = (1u << 20) / unit.size();
  for (std::uint64_t i = 0; i < perBlock; ++i) block += unit;
  const std::uint64_t blocks = count / perBlock;
  if (blocks > 0) {
    const std::string bytes = compress(block, Z_FULL_FLUSH);
    const uLong blockCrc = crc32(0, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(block.size()));
    for (std::uint64_t i = 0; i < blocks; ++i) {
      m.data += bytes;
      m.crc = static_cast<std::uint32_t>(crc32_combine(m.crc, blockCrc, static_cast<z_off_t>(block.size())));
      m.size += block.size();
    }
  }
  block.resize((count - blocks * perBlock) * unit.size());
  add(block + tail, compress(block + tail, Z_FINISH));
  deflateEnd(&z);
  return m;
}

Member Small(const std::string& name, const std::string& text) { return Deflated(name, text, " ", 0, ""); }

void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A zip archive of the members; `declared` replaces the inflated size of
// the member of that name in both its headers.
std::string Archive(const std::vector<Member>& members, const std::string& liar = "", std::uint64_t declared = 0) {
  std::string zip, directory;
  for (const Member& m : members) {
    const std::uint64_t size = m.name == liar ? declared : m.size;
    const std::uint64_t offset = zip.size();
    std::string common;
    Put(common, 20, 2);  // version needed
    Put(common, 0, 2);   // flags
    Put(common, 8, 2);   // deflated
    Put(common, 0, 2);
    Put(common, 0x21, 2);
    Put(common, m.crc, 4);
    Put(common, m.data.size(), 4);
    Put(common, size, 4);
    Put(common, m.name.size(), 2);
    Put(common, 0, 2);
    Put(zip, 0x04034b50, 4);
    zip += common + m.name + m.data;
    Put(directory, 0x02014b50, 4);
    Put(directory, 20, 2);
    directory += common;
    Put(directory, 0, 2);  // comment
    Put(directory, 0, 2);  // disk
    Put(directory, 0, 2);
    Put(directory, 0, 4);
    Put(directory, offset, 4);
    directory += m.name;
  }
  const std::uint64_t at = zip.size();
  zip += directory;
  Put(zip, 0x06054b50, 4);
  Put(zip, 0, 4);
  Put(zip, members.size(), 2);
  Put(zip, members.size(), 2);
  Put(zip, directory.size(), 4);
  Put(zip, at, 4);
  Put(zip, 0, 2);
  return zip;
}

std::vector<Member> Workbook(const Member& sheet, const Member& strings) {
  return {
      Small("xl/workbook.xml", std::string("<workbook ") + kMain +
                                   " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                   "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"),
      Small("xl/_rels/workbook.xml.rels",
            "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"),
      strings,
      sheet,
  };
}

TEST(XlsxHostile, MembersInflatingToAGigabyteAreRefusedSoon) {
  constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
  const std::string sheetHead = std::string("<worksheet ") + kMain +
                                "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                                "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row>";
  const Member sheet = Small("xl/worksheets/sheet1.xml", sheetHead + "</sheetData></worksheet>");
  const Member strings = Small("xl/sharedStrings.xml", std::string("<sst ") + kMain + "><si><t>X</t></si></sst>");
  const Member blankSheet = Deflated("xl/worksheets/sheet1.xml", sheetHead, " ", kGiB, "</sheetData></worksheet>");
  const Member manyStrings = Deflated("xl/sharedStrings.xml", std::string("<sst ") + kMain + "><si><t>X</t></si>",
                                      "<si><t>x</t></si>", kGiB / 17, "</sst>");
  ASSERT_LT(blankSheet.data.size(), 2u << 20);
  ASSERT_LT(manyStrings.data.size(), 4u << 20);

  ProgramFolder folder;
  folder.Write("sound.xlsx", Archive(Workbook(sheet, strings)));
  folder.Write("sheet.xlsx", Archive(Workbook(blankSheet, strings)));
  folder.Write("sheet_lies.xlsx", Archive(Workbook(blankSheet, strings), blankSheet.name, 4096));
  folder.Write("strings.xlsx", Archive(Workbook(sheet, manyStrings)));
  folder.Write("strings_lies.xlsx", Archive(Workbook(sheet, manyStrings), manyStrings.name, 4096));

  // The sound workbook reads: these archives are what the reader takes.
  ProgramResult run = folder.Run("ALLOCATE 2\nOPEN DATA sound.xlsx\nDATA(FORMAT=XLSX,ORG=COL) 1 1 X\n"
                                 "DISPLAY \"x\" X(1)\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(testsupport::TaggedNumbers(run.output, "x"), std::vector<double>{1}) << run.output;

  for (const char* file : {"sheet.xlsx", "sheet_lies.xlsx", "strings.xlsx", "strings_lies.xlsx"}) {
    const auto start = std::chrono::steady_clock::now();
    run = folder.Run("ALLOCATE 2\nOPEN DATA " + std::string(file) + "\nDATA(FORMAT=XLSX,ORG=COL) 1 1 X\n");
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.status, 1) << file;
    EXPECT_NE(run.output.find("## 1819 The file is not a XLSX file"), std::string::npos) << file << run.output;
    EXPECT_LT(seconds, 30) << file;
    std::printf("%s refused after %.1f s\n", file, seconds);
  }
  EXPECT_LT(testsupport::ChildrenPeakMegabytes(), 200);
}

}  // namespace
