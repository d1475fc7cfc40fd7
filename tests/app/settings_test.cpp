/*
 * Checks how an ini file fills the one settings record that the whole program shares. Each test
 * reads a file from a temporary folder and compares the fields of Settings() with the values in
 * the file, or with the defaults where a file, key or usable value is missing. Because that record
 * outlives a test, TearDown puts a default one back, so the order of the tests does not matter.
 * The last test reads no file: it changes the process environment to check where the file is
 * looked for, and then restores it.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/temp_dir.h"

namespace {

class SettingsTest : public testing::Test {
 protected:
  void TearDown() override { Settings() = ProgramSettings{}; }
  void Read(const std::string& ini) { ReadSettings(dir_.Write("ZOLT.ini", ini)); }
  testsupport::TempDir dir_;
};

TEST_F(SettingsTest, AMissingFileLeavesTheDefaults) {
  // Nothing writes none.ini, so the read finds no file and every field checked below must still
  // hold its default.
  ReadSettings(dir_.path() + "/none.ini");
  const ProgramSettings& s = Settings();
  EXPECT_EQ(s.batch, "out");
  EXPECT_EQ(s.bufferOut, 1);
  EXPECT_EQ(s.commentWidth, 80);
  EXPECT_EQ(s.editFace, "Courier New");
  EXPECT_EQ(s.editSize, 10);
  EXPECT_EQ(s.fred, "5e1a93b0c62df71e08a45b93c0d26f7e");
  EXPECT_EQ(s.urlFred, "https://api.stlouisfed.org");
  EXPECT_EQ(s.urlOecd, "https://stats.oecd.org");
  EXPECT_EQ(s.urlTimeout, 120);
  EXPECT_EQ(s.indent, 3);
  EXPECT_EQ(s.newWind, 1);
  EXPECT_EQ(s.newOutput, 0);
  EXPECT_EQ(s.dataFormat, 2);
  EXPECT_EQ(s.graphFormat, 201);
  EXPECT_TRUE(s.path.empty());
  EXPECT_TRUE(s.proc.empty());
  EXPECT_TRUE(s.searchPath.empty());
  EXPECT_EQ(s.libFame, "libchli.so");
  EXPECT_EQ(s.libHaver, "libdlxapi.so");
  EXPECT_EQ(s.libCrsp, "libcrsp.so");
}

TEST_F(SettingsTest, ValuesOfTheProgramSectionReplaceDefaults) {
  // The same key stands in another section first; if sections were not kept apart, BATCH could
  // come out as "no". EDITSIZE is written with blanks around the equals sign, which must not end
  // up in the value.
  Read("[Other]\nBATCH=no\n"
       "[Software\\Quenmark\\ZOLT]\n"
       "BATCH=lst\n"
       "EDITFACE=Liberation Mono With A Name Longer Than Thirty-One\n"
       "EDITSIZE = 12\n"
       "INDENT=x\n"          // not a number: the default stays
       "COMMENTWIDTH=99999\n"  // beyond a small integer: the default stays
       "PROC=/home/me/Start Up.src\n"
       "FAMEDBSERVER=db\n"
       "FAMESERVER=host\n"
       "URLFRED=http://127.0.0.1:8/\n"
       "LIBCRSP=/opt/crsp/lib/libcrsp.so\n"
       "URLOECD=http://127.0.0.1:9\n"
       "URLTIMEOUT=3\n"
       "OECDDIRECTORY=/data/oecd mei\n"
       "UNKNOWN=1\n");
  const ProgramSettings& s = Settings();
  EXPECT_EQ(s.batch, "lst");
  EXPECT_EQ(s.editFace, "Liberation Mono With A Name Lon");  // 31 characters
  EXPECT_EQ(s.editSize, 12);
  EXPECT_EQ(s.indent, 3);
  EXPECT_EQ(s.commentWidth, 80);
  EXPECT_EQ(s.proc, "/home/me/Start Up.src");
  EXPECT_EQ(s.fameDbServer, "db");
  EXPECT_EQ(s.fameServer, "host");
  EXPECT_EQ(s.urlFred, "http://127.0.0.1:8/");
  EXPECT_EQ(s.libCrsp, "/opt/crsp/lib/libcrsp.so");
  EXPECT_EQ(s.urlOecd, "http://127.0.0.1:9");
  EXPECT_EQ(s.urlTimeout, 3);
  EXPECT_EQ(s.oecdDirectory, "/data/oecd mei");
}

TEST_F(SettingsTest, SearchPathReadsCountedEntriesOrThePlainValue) {
  struct Case {
    std::string values;
    std::vector<std::string> path;
  };
  // A count in n_SEARCH takes precedence over the plain SEARCH value, even when it is 0: the
  // fourth case gives an empty path although SEARCH names a folder.
  const Case cases[] = {
      {"SEARCH=/only\n", {"/only"}},
      {"n_SEARCH=3\n0_SEARCH=/a\n1_SEARCH=/b\n2_SEARCH=/c\nSEARCH=/a\n", {"/a", "/b", "/c"}},
      {"n_SEARCH=3\n0_SEARCH=/a\n2_SEARCH=/c\n", {"/a"}},  // stops at the first missing entry
      {"n_SEARCH=0\nSEARCH=/a\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    // All cases run in one test with no reset between them, so each read must replace the previous
    // path. After the second case leaves three folders, the third must give "/a" alone.
    Read("[Software\\Quenmark\\ZOLT]\n" + c.values);
    EXPECT_EQ(Settings().searchPath, c.path) << c.values;
  }
}

TEST_F(SettingsTest, TheFileLivesInTheUsersConfigurationFolder) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // Copied before the first setenv, since changing the environment may invalidate the pointer
  // getenv returned.
  const std::string keep = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", "/x/conf", 1);
  EXPECT_EQ(SettingsFilePath(), "/x/conf/Quenmark/ZOLT.ini");
  unsetenv("XDG_CONFIG_HOME");
  // HOME must be set for this comparison, as a string cannot be built from a null pointer.
  EXPECT_EQ(SettingsFilePath(), std::string(std::getenv("HOME")) + "/.config/Quenmark/ZOLT.ini");
  // If the variable was unset to begin with, the unsetenv above has already restored that state.
  // The checks are EXPECTs, so a failing one still reaches this line.
  if (saved) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

}  // namespace
