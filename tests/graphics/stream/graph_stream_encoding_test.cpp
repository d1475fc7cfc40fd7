// The value encodings of graph streams, byte for byte, and the records of
// a stream decoded back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/stream/graph_opcodes.h"
#include "graphics/stream/graph_stream_reader.h"
#include "graphics/stream/graph_stream_writer.h"
#include "graphics/stream/graph_value_encoding.h"
#include "tests/support/graph_stream_decoder.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using EncodedBytes = std::vector<unsigned char>;

TEST(GraphValueEncoding, FractionsAreTruncatedSixteenBitMultiplesOf65535) {
  struct Case {
    double v;
    unsigned bits;
  } cases[] = {{0.5, 32767}, {1.0, 65535}, {0.0, 0}, {0.25, 16383}, {1e-6, 0}, {-0.5, 32769}};
  for (const Case& c : cases) {
    EXPECT_EQ(graphstream::FractionBits(c.v), c.bits) << c.v;
  }
  EXPECT_DOUBLE_EQ(graphstream::FractionValue(32767), 32767.0 / 65535.0);
  // No value, however wild, is undefined behaviour.
  EXPECT_EQ(graphstream::FractionBits(1e300), 0);
}

TEST(GraphValueEncoding, WriterBytes) {
  struct Case {
    const char* what;
    void (*write)(GraphStreamWriter&);
    EncodedBytes bytes;
  } cases[] = {
      {"fixed -1", [](GraphStreamWriter& w) { w.Fixed(-1); }, {0x01, 0x00, 0xFF, 0xFF}},
      {"fixed 2.5", [](GraphStreamWriter& w) { w.Fixed(2.5); }, {0xFD, 0x7F, 0x02, 0x00}},  // 163837
      {"short -2", [](GraphStreamWriter& w) { w.Short(-2); }, {0xFE, 0xFF}},
      {"int32 258", [](GraphStreamWriter& w) { w.Int32(258); }, {0x02, 0x01, 0x00, 0x00}},
      {"point", [](GraphStreamWriter& w) { w.Point(0.5, 1); }, {0xFF, 0x7F, 0xFF, 0xFF}},
      {"blank string", [](GraphStreamWriter& w) { w.String("    "); }, {0x00}},
      {"empty string", [](GraphStreamWriter& w) { w.String(""); }, {0x00}},
      {"trimmed string", [](GraphStreamWriter& w) { w.String("  a b "); }, {'a', ' ', 'b', 0x00}},
      {"font", [](GraphStreamWriter& w) { w.Font(0x1118, "Arial"); }, {0x18, 0x11, 'A', 'r', 'i', 'a', 'l', 0x00}},
      {"header", [](GraphStreamWriter& w) { w.Header(600, 450); },
       {0x56, 0x56, 0x12, 0x12, 0x58, 0x02, 0x00, 0x00, 0xC2, 0x01, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    EncodedBytes out;
    GraphStreamWriter w(out);
    c.write(w);
    EXPECT_EQ(out, c.bytes) << c.what;
  }
}

TEST(GraphValueEncoding, LongTextsAreCutTo255OnWritingAndReading) {
  EncodedBytes out;
  GraphStreamWriter w(out);
  w.String(std::string(300, 'x'));
  ASSERT_EQ(out.size(), 256u);
  EXPECT_EQ(out.back(), 0);

  // A hostile stream: a 400-character string, then a short. The reader
  // keeps 255 characters and is left just after the NUL.
  EncodedBytes hostile(400, 'y');
  hostile.push_back(0);
  hostile.push_back(7);
  hostile.push_back(0);
  GraphMemorySource source(hostile.data(), hostile.size());
  GraphStreamReader reader(source);
  std::string text;
  ASSERT_TRUE(reader.String(text));
  EXPECT_EQ(text, std::string(255, 'y'));
  std::int16_t next = 0;
  ASSERT_TRUE(reader.Short(next));
  EXPECT_EQ(next, 7);

  EncodedBytes unterminated = {'a', 'b'};
  GraphMemorySource cut(unterminated.data(), unterminated.size());
  GraphStreamReader cutReader(cut);
  EXPECT_FALSE(cutReader.String(text));
}

TEST(GraphValueEncoding, ReaderGivesBackWhatTheWriterWrote) {
  EncodedBytes out;
  GraphStreamWriter w(out);
  w.Header(0, 7);
  w.Font(0xF20E, "  Courier New ");
  w.Fixed(-0.75);
  w.Fraction(0.8);
  w.Short(-32768);
  GraphMemorySource source(out.data(), out.size());
  GraphStreamReader r(source);
  std::int32_t width = -1, height = -1, spec = 0;
  std::string face;
  double fixed = 0, fraction = 0;
  std::int16_t s = 0;
  ASSERT_TRUE(r.Header(width, height));
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 7);
  ASSERT_TRUE(r.Font(spec, face));
  EXPECT_EQ(spec, 0xF20E);
  EXPECT_EQ(face, "Courier New");
  ASSERT_TRUE(r.Fixed(fixed));
  EXPECT_DOUBLE_EQ(fixed, -49151.0 / 65535.0);
  ASSERT_TRUE(r.Fraction(fraction));
  EXPECT_DOUBLE_EQ(fraction, 52428.0 / 65535.0);
  ASSERT_TRUE(r.Short(s));
  EXPECT_EQ(s, -32768);
  EXPECT_FALSE(r.Short(s));

  EncodedBytes wrongMagic = {0x56, 0x56, 0x12, 0x13, 0, 0, 0, 0, 0, 0, 0, 0};
  GraphMemorySource bad(wrongMagic.data(), wrongMagic.size());
  GraphStreamReader badReader(bad);
  EXPECT_FALSE(badReader.Header(width, height));
}

TEST(GraphOpcodeCatalogue, ListedIgnoredAndPageEnding) {
  EXPECT_EQ(ClassifyGraphOpcode(graphop::kTransform), GraphOpcodeKind::kRecord);
  EXPECT_STREQ(FindGraphOpcode(graphop::kTransform)->layout, "xxxxxx");
  for (int op : {9, 10, 11, 12, 18, 21, 22, 23, 46, 47, 55, 70, 85, 87, 127})
    EXPECT_EQ(ClassifyGraphOpcode(op), GraphOpcodeKind::kIgnored) << op;
  for (int op : {128, 200, 255}) EXPECT_EQ(ClassifyGraphOpcode(op), GraphOpcodeKind::kEndsPage) << op;
  EXPECT_EQ(FindGraphOpcode(60), nullptr);
}

// One record of each shape, written with the writer and decoded back.
TEST(GraphStreamDecoder, DecodesEveryPayloadShape) {
  EncodedBytes out;
  GraphStreamWriter w(out);
  w.Header(600, 450);
  w.Opcode(graphop::kRotation);
  w.Short(0);
  w.Opcode(graphop::kTransform);
  for (double v : {0.5, 0.0, 0.25, 0.0, 1.0, -0.125}) w.Fixed(v);
  w.Opcode(60);  // ignored, consumes nothing
  w.Opcode(graphop::kHeader);
  w.Font(0x118, "Helvetica");
  w.String("Real GDP");
  w.Opcode(graphop::kVerticalAxis);
  w.Font(0x12, "Helvetica");
  w.Short(2);
  w.Short(graphop::kOverlayLeft);
  w.Short(0);
  w.String("0");
  w.String("10");
  w.Fixed(0);
  w.Fixed(1);
  for (const char* label : {"0", "5", "10"}) w.String(label);
  w.Short(3);
  w.Fraction(0.5);
  w.Opcode(graphop::kLineSeries);
  w.Short(1);
  w.Int32(1);
  w.Int32(2);
  w.Short(1);
  w.Short(1);
  w.Short(0);
  w.Fixed(0);
  w.Short(4);
  w.Int32(1);
  w.Fraction(0.25);
  w.Int32(2);
  w.Fraction(1);
  w.Int32(-1);
  w.Opcode(graphop::kBarSeries);
  w.Short(2);
  w.Int32(5);
  w.Int32(6);
  w.Short(3);
  w.Short(1);
  w.Short(0);
  w.Fixed(0);
  w.Short(1);
  w.Short(2);
  w.Short(0);
  w.Fraction(0.5);
  w.Short(-1);
  w.Short(-1);
  w.Opcode(graphop::kScatterSeries);
  w.Short(5);
  w.Short(1);
  w.Int32(2);
  w.Short(1);
  w.Fixed(0.5);
  w.Short(2);
  w.Short(1);
  w.Point(0.5, 0.75);
  w.Short(-1);
  w.Short(0);
  w.Opcode(graphop::kEntryShading);
  for (int v : {0, 3, -1, 7, -1}) w.Int32(v);
  w.Opcode(graphop::kHorizontalValueLabels);
  w.Font(0x12, "Helvetica");
  w.Short(0);
  w.Short(1);
  w.Short(0);
  w.Short(1);
  w.Fraction(0.5);
  w.String("mid");
  w.Short(-1);
  w.Opcode(graphop::kKey);
  w.Font(0xE, "Helvetica");
  w.Short(1);
  for (int v : {2, 1, 1}) w.Short(v);
  w.Fixed(0);
  w.Fixed(0);
  w.Short(3);
  w.Short(0);
  w.String("GDP");
  w.Opcode(graphop::kPageGridLabels);
  w.Font(0x112, "Helvetica");
  for (int v : {1, 1, 0, 2, 2, 1}) w.Short(v);
  for (const char* label : {"r1", "c1", "c2"}) w.String(label);
  w.Opcode(graphop::kBuildEnd);
  w.Opcode(graphop::kMarker1);

  const testsupport::DecodedGraph graph = testsupport::DecodeGraphStream(out);
  EXPECT_EQ(graph.width, 600);
  EXPECT_EQ(graph.height, 450);
  std::vector<std::string> lines;
  for (const testsupport::GraphRecord& r : graph.records) lines.push_back(r.Text());
  const std::vector<std::string> expected = {
      "5 ROTATION 0",
      "4 TRANSFORM 0.5000 0.0000 0.2500 0.0000 1.0000 -0.1250",
      "60 IGNORED",
      "32 HEADER font(0x0118,\"Helvetica\") \"Real GDP\"",
      "27 VAXIS font(0x0012,\"Helvetica\") 2 257 0 \"0\" \"10\" 0.0000 1.0000 \"0\" \"5\" \"10\" 3 0.5000",
      "37 LINES 1 1 2 1 1 0 0.0000 4 1 0.2500 2 1.0000 -1",
      "38 BARS 2 5 6 3 1 0 0.0000 1 2 0 0.5000 -1 -1",
      "36 SCATTER 5 1 2 1 0.5000 2 1 0.5000 0.7500 -1 0",
      "44 SHADING 0 3 -1 7 -1",
      "54 HVALUES font(0x0012,\"Helvetica\") 0 1 0 1 0.5000 \"mid\" -1",
      "40 KEY font(0x000E,\"Helvetica\") 1 2 1 1 0.0000 0.0000 3 0 \"GDP\"",
      "43 PAGELABELS font(0x0112,\"Helvetica\") 1 1 0 2 2 1 \"r1\" \"c1\" \"c2\"",
      "25 BUILDEND",
      "1 MARKER1",
  };
  EXPECT_EQ(lines, expected);
}

TEST(GraphStreamDecoder, RefusesAStreamNotDecodingToItsLastByte) {
  EncodedBytes good;
  GraphStreamWriter w(good);
  w.Header(0, 0);
  w.Opcode(graphop::kMoveTo);
  w.Point(0.5, 0.5);
  ASSERT_EQ(testsupport::DecodeGraphStream(good).records.size(), 1u);

  EncodedBytes cut(good.begin(), good.end() - 1);  // the point's last byte missing
  EXPECT_THROW(testsupport::DecodeGraphStream(cut), std::runtime_error);
  EncodedBytes trailing = good;
  trailing.push_back(200);  // a page end and then nothing: not a record
  trailing.push_back(0);
  EXPECT_THROW(testsupport::DecodeGraphStream(trailing), std::runtime_error);
  EncodedBytes noNul = good;
  noNul.push_back(graphop::kHeader);
  noNul.insert(noNul.end(), {0x18, 0x01, 'H', 0, 'a', 'b'});
  EXPECT_THROW(testsupport::DecodeGraphStream(noNul), std::runtime_error);
  EncodedBytes headless(good.begin() + 12, good.end());
  EXPECT_THROW(testsupport::DecodeGraphStream(headless), std::runtime_error);
  // A count larger than the data left.
  EncodedBytes hugeCount = good;
  hugeCount.push_back(graphop::kCategoryLabels);
  hugeCount.insert(hugeCount.end(), {0x12, 0x00, 0});
  for (int i = 0; i < 5; ++i) hugeCount.insert(hugeCount.end(), {0, 0});
  hugeCount.insert(hugeCount.end(), {0xFF, 0x7F});
  EXPECT_THROW(testsupport::DecodeGraphStream(hugeCount), std::runtime_error);
}

TEST(GraphStreamDecoder, GraphsAppendedOneAfterAnother) {
  EncodedBytes two;
  GraphStreamWriter w(two);
  w.Header(600, 450);
  w.Opcode(graphop::kMarker1);
  w.Header(300, 200);
  w.Opcode(graphop::kMarker1);
  const testsupport::DecodedGraph graph = testsupport::DecodeGraphStream(two);
  ASSERT_EQ(graph.records.size(), 3u);
  EXPECT_EQ(graph.records[1].Text(), "GRAPH 300 200");
}

TEST(ZgfRecordsTool, PrintsOneRecordALineAndRefusesACutFile) {
  EncodedBytes out;
  GraphStreamWriter w(out);
  w.Header(600, 450);
  w.Opcode(graphop::kFooter);
  w.Font(0x12, "Helvetica");
  w.String("Source: \"ours\"");
  w.Opcode(graphop::kMarker1);
  testsupport::TempDir dir;
  const std::string file = dir.Write("g.zgf", std::string(out.begin(), out.end()));
  const std::string tool = testsupport::BuildDir() + "/zgf_records";
  ASSERT_EQ(std::system((tool + " " + file + " > " + dir.path() + "/records.txt").c_str()), 0);
  EXPECT_EQ(testsupport::ReadFile(dir.path() + "/records.txt"),
            "GRAPH 600 450\n45 FOOTER font(0x0012,\"Helvetica\") \"Source: \\\"ours\\\"\"\n1 MARKER1\n");
  const std::string cut = dir.Write("cut.zgf", std::string(out.begin(), out.end() - 3));
  EXPECT_NE(std::system((tool + " " + cut + " > /dev/null 2>&1").c_str()), 0);
}

}  // namespace
