// The deflate compressor: every stream is inflated by zlib (through
// Python) back to its input, and its blocks are walked symbol by symbol by
// a small decoder of the test's own to see how they were chosen.
#include "xlsx/deflate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "xlsx/workbook.h"
#include "xlsx/worksheet.h"
#include "xlsx/zip_writer.h"

namespace {

using testsupport::RunPython;
using testsupport::TempDir;

// Reads the input in pieces of at most `piece` bytes and collects the
// output, as the archive writer's callbacks do with files.
struct Memory {
  const std::string* input = nullptr;
  std::size_t at = 0;
  std::size_t piece = 65536;
  std::string output;
};

long ReadMemory(void* context, unsigned char* destination, unsigned size) {
  auto* m = static_cast<Memory*>(context);
  const std::size_t n = std::min({static_cast<std::size_t>(size), m->piece, m->input->size() - m->at});
  std::copy_n(m->input->data() + m->at, n, destination);
  m->at += n;
  return static_cast<long>(n);
}

void FlushMemory(void* context, unsigned char* buffer, unsigned* count) {
  static_cast<Memory*>(context)->output.append(reinterpret_cast<char*>(buffer), *count);
  *count = 0;
}

// One entry through the state, set up as the archive writer sets it.
std::string Compress(DeflateState& s, const std::string& input, std::size_t piece = 65536) {
  static unsigned char buffer[deflater::kOutputBufferSize];
  Memory m;
  m.input = &input;
  m.piece = piece;
  s.context = &m;
  s.read = ReadMemory;
  s.flush = FlushMemory;
  s.level = 8;
  s.error = nullptr;
  s.fixedTreesBuilt = false;
  s.windowSize = 0;
  s.output = buffer;
  s.outputSize = sizeof buffer;
  s.outputCount = 0;
  s.bitBuffer = 0;
  s.bitCount = 0;
  std::uint16_t attributes = 1, flags = 0;
  ct_init(s, &attributes);
  DeflateStart(s, 8, &flags);
  const std::uint64_t size = DeflateRun(s);
  EXPECT_EQ(size, m.output.size());
  EXPECT_EQ(flags, 0x0002);
  EXPECT_EQ(attributes, 0);
  return m.output;
}

// For each NAME.in / NAME.z pair named on standard input: whether zlib
// inflates the stream to the input, then the test decoder's account:
// blocks as type, 'F' on the final one, and symbols in brackets; literal
// count; matches; the largest distance; lengths-3 matches further back
// than 4,096; the longest code length; and the matches as
// position:length:distance for the positions asked for.
const char kWalker[] = R"PY(
import sys, zlib
def walk(data, watch):
    pos = [0]; bit = [0]
    def bits(n):
        v = 0
        for i in range(n):
            b = pos[0]
            v |= ((data[b] >> bit[0]) & 1) << i
            bit[0] += 1
            if bit[0] == 8: bit[0] = 0; pos[0] += 1
        return v
    def table(lengths):
        codes = {}; code = 0
        for l in range(1, 16):
            for s, ln in enumerate(lengths):
                if ln == l: codes[(l, code)] = s; code += 1
            code <<= 1
        return codes
    def sym(t):
        code = 0
        for l in range(1, 16):
            code = code << 1 | bits(1)
            if (l, code) in t: return t[(l, code)]
        raise ValueError('bad code')
    LB = [3,4,5,6,7,8,9,10,11,13,15,17,19,23,27,31,35,43,51,59,67,83,99,115,131,163,195,227,258]
    LE = [0]*8 + [1]*4 + [2]*4 + [3]*4 + [4]*4 + [5]*4 + [0]
    DB = [1,2,3,4,5,7,9,13,17,25,33,49,65,97,129,193,257,385,513,769,1025,1537,2049,3073,4097,6145,8193,12289,16385,24577]
    DE = [0,0,0,0,1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8,9,9,10,10,11,11,12,12,13,13]
    out = 0; blocks = []; lits = 0; matches = 0; maxd = 0; far3 = 0; maxlen = 0; seen = []
    while True:
        final = bits(1); kind = bits(2)
        if kind == 0:
            if bit[0]: bit[0] = 0; pos[0] += 1
            n = data[pos[0]] | data[pos[0]+1] << 8
            assert n ^ 0xFFFF == data[pos[0]+2] | data[pos[0]+3] << 8
            pos[0] += 4 + n; out += n; blocks.append('0%s[%d]' % ('F' * final, n))
        else:
            if kind == 1:
                lt = table([8]*144 + [9]*112 + [7]*24 + [8]*8); dt = table([5]*30)
            else:
                hl, hd, hc = bits(5) + 257, bits(5) + 1, bits(4) + 4
                order = [16,17,18,0,8,7,9,6,10,5,11,4,12,3,13,2,14,1,15]
                cl = [0]*19
                for i in range(hc): cl[order[i]] = bits(3)
                ct = table(cl); lens = []
                while len(lens) < hl + hd:
                    s = sym(ct)
                    if s < 16: lens.append(s)
                    elif s == 16: lens += [lens[-1]] * (3 + bits(2))
                    elif s == 17: lens += [0] * (3 + bits(3))
                    else: lens += [0] * (11 + bits(7))
                maxlen = max(maxlen, max(lens))
                lt = table(lens[:hl]); dt = table(lens[hl:])
            n = 0
            while True:
                s = sym(lt)
                if s == 256: break
                n += 1
                if s < 256: lits += 1; out += 1; continue
                c = s - 257; length = LB[c] + (bits(LE[c]) if LE[c] else 0)
                d = sym(dt); dist = DB[d] + (bits(DE[d]) if DE[d] else 0)
                matches += 1; maxd = max(maxd, dist)
                if length == 3 and dist > 4096: far3 += 1
                if out in watch: seen.append('%d:%d:%d' % (out, length, dist))
                out += length
            blocks.append('%d%s[%d]' % (kind, 'F' * final, n))
        if final: break
    return ' '.join(blocks), lits, matches, maxd, far3, maxlen, ' '.join(seen)
folder, *names = sys.stdin.read().split()
for name in names:
    data = open(folder + '/' + name + '.z', 'rb').read()
    src = open(folder + '/' + name + '.in', 'rb').read()
    watch = set(int(w) for w in open(folder + '/' + name + '.watch').read().split())
    blocks, lits, matches, maxd, far3, maxlen, seen = walk(data, watch)
    print('%s inflates=%s | %s | lits=%d matches=%d maxdist=%d far3=%d maxlen=%d | %s' % (
        name, zlib.decompress(data, -15) == src, blocks, lits, matches, maxd, far3, maxlen, seen))
)PY";

