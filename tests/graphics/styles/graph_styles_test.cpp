// Style definitions, style lookups, font specs and the font-face table.
#include <gtest/gtest.h>

#include <string>

#include "core/messages/errors.h"
#include "core/messages/message_file.h"
#include "core/messages/message_mode.h"
#include "graphics/styles/font_faces.h"
#include "graphics/styles/graph_font_spec.h"
#include "graphics/styles/graph_style_tables.h"
#include "graphics/styles/parse_graph_style.h"
#include "tests/support/oracle.h"

namespace {

// Feeds definition strings such as "LINE_BW_5=3,0.5,-2" to ParseGraphStyle and checks what they
// leave in the process-wide tables behind TheGraphStyleTables. A refused definition comes back two
// ways: its text reaches Capture, which keeps it in lastMessage, and an InterruptException unwinds
// to the test. GraphStyleTest sets up that route and saves the tables first, so a test that
// changes them or expects an error has to use it. The plain TEST cases work on objects of their
// own.
std::string lastMessage;
int Capture(const char* text) {
  lastMessage = text;
  return 0;
}

// Errors are shown through a capturing hook and thrown straight back;
// the style tables are put back as they were afterwards.
class GraphStyleTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
    savedMode_ = SetMessageMode(kMessageAlert);
    savedHook_ = SetMessageHook(Capture);
    saved_ = TheGraphStyleTables();
    lastMessage.clear();
  }
  void TearDown() override {
    TheGraphStyleTables() = saved_;
    SetMessageHook(savedHook_);
    SetMessageMode(savedMode_);
    CloseMessageFile();
  }
  // The message an error raised by the definition shows; "" when none.
  static std::string Refusal(const char* definition) {
    lastMessage.clear();
    try {
      // An accepted definition falls through to the empty return, which matches none of the
      // expected messages, so wrongly accepted input fails in the caller.
      ParseGraphStyle(definition);
    } catch (const InterruptException&) {
      // EXPECT and not ASSERT: googletest's ASSERT macros return without a value and do not
      // compile in a function that returns a string.
      EXPECT_EQ(LastMessageNumber(), 1225) << definition;
      return lastMessage;
    }
    return "";
  }

 private:
  GraphStyleTables saved_;
  int savedMode_ = 0;
  MessageHookFn savedHook_ = nullptr;
};

TEST_F(GraphStyleTest, DefinitionsChangeOneVariantOfOneStyle) {
  GraphStyleTables& t = TheGraphStyleTables();
  const GraphLineStyle before3 = t.GetLineStyle(3);
  EXPECT_EQ(ParseGraphStyle("line_color_3=2,FF0000,1.5"), 1);
  GraphLineStyle line = t.GetLineStyle(3);
  EXPECT_EQ(line.colorPattern, 2);
  EXPECT_EQ(line.colorRGB, 0xFF0000);
  EXPECT_DOUBLE_EQ(line.colorThickness, 1.5);
  EXPECT_EQ(line.bwPattern, before3.bwPattern);
  EXPECT_DOUBLE_EQ(line.gray, before3.gray);

  // Fill 12 is built in as colour (1, 0000FF) and black-and-white (2, 0.7).
  EXPECT_EQ(ParseGraphStyle("FILL_BW_12=4,0.25"), 1);
  const GraphFillStyle fill = t.GetFillStyle(12);
  EXPECT_EQ(fill.bwPattern, 4);
  EXPECT_DOUBLE_EQ(fill.gray, 0.25);
  EXPECT_EQ(fill.colorPattern, 1);
  EXPECT_EQ(fill.colorRGB, 0x0000FF);

  EXPECT_EQ(ParseGraphStyle("LINE_BW_5=3,0.5,-2"), 1);
  EXPECT_DOUBLE_EQ(t.GetLineStyle(5).bwThickness, 0);  // a negative thickness is 0

  // The name is in mixed case here, as it was in lower case for line style 3. The filled flag is
  // normalised: the 2 reads back as 1.
  EXPECT_EQ(ParseGraphStyle("Symbol_Bw_7=11,0.3,2"), 1);
  const GraphSymbolStyle symbol = t.GetSymbolStyle(7);
  EXPECT_EQ(symbol.bwShape, 11);
  EXPECT_DOUBLE_EQ(symbol.gray, 0.3);
  EXPECT_EQ(symbol.bwFilled, 1);
  EXPECT_EQ(symbol.colorRGB, 0xFFFF00);

  // Symbol 30 is the style drawn for 30: symbol 1.
  EXPECT_EQ(ParseGraphStyle("SYMBOL_COLOR_30=5,00FF00,1"), 1);
  EXPECT_EQ(t.GetSymbolStyle(1).colorShape, 5);
  EXPECT_EQ(t.GetSymbolStyle(1).colorRGB, 0x00FF00);
  EXPECT_EQ(t.GetSymbolStyle(30).colorShape, 5);
  EXPECT_EQ(t.GetSymbolStyle(29).colorRGB, 0x0000FF);  // its neighbour untouched
}

