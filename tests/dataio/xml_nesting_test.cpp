// The nesting measure taken before tinyxml parses a text: it must never
// count shallower than the parser nests, whatever the text holds.
#include "dataio/xml_nesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <tinyxml.h>

namespace {

std::string Repeat(const std::string& part, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += part;
  return text;
}

TEST(XmlNesting, CountsOpenElementsOnly) {
  const struct {
    std::string text;
    int most;
    bool within;
  } cases[] = {
      {"<a><b><c/></b></a>", 3, true},
      {"<a><b><c/></b></a>", 2, false},
      {"<a><b><c></c></b></a>", 2, false},
      {"<a>" + Repeat("<b/>", 1000) + "</a>", 2, true},
      {"<a>" + Repeat("<b></b>", 1000) + "</a>", 2, true},
      // Comments, CDATA, declarations and quoted values open nothing.
      {"<?xml version=\"1.0\"?><!DOCTYPE x><a><!-- <b><c> --><![CDATA[<b><c>]]></a>", 1, true},
      {"<a x=\"/>\" y='>'><b/></a>", 2, true},
      // What the parser takes for no element opens nothing, unclosed quote or not.
      {"<a>" + Repeat("<\"><1><>", 300) + "<b/></a>", 2, true},
      {"<a><\">" + Repeat("<b>", 300), 256, false},
      // A quote-hidden "/>" closes nothing; a text cut inside a tag still opens it.
      {"<a x=\"/>\"><b x=\"/>\">", 1, false},
      {"<a><b", 1, false},
      // Unbalanced end tags do not let a later run count from below zero.
      {"</a></a></a><a><b></b></a>", 1, false},
      // A UTF-8 lead byte takes the '<' after it into its character: what
      // follows is no comment, and the elements in it count.
      {"<a>\xD1<!-- " + Repeat("<b>", 300) + " -->", 256, false},
      {Repeat("<a>", 100000), 256, false},
      {Repeat("<a x='1'>", 256) + Repeat("</a>", 256), 256, true},
  };
  for (const auto& c : cases) EXPECT_EQ(XmlNestingWithin(c.text, c.most), c.within) << c.text.substr(0, 80);
}

int ElementDepth(const TiXmlNode& node) {
  int deepest = 0;
  for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling())
    deepest = std::max(deepest, ElementDepth(*child));
  return deepest + (node.ToElement() ? 1 : 0);
}

// Whatever the measure lets through, tinyxml parses without nesting deeper
// than the measure allows: the parse of a deep text is checked by the
// depth of the tree it built.
TEST(XmlNesting, NeverShallowerThanTheParser) {
  const std::string texts[] = {
      "<a>" + Repeat("<b x=\"1\">", 300) + Repeat("</b>", 300) + "</a>",
      Repeat("<a><!-- x -->", 300),
      Repeat("<a y='>'>", 300),
      Repeat("<a/><a>", 300),
      Repeat("<a><![CDATA[x]]>", 300),
  };
  for (const std::string& text : texts) {
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const int depth = ElementDepth(document);
    ASSERT_GT(depth, 200) << text.substr(0, 60);
    EXPECT_EQ(XmlNestingWithin(text, depth - 1), false) << text.substr(0, 60) << " depth " << depth;
  }
}

// A text that stops inside a UTF-8 sequence: the parser takes the lead
// byte's whole sequence, so it must find zero bytes past the end, not the
// next heap block (the sanitizer build catches a read beyond the copy).
TEST(XmlNesting, ParseOfATextCutInsideACharacterStaysInsideIt) {
  const std::string cuts[] = {"<a>x\xF0", "<a b='\xF4", "<a>\xE2\x82", "<\xF0"};
  for (const std::string& cut : cuts) {
    const std::string text(cut.data(), cut.size());  // no room past its end
    TiXmlDocument document;
    EXPECT_TRUE(ParseXmlWithin(document, text));
    EXPECT_TRUE(document.Error()) << cut;
  }
  TiXmlDocument deep;
  EXPECT_FALSE(ParseXmlWithin(deep, Repeat("<a>", 300)));
  EXPECT_EQ(deep.RootElement(), nullptr);
}

}  // namespace
