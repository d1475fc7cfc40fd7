// The XML stream writer: items and values in, text out.
#include "xlsx/xml_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "xlsx/xml_text.h"

namespace {

// Runs the steps on a fresh writer and returns the text, including what the writer's destructor
// adds.
std::string Written(const std::function<void(XmlWriter&)>& steps) {
  std::ostringstream out;
  {
    // The inner block destroys the writer before the stream is read; without it, the cases that
    // leave elements open would miss their closing tags.
    XmlWriter x(out);
    steps(x);
  }
  return out.str();
}

TEST(XmlWriter, ItemsMakeElementsAndTheWriterClosesWhatIsLeftOpen) {
  struct Case {
    const char* what;
    std::function<void(XmlWriter&)> steps;
    const char* want;
  };
  // Open leaves the start tag pending. Close on a pending tag gives "/>", while after EndStart it
  // gives a full end tag even with no text between. With an empty name, the values written next
  // build the name, so "r" and 7 make r7, until the first attribute ends it.
  const Case cases[] = {
      {"attribute then close", [](XmlWriter& x) { x.Open("a").Attribute("x", "1").Close(); }, "<a x=\"1\"/>"},
      {"text", [](XmlWriter& x) { x.Open("a").EndStart().WriteText("t").Close(); }, "<a>t</a>"},
      {"ended start tag, no text", [](XmlWriter& x) { x.Open("a").EndStart().Close(); }, "<a></a>"},
      {"nested", [](XmlWriter& x) { x.Open("a").Open("b").Attribute("c", 2).Close().Close(); }, "<a><b c=\"2\"/></a>"},
      {"destroyed with b pending", [](XmlWriter& x) { x.Open("a").Open("b"); }, "<a><b/></a>"},
      {"destroyed inside a's text", [](XmlWriter& x) { x.Open("a").EndStart().WriteText("t"); }, "<a>t</a>"},
      {"attribute outside a start tag lands as text",
       [](XmlWriter& x) { x.Open("a").EndStart().Write(XmlItem::InitAttribute("z")).WriteText("v"); }, "<a>v</a>"},
      {"name from values", [](XmlWriter& x) { x.Open("").WriteText("r").WriteInt(7).Attribute("k", "v").Close(); },
       "<r7 k=\"v\"/>"},
      {"markup escaped", [](XmlWriter& x) { x.Open("a").Attribute("q", "\"<&>").EndStart().WriteText("x<y&z"); },
       "<a q=\"&quot;&lt;&amp;&gt;\">x&lt;y&amp;z</a>"},
      {"typed values",
       [](XmlWriter& x) {
         // 4000000000 does not fit a signed 32-bit integer, so a signed conversion would show up
         // as a negative number.
         x.Open("a").EndStart().WriteInt(-5).WriteText(" ").WriteUnsigned(4000000000u).WriteText(" ");
         x.WriteUnsigned64(18446744073709551615ull).WriteText(" ").WriteDouble(14.03);
       },
       "<a>-5 4000000000 18446744073709551615 14.03</a>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.steps), c.want) << c.what;
}

TEST(XmlWriter, OneDeclarationAndOnlyBeforeTheFirstElement) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
  // The second declaration is dropped, and so is the one written while a's start tag is pending,
  // which still ends as "<a/>".
  EXPECT_EQ(Written([](XmlWriter& x) {
              x.Write(XmlItem::InitDeclaration()).Write(XmlItem::InitDeclaration());
              x.Open("a").Write(XmlItem::InitDeclaration());
            }),
            decl + "<a/>");
  // Closing the root does not make a declaration possible again.
  EXPECT_EQ(Written([](XmlWriter& x) { x.Open("a").EndStart().Close().Write(XmlItem::InitDeclaration()); }),
            "<a></a>");
}

TEST(XmlWriter, DoublesGoOutInTheShortestFormThatReadsBack) {
  // Mixes everyday values with the edges: 1e300, and 5e-324, the smallest positive double.
  const double values[] = {0.25, 1234567.891, 0.1, 1.0 / 3.0, -2.5, 1e-5, 1e300, 5e-324, 100000000.0,
                           1234568.2243333333};
  for (const double v : values) {
    const std::string text = Written([&](XmlWriter& x) { x.WriteDouble(v); });
    // An exact comparison is meant here: the text must read back to the same double, not to a near
    // one.
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    // The longest case needs 24 characters: a sign, 17 digits, a point and an exponent such as
    // e+308.
    EXPECT_LE(text.size(), 24u) << text;
  }
  // Reading back would also accept a 17-digit form, so these two lines pin the short text itself.
  EXPECT_EQ(Written([](XmlWriter& x) { x.WriteDouble(1234567.891); }), "1234567.891");
  EXPECT_EQ(Written([](XmlWriter& x) { x.WriteDouble(0.25); }), "0.25");
}

TEST(XmlText, Utf8IsKeptOtherBytesAreWindows1252AndForbiddenCharactersGo) {
  struct Case {
    std::string in, want;
  };
  // Bytes that do not form valid UTF-8 are converted one at a time: the three surrogate bytes
  // become three characters. The explicit length 8 keeps the embedded NUL in the input. Literals
  // are split before "e" because it would be read as a further hex digit. A carriage return
  // becomes a character reference, as XML parsers turn a raw one into a line feed.
  const Case cases[] = {
      {"plain", "plain"},
      {"Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC"},  // UTF-8 kept
      {"caf\xE9 \x80 \x93", "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9C"},                  // 1252: é € “
      {"\xC3", "\xC3\x83"},                     // a cut sequence is a 1252 byte
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // a surrogate is no UTF-8
      {std::string("a\0b\x01\x1F\tc\n", 8), "ab\tc\n"},  // controls XML forbids
      {"\xEF\xBF\xBE!", "!"},                   // U+FFFE
      {"a\rb", "a&#13;b"},
      {"R&D <1> \"q\"", "R&amp;D &lt;1&gt; &quot;q&quot;"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeXmlText(c.in), c.want) << c.in;
}

}  // namespace