TEST_F(GraphStyleTest, RefusalsShowTheMessageAndTheOffendingText) {
  // The case 5x shows that the whole suffix must be a number; nan and 1e999 show that a thickness
  // must be finite, the latter being too large for a double.
  struct Case {
    const char* definition;
    const char* message;
  } cases[] = {
      {"LINE_COLOR_31=1,FF,1", "1225 Needs Number>0 and <=30 as third part of style 31"},
      {"LINE_COLOR_5x=1,FF,1", "1225 Needs Number>0 and <=30 as third part of style 5x"},
      {"LINE_COLOR_0=1,FF,1", "1225 Needs Number>0 and <=30 as third part of style 0"},
      {"LINE_BW_3=9,0.5,1", "1225 Needs Line pattern>=0 and <=7 9"},
      {"LINE_BW_3=-1,0.5,1", "1225 Needs Line pattern>=0 and <=7 -1"},
      {"LINE_COLOR_3=1,FF,nan", "1225 Needs Line thickness as a finite number nan"},
      {"LINE_BW_3=1,0.5,1e999", "1225 Needs Line thickness as a finite number 1e999"},
      {"SYMBOL_COLOR_4=3,GG,1", "1225 COLOR styles need RGB (hexadecimal) color GG"},
      {"SYMBOL_BW_4=3,1.2,1", "1225 BW styles need gray level >=0 and <=1 1.2"},
      {"LINE_COLOR_2=1,FF", "1225 LINE_COLOR_nn= needs pattern,color,thickness"},
      {"SYMBOL_COLOR_2=1,FF", "1225 SYMBOL_COLOR_nn= needs pattern,color,filled"},
      {"FILL_BW_2=1", "1225 Needs FILL_BW_nn= needs pattern,gray"},
      {"FILL_COLOR_2=7,FF", "1225 Fill pattern>=0 and <=6 7"},
      {"SYMBOL_BW_2=13,0,0", "1225 Symbol pattern>=0 and <=12 13"},
      {"BAR_COLOR_2=1,FF,1", "1225 Needs LINE|FILE|SYMBOL as first part of style BAR"},
      {"LINE_GRAY_2=1,FF,1", "1225 Needs COLOR|BW as second part of style GRAY"},
      {"LINE_COLOR", "1225 should have form \"LINE|FILL|SYMBOL_COLOR|BW_NN=style description\" LINE_COLOR"},
  };
  const GraphStyleTables before = TheGraphStyleTables();
  for (const Case& c : cases) {
    std::string shown = Refusal(c.definition);
    // An empty offending text leaves a blank at the end.
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    EXPECT_EQ(shown, c.message) << c.definition;
  }
  // Nothing changed, not even a part of a refused definition.
  for (int n = 0; n <= 30; ++n) {
    // LINE_BW_3=1,0.5,1e999 fails only at its last part, so a parser that stored each part as it
    // read it would already have written pattern 1 to style 3.
    EXPECT_EQ(TheGraphStyleTables().GetLineStyle(n).bwPattern, before.GetLineStyle(n).bwPattern);
    EXPECT_EQ(TheGraphStyleTables().GetFillStyle(n).colorPattern, before.GetFillStyle(n).colorPattern);
  }
  EXPECT_EQ(TheGraphStyleTables().GetSymbolStyle(4).colorShape, before.GetSymbolStyle(4).colorShape);
}

