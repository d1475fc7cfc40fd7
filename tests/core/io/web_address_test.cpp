// Web addresses among unit file names: which names are addresses, and that
// an address reaches the page opener as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/unit.h"
#include "tests/core/io/unit_fixture.h"

namespace {

TEST(WebAddress, SchemeInAnyCaseAndAPathAfterTheHost) {
  const struct {
    const char* name;
    bool address;
  } cases[] = {
      {"HTTPS://h/x", true},      {"HtTp://h/x", true},     {"http://host/", true},
      {"http://host", false},     {"https://", false},      {"ftp://host/x", false},
      {"data/http://h/x", false}, {"httpx://h/x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.name), c.address) << c.name;
}

std::vector<std::string> opened;
int RecordOpen(UNIT&, const std::string& path) {
  opened.push_back(path);
  return 1;
}

using WebAddressUnits = UnitTest;

// Relative names are joined to the default folder; an address must not
// be, or it would be looked for as a file there.
TEST_F(WebAddressUnits, AnAddressIsOpenedAsWrittenWhateverTheDefaultFolder) {
  opened.clear();
  SetUrlOpener(RecordOpen);
  CurrentUnitSettings().defaultFolder = dir.path();
  UNIT* unit = AssignUnit("DATA", "HTTP://127.0.0.1:9/a b.csv", 0);
  EXPECT_EQ(unit->Open(0, 0), 2);
  SetUrlOpener(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "HTTP://127.0.0.1:9/a b.csv");
}

}  // namespace