std::string RandomBytes(std::size_t n, unsigned seed, unsigned modulus = 256) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() % modulus);
  return s;
}

// The account of each case, by name.
struct Case {
  std::string name;
  std::string input;
  std::size_t piece = 65536;
  std::string watch{};  // output positions whose matches are listed
  std::string stream{};  // made beforehand, else compressed here
};

std::vector<std::string> Walk(const TempDir& dir, DeflateState& state, const std::vector<Case>& cases) {
  std::string names = dir.path();
  for (const Case& c : cases) {
    const std::string stream = c.stream.empty() ? Compress(state, c.input, c.piece) : c.stream;
    EXPECT_EQ(state.error, nullptr) << c.name << ": " << state.error;
    dir.Write(c.name + ".in", c.input);
    dir.Write(c.name + ".z", stream);
    dir.Write(c.name + ".watch", c.watch);
    names += " " + c.name;
  }
  std::vector<std::string> lines;
  const std::string out = RunPython(kWalker, names);
  for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(out.substr(at, end - at));
  EXPECT_EQ(lines.size(), cases.size()) << out;
  lines.resize(cases.size());
  return lines;
}

TEST(Deflate, EmptyInputIsTheFinalEmptyFixedBlock) {
  auto state = std::make_unique<DeflateState>();
  EXPECT_EQ(Compress(*state, ""), std::string("\x03\x00", 2));
  EXPECT_EQ(state->error, nullptr);
}