TEST(GraphStyleTables, LookupsWrapLargeNumbers) {
  const GraphStyleTables t;
  // Numbers 0 to 30 stand for themselves and larger ones repeat 1 to 30: (61 - 1) % 30 + 1 = 1.
  // The 15 for -1 is what the same formula gives in unsigned 32-bit arithmetic: 4294967294 % 30 is
  // 14, plus 1.
  struct Case {
    int n, line;
  } lines[] = {{0, 0}, {30, 30}, {37, 7}, {31, 1}, {60, 30}, {61, 1}, {-1, 15}};
  for (const Case& c : lines) EXPECT_EQ(GraphStyleTables::LineOrFillIndex(c.n), c.line) << c.n;
  EXPECT_EQ(t.GetLineStyle(37).bwPattern, t.GetLineStyle(7).bwPattern);
  EXPECT_EQ(t.GetFillStyle(45).colorRGB, t.GetFillStyle(15).colorRGB);
  EXPECT_EQ(t.GetFillStyle(45).colorRGB, 0x00FFFF);
  // Symbols 1 to 29 repeat, so 58 gives 29 and 59 gives 1. For 0 the formula (n - 1) % 29 + 1
  // starts from 4294967295 when unsigned, whose remainder 15 leads to 16.
  struct SymbolCase {
    int n, symbol;
  } symbols[] = {{1, 1}, {29, 29}, {30, 1}, {59, 1}, {58, 29}, {0, 16}};
  for (const SymbolCase& c : symbols) EXPECT_EQ(GraphStyleTables::SymbolIndex(c.n), c.symbol) << c.n;
  EXPECT_EQ(t.GetSymbolStyle(30).colorRGB, 0x000000);
  EXPECT_EQ(t.GetSymbolStyle(29).colorRGB, 0x0000FF);
  EXPECT_EQ(t.GetLineStyle(0).colorThickness, 0);
}

// The face table lives for the process: every case that adds to it is here,
// in order.
TEST_F(GraphStyleTest, FontFacesAndSpecs) {
  EXPECT_EQ(FindOrAddFontFace(nullptr), 0);
  EXPECT_EQ(GetFontFaceNameByIndex(0), "Helvetica");
  EXPECT_EQ(FindOrAddFontFace("Arial"), 1);
  EXPECT_EQ(FindOrAddFontFace("arial"), 2);  // case counts
  EXPECT_EQ(FindOrAddFontFace("Arial"), 1);
  EXPECT_EQ(FindOrAddFontFace("Helvetica"), 0);
  EXPECT_EQ(GetFontFaceNameByIndex(3), "");

  std::string text;
  // 0x1118 splits into face 1 in bits 12 to 15, bold 0x100 and size 0x18 = 24; italic is 0x200.
  GraphFontSpec::Describe(0x1118, text);
  EXPECT_EQ(text, "Arial,24,Bold");
  // Describe appends, so a prefix already in the string stays.
  text = "HEA=";
  GraphFontSpec::Describe(0x212, text);
  EXPECT_EQ(text, "HEA=Helvetica,18,Italic");
  text.clear();
  GraphFontSpec::Describe(0x2F0E, text);  // bits 10 and 11 say nothing here
  EXPECT_EQ(text, "arial,14,Bold,Italic");
  EXPECT_EQ(GetFontFaceName(0x2F0E), "arial");

  // Indexes 0 to 2 are taken, so these thirteen fill the table to the 16 faces that a four-bit
  // index can name.
  for (int i = 3; i < 16; ++i) EXPECT_EQ(FindOrAddFontFace(("Face" + std::to_string(i)).c_str()), i);
  lastMessage.clear();
  try {
    FindOrAddFontFace("Garamond");
    ADD_FAILURE() << "a 17th face was taken";
  } catch (const InterruptException&) {
    EXPECT_EQ(LastMessageNumber(), 1225);
    EXPECT_NE(lastMessage.find("Garamond"), std::string::npos) << lastMessage;
  }
  EXPECT_EQ(FindOrAddFontFace("Face15"), 15);  // known faces are still found
}

TEST(GraphFontSpec, PacksSizeStyleAndFace) {
  GraphFontSpec f(0x118);
  EXPECT_EQ(f.Size(), 24);
  EXPECT_TRUE(f.Bold());
  EXPECT_FALSE(f.Italic());
  // Each setter must leave the other fields alone: size 127 is 0x7F, italic 0x200 and face 3 is
  // 0x3000, together 0x327F.
  f.SetSize(127);
  f.SetBold(false);
  f.SetItalic(true);
  f.SetFaceIndex(3);
  EXPECT_EQ(f.Get(), 0x327F);
  f.Set(0x1C0E);  // bits 10-11 carried along
  f.SetFaceIndex(17);
  EXPECT_EQ(f.Get(), 0x1C0E);
  // A spec is 16 bits wide; the 1 above them is dropped.
  EXPECT_EQ(GraphFontSpec(0x12345).Get(), 0x2345);
}

}  // namespace
