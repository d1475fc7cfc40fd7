// The unit, file, environment and hash-key functions.
#include <gtest/gtest.h>

#include <string>

#include "core/io/unit_table.h"
#include "language/builtins/builtin_table.h"
#include "language/values/hash_value.h"
#include "tests/language/builtins/array_fixture.h"
#include "tests/support/oracle.h"

namespace {

class UnitFileFunctionsTest : public ArrayTest {
 protected:
  // A unit opened by %FILE stays in the unit table after the call, so it is deleted here, before
  // the base fixture goes down. The kIfPresent lookup leaves tests that opened no such unit with
  // nothing to delete.
  void TearDown() override {
    if (UNIT* u = UnitTable::FindUnit("%FILE", UnitTable::kIfPresent)) DeleteUnit(u);
    ArrayTest::TearDown();
  }
  // Reads the string member without checking the type of the result, so it fits functions that
  // return text.
  std::string TextOf(const char* name, std::vector<ValueCell> args) {
    return CallCode(BuiltinCodeNamed(name), std::move(args)).value.string;
  }
};

TEST_F(UnitFileFunctionsTest, FileNamePartsOfTheUnit) {
  struct Case {
    const char* file;
    const char* path;
    const char* root;
    const char* extension;
  };
  // The extension starts after the last dot of the file name: archive.tar.gz splits into
  // archive.tar and gz, while the dot in the folder run.1 splits nothing. The path keeps its
  // closing slash.
  const Case cases[] = {
      {"/data/run.1/Prices.CSV", "/data/run.1/", "Prices", "CSV"},
      {"notes", "", "notes", ""},
      {"rel/dir/archive.tar.gz", "rel/dir/", "archive.tar", "gz"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextOf("%FILE", {Text(c.file)}), "%FILE");
    // The lower-case label must find the same unit, and the file name comes back with its case
    // unchanged.
    EXPECT_EQ(TextOf("%UNITFN", {Label("%file")}), c.file);
    EXPECT_EQ(TextOf("%UNITFNPATH", {Label("%FILE")}), c.path) << c.file;
    EXPECT_EQ(TextOf("%UNITFNROOT", {Label("%FILE")}), c.root) << c.file;
    EXPECT_EQ(TextOf("%UNITFNEXT", {Label("%FILE")}), c.extension) << c.file;
  }
  EXPECT_EQ(RaisedNumber([&] { TextOf("%UNITFN", {Label("NOUNIT")}); }), 1804);
}

TEST_F(UnitFileFunctionsTest, EnvironmentAndProgramFolder) {
  setenv("ZOLT_TEST_LONG_VALUE", std::string(300, 'x').c_str(), 1);
  EXPECT_EQ(TextOf("%GETENV", {Text("ZOLT_TEST_LONG_VALUE")}), std::string(255, 'x'));
  unsetenv("ZOLT_TEST_LONG_VALUE");
  EXPECT_EQ(TextOf("%GETENV", {Text("ZOLT_TEST_LONG_VALUE")}), "");
  // The test program runs from the build tree's tests folder.
  EXPECT_EQ(TextOf("%EXECPATH", {}), testsupport::BuildDir() + "/tests/");
}

TEST_F(UnitFileFunctionsTest, EmptyKeysAndSelectionsHaveTheirShapes) {
  // The hash has a type and an object but no entries; its keys must still form a column, 0 x 1.
  ValueCell h{};
  h.typeId = CurrentTypeTable().FindOrAdd(typekind::kHash, typeid_::kReal);
  h.value.object = CreateValueOfType(level, h.typeId);
  const ValueCell keys = CallCode(BuiltinCodeNamed("%KEYS"), {h});
  const auto* m = static_cast<const MATRIX*>(keys.value.object);
  EXPECT_EQ(m->Rows(), 0);
  EXPECT_EQ(m->Cols(), 1);
  // No series window in a test run: nothing selected, 0 x 0.
  const auto* selected = static_cast<const MATRIX*>(CallCode(BuiltinCodeNamed("%SELSERIES"), {}).value.object);
  EXPECT_EQ(selected->Rows(), 0);
  EXPECT_EQ(selected->Cols(), 0);
}

}  // namespace