TEST(Deflate, EveryStreamInflatesToItsInputWithItsBlocksChosenByCost) {
  if (!testsupport::PythonHas({"zlib"})) GTEST_SKIP() << "no python3";
  TempDir dir;
  // Three-byte strings of bytes the filler never holds, 4,097 and 4,096
  // bytes after their first copies.
  std::string planted = RandomBytes(30000, 3, 128);
  planted.replace(1000, 3, "\xC8\xC9\xCA");
  planted.replace(5097, 3, "\xC8\xC9\xCA");
  planted.replace(20000, 3, "\xD0\xD1\xD2");
  planted.replace(24096, 3, "\xD0\xD1\xD2");
  const std::string period506 = RandomBytes(32506, 5);
  const std::string period507 = RandomBytes(32507, 6);
  // Literals of Fibonacci frequencies 1, 2, 3, 5, ... (with the end code's
  // 1), tallied as one block: an optimal code would need 20 bits.
  std::string skewed;
  for (unsigned i = 0, a = 1, b = 2; i < 20; ++i, b = a + b, a = b - a) skewed.append(a, static_cast<char>(7 * i + 3));
  std::shuffle(skewed.begin(), skewed.end(), std::mt19937(9));
  std::string skewedStream;
  {
    auto tallied = std::make_unique<DeflateState>();
    Compress(*tallied, "");
    Memory m;
    tallied->context = &m;
    tallied->bitsSent = tallied->compressedBits = 0;
    ct_init(*tallied, nullptr);
    for (const char c : skewed) EXPECT_FALSE(ct_tally(*tallied, 0, static_cast<unsigned char>(c)));
    BlockFlush(*tallied, nullptr, skewed.size(), true);
    EXPECT_EQ(tallied->error, nullptr);
    skewedStream = m.output;
  }
  const std::string text = testsupport::ReadFile("/usr/share/common-licenses/GPL-3");
  ASSERT_GT(text.size(), 30000u);

  const std::vector<Case> cases = {
      {"one", "A"},
      {"same64k", std::string(65536, 'q')},
      {"zeros", std::string(100000, '\0'), 65536, "0 1 2 260"},
      {"random", RandomBytes(70000, 51)},
      {"text", text},
      {"textsmallreads", text + text, 1000},
      {"planted", planted, 65536, "5097 24096"},
      {"period506", period506 + period506 + period506},
      {"period507", period507 + period507 + period507},
      {"skewed", skewed, 0, "", skewedStream},
      {"letters", RandomBytes(100000, 4, 64)},
  };
  auto state = std::make_unique<DeflateState>();
  const std::vector<std::string> got = Walk(dir, *state, cases);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_NE(got[i].find(cases[i].name + " inflates=True |"), std::string::npos) << got[i];

  // One byte: a final block of fixed codes with one symbol.
  EXPECT_NE(got[0].find("| 1F[1] | lits=1 matches=0"), std::string::npos) << got[0];
  // 100,000 zeros: two literals, then matches of 258 at distance 1 (the
  // last one shorter), in one final dynamic block.
  EXPECT_NE(got[2].find("| 2F[390] | lits=2 matches=388 maxdist=1 "), std::string::npos) << got[2];
  EXPECT_NE(got[2].find("| 2:258:1 260:258:1"), std::string::npos) << got[2];
  // Random bytes go stored (a block per 32,767 symbols, a few of them
  // chance matches); 64 letters get codes, a block per 32,767 symbols.
  EXPECT_NE(got[3].find("| 0[3"), std::string::npos) << got[3];
  EXPECT_NE(got[3].find("] 0F["), std::string::npos) << got[3];
  EXPECT_NE(got[10].find("| 2[32767] 2[32767] "), std::string::npos) << got[10];
  for (const std::size_t i : {3, 8})
    for (const char* kind : {" 1[", " 2[", " 1F[", " 2F["}) EXPECT_EQ(got[i].find(kind), std::string::npos) << got[i];
  // Text: dynamic blocks, and well compressed.
  EXPECT_NE(got[4].find("| 2"), std::string::npos) << got[4];
  EXPECT_LT(testsupport::ReadFile(dir.path() + "/text.z").size(), text.size() * 4 / 10);
  // A three-byte repeat 4,097 bytes back is no match, one 4,096 back is.
  EXPECT_NE(got[6].find("far3=0"), std::string::npos) << got[6];
  EXPECT_NE(got[6].find("| 24096:3:4096"), std::string::npos) << got[6];
  // The window slides: a period of 32,506 is matched all along, one of
  // 32,507 is out of reach, so its random bytes stay stored.
  EXPECT_NE(got[7].find("maxdist=32506 "), std::string::npos) << got[7];
  EXPECT_LT(testsupport::ReadFile(dir.path() + "/period506.z").size(), period506.size() * 11 / 10);
  // Lengths are limited to 15 bits.
  EXPECT_NE(got[9].find("| 2F[28655] | lits=28655 matches=0 maxdist=0 far3=0 maxlen=15 "), std::string::npos)
      << got[9];
  for (const std::string& line : got) EXPECT_NE(line.find("far3=0 "), std::string::npos) << line;
}

}  // namespace

