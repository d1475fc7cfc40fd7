// Attribute values of the web-service replies: quotes, entities and the
// destination's size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dataio/sources/quoted_xml_value.h"

namespace {

// Checks that the value copier stops at the quote that opened the value, decodes entities, turns
// unknown ones into a space and leaves a lone ampersand alone.
TEST(QuotedXmlValue, QuotesEntitiesAndSize) {
  const std::string thirty(30, 'x');
  const struct {
    std::string source;
    // The size includes the terminating null: 3 leaves room for "ab", or for two decoded
    // ampersands.
    int size;
    const char* want;
  } cases[] = {
      {"'Bonds &amp; Notes' rest", 81, "Bonds & Notes"},
      {"\"say &quot;hi&quot;\" id=\"X\"", 81, "say \"hi\""},
      {"\"&lt;&gt;&apos;\"", 81, "<>'"},
      {"\"\" title=\"T\"", 81, ""},
      {"\"a&nbsp;b\"", 81, "a b"},
      {"\"a&" + thirty + ";b\"", 81, "a b"},
      {"\"fish & chips\"", 81, "fish & chips"},
      {"\"AT&T\" x=\"a;\"", 81, "AT&T"},
      {"\"abcdef\"", 3, "ab"},
      {"\"&amp;&amp;&amp;\"", 3, "&&"},
      {"unquoted&amp;to the end", 81, "unquoted&to the end"},
      {"'it\"s'", 81, "it\"s"},
  };
  for (const auto& c : cases) {
    char out[81];
    // The filler makes a missing terminator show up as trailing # characters.
    std::memset(out, '#', sizeof out);
    CopyQuotedXmlValue(out, c.source.c_str(), c.size);
    EXPECT_STREQ(out, c.want) << c.source << " size " << c.size;
  }
}

}  // namespace
