// The CUPS default destination named by lpoptions and printers.conf lines.
#include "platform/cups_destination.h"

#include <gtest/gtest.h>

namespace {

// A slash ends the name, so "office/draft" yields "office". A Dest line, a bare Default or a tag
// without its closing bracket yields an empty string.
TEST(CupsDestination, DefaultLinesNameTheDestination) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"Default office\n", "office"},
      {"Dest other sides=two-sided\nDefault office/draft media=A4\n", "office"},
      {"# comment\n<Printer a>\n</Printer>\n<DefaultPrinter laser>\nInfo x\n", "laser"},
      {"Dest office\n", ""},
      {"Default\n", ""},
      {"<DefaultPrinter laser\n", ""},
      {"", ""},
      {"\xff\xfe Default\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::DefaultDestinationIn(c.text), c.name) << c.text;
}

TEST(CupsDestination, LpdestComesFirst) {
  // The environment belongs to the whole process, so the variable is removed below before other
  // tests run.
  setenv("LPDEST", "from-env", 1);
  EXPECT_EQ(platform::CupsDefaultDestination(), "from-env");
  unsetenv("LPDEST");
}

}  // namespace