namespace {

// Entries listed by the archive after close, with whether each inflates
// (zlib) to data of its recorded CRC-32 and size.
std::string ZipListing(const std::string& archive) {
  return RunPython(R"PY(
import sys, zipfile, zlib, struct
path = sys.stdin.read().strip()
raw = open(path, 'rb').read()
z = zipfile.ZipFile(path)
for i in z.infolist():
    n, m = struct.unpack('<HH', raw[i.header_offset + 26:i.header_offset + 30])
    start = i.header_offset + 30 + n + m
    d = zlib.decompressobj(-15)
    out = d.decompress(raw[start:start + i.compress_size])
    print(i.filename, d.eof and not d.unused_data and len(out) == i.file_size and zlib.crc32(out) == i.CRC,
          i.file_size, i.compress_size)
)PY",
                   archive);
}

TEST(Deflate, AFailedInternalCheckFailsTheEntryAndOnlyThatEntry) {
  if (!testsupport::PythonHas({"zipfile", "zlib"})) GTEST_SKIP() << "no python3";
  TempDir dir;
  const std::string text = dir.Write("text", std::string(3000, 'x') + "abcabcabc");
  const std::string archive = dir.path() + "/a.zip";
  ZipHandle* zip = OpenZipArchive(archive);
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(AddZipEntry(zip, "first", text), zipresult::kOk);
  // The third match of the next entry goes to ct_tally 40,000 bytes back.
  DeflateFaults() = DeflateFaultPlan{3, 0};
  EXPECT_EQ(AddZipEntry(zip, "bad", text), zipresult::kWriteFailed);
  DeflateFaults() = DeflateFaultPlan{};
  EXPECT_EQ(AddZipEntry(zip, "after", text), zipresult::kOk);
  EXPECT_EQ(CloseZipArchive(zip), zipresult::kOk);
  EXPECT_EQ(ZipListing(archive), "first True 3009 26\nafter True 3009 26\n");

  // The check's own text, and no other.
  auto state = std::make_unique<DeflateState>();
  DeflateFaults() = DeflateFaultPlan{1, 0};
  Compress(*state, std::string(1000, 'y'));
  DeflateFaults() = DeflateFaultPlan{};
  ASSERT_NE(state->error, nullptr);
  EXPECT_STREQ(state->error, "ct_tally: bad match");
  Compress(*state, std::string(1000, 'y'));
  EXPECT_EQ(state->error, nullptr);
}

std::vector<double> Normals(std::size_t n, unsigned seed, double decimals) {
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> normal(100.0, 10.0);
  std::vector<double> v(n);
  for (double& x : v) x = decimals > 0 ? std::round(normal(gen) * decimals) / decimals : normal(gen);
  return v;
}

// Ten columns S1..S10 under their titles, the values by rows.
void WriteBook(const std::string& target, const std::vector<double>& values) {
  CWorkbook book;
  CWorksheet* sheet = book.AddSheet("Sheet1");
  sheet->BeginRow();
  for (int j = 1; j <= 10; ++j) sheet->AddTextCell("S" + std::to_string(j), 0);
  for (std::size_t i = 0; i < values.size(); i += 10) {
    sheet->BeginRow();
    for (std::size_t j = 0; j < 10; ++j) sheet->AddNumberCell(values[i + j], 0);
  }
  ASSERT_TRUE(book.Save(target));
}

TEST(Deflate, EveryPartOfATenByOneHundredThousandWorkbookInflatesToItsBytes) {
  if (!testsupport::PythonHas({"zipfile", "zlib"})) GTEST_SKIP() << "no python3";
  TempDir dir;
  const std::string target = dir.path() + "/big.xlsx";
  WriteBook(target, Normals(1000000, 51, 0));
  const std::string listing = ZipListing(target);
  EXPECT_EQ(listing.find(" False "), std::string::npos) << listing;
  EXPECT_NE(listing.find("xl/worksheets/sheet1.xml True "), std::string::npos) << listing;
  EXPECT_NE(listing.find("[Content_Types].xml True "), std::string::npos) << listing;
}

TEST(Deflate, AWorkbookReadsBackExactlyInPandasOpenpyxlAndLibreOffice) {
  if (!testsupport::PythonHas({"numpy", "pandas", "openpyxl"})) GTEST_SKIP() << "no python3 with pandas and openpyxl";
  TempDir dir;
  const std::string target = dir.path() + "/values.xlsx";
  // Six decimals: LibreOffice writes 15 significant digits.
  const std::vector<double> values = Normals(10 * 3000, 7, 1e6);
  WriteBook(target, values);
  dir.Write("values.bin", std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double)));
  const bool office = std::system("command -v soffice >/dev/null 2>&1") == 0;
  const std::string read = RunPython(R"PY(
import sys, os, subprocess, numpy as np, pandas as pd, openpyxl
folder, office = sys.stdin.read().split()
want = np.fromfile(folder + '/values.bin', dtype='<f8').reshape(-1, 10)
book = folder + '/values.xlsx'
frame = pd.read_excel(book, engine='openpyxl')
print('pandas', list(frame.columns) == ['S%d' % j for j in range(1, 11)], np.array_equal(frame.to_numpy(), want))
ws = openpyxl.load_workbook(book, read_only=True).active
rows = list(ws.iter_rows(values_only=True))
print('openpyxl', np.array_equal(np.array(rows[1:], dtype=float), want))
if office == '1':
    subprocess.run(['soffice', '-env:UserInstallation=file://' + folder + '/profile', '--headless', '--convert-to',
                    'csv', '--outdir', folder + '/csv', book], check=True, capture_output=True, timeout=300)
    got = pd.read_csv(folder + '/csv/values.csv')
    print('libreoffice', list(got.columns) == list(frame.columns), np.array_equal(got.to_numpy(), want))
)PY",
                                     dir.path() + (office ? " 1" : " 0"));
  EXPECT_NE(read.find("pandas True True\nopenpyxl True\n"), std::string::npos) << read;
  if (office)
    EXPECT_NE(read.find("libreoffice True True\n"), std::string::npos) << read;
  else
    GTEST_SKIP() << "no soffice: LibreOffice's reading not checked";
}

}  // namespace
