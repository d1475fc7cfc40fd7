// Splitting, joining and abbreviating paths.
#include <gtest/gtest.h>

#include <string>

#include "core/text/paths.h"

namespace {

// Paths are checked as plain strings: taken apart into directory, name and extension, put together
// again, shortened to 70 characters, and filled in from a pattern. The split and build tests
// choose their behaviour by a mode number, so their tables pair the same path with several modes.
TEST(Paths, SplitPathByMode) {
  struct Case {
    const char* path;
    int mode;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"/home/u/data.csv", 1, "/home/u/", "data.csv"},
      {"/home/u/data.csv", 0, "/home/u/", "data.csv"},
      {"data.csv", 1, "", "data.csv"},
      {"/data", 1, "/", "data"},
      {"/home/u/data.csv", 2, "/home/u/data", "csv"},
      {"/home/u.v/data", 2, "/home/u.v/data", ""},  // the dot must follow the last separator
      {"archive.tar.gz", 2, "archive.tar", "gz"},
      {"noext", 2, "noext", ""},
  };
  for (const Case& c : cases) {
    // Both outputs start with junk, so a part that comes out empty must really have been cleared.
    std::string a = "junk";
    std::string b = "junk";
    SplitPath(&a, c.path, &b, c.mode);
    EXPECT_EQ(a, c.first) << c.path << " mode " << c.mode;
    EXPECT_EQ(b, c.second) << c.path << " mode " << c.mode;
  }
  std::string only;
  // The first output may be null when only the second part is wanted.
  SplitPath(nullptr, "/a/b", &only, 1);
  EXPECT_EQ(only, "b");
}

TEST(Paths, ExtensionsAndNames) {
  EXPECT_EQ(AddExtension("prog", "zpf"), "prog.zpf");
  // An extension given with its own dot does not get a second one.
  EXPECT_EQ(AddExtension("prog", ".zpf"), "prog.zpf");
  EXPECT_EQ(ReplaceExtension("/d/prog.zpf", "out"), "/d/prog.out");
  // The dot in the directory d.x starts no extension, so one is added instead of the path being
  // cut there.
  EXPECT_EQ(ReplaceExtension("/d.x/prog", "out"), "/d.x/prog.out");
  EXPECT_EQ(BaseNameWithoutExtension("/d.x/prog.zpf"), "prog");
  EXPECT_EQ(BaseNameWithoutExtension("prog"), "prog");
  std::string path = "/home/u/prog.zpf";
  std::string directory;
  // The path is input and output: it keeps the file name while the directory moves to the second
  // argument.
  SeparateFileName(path, directory);
  EXPECT_EQ(path, "prog.zpf");
  EXPECT_EQ(directory, "/home/u/");
}

TEST(Paths, BuildPathByMode) {
  struct Case {
    const char* name;
    const char* directory;
    int mode;
    const char* expected;
  };
  const Case cases[] = {
      {"x.src", "/procs", 0, "/procs/x.src"},
      {"x.src", "/procs/", 0, "/procs/x.src"},
      {"sub/x.src", "/procs", 0, "/procs/x.src"},    // last component only
      {"sub/x.src", "/procs", -1, "/procs/sub/x.src"},
      {"/abs/x.src", "/procs", 1, "/abs/x.src"},     // mode 1 keeps absolute names
      {"/abs/x.src", "/procs", 0, "/procs/x.src"},
      {"/abs/x.src", "/procs", -1, "/procs//abs/x.src"},
      {"sub/x.src", "/procs", 1, "/procs/x.src"},
      {"x.src", "", 0, "x.src"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildPath(c.name, c.directory, c.mode), c.expected) << c.name;
}

TEST(Paths, AbbreviatePathKeepsSeventyCharacters) {
  // 6 + 58 + 6 characters make exactly 70, the longest path left unchanged; one more d below
  // brings the ellipsis.
  const std::string seventy = "/home/" + std::string(58, 'd') + "/f.txt";
  ASSERT_EQ(seventy.size(), 70u);
  EXPECT_EQ(AbbreviatePath(seventy), seventy);
  const std::string seventyOne = "/home/" + std::string(59, 'd') + "/f.txt";
  EXPECT_EQ(AbbreviatePath(seventyOne), "/home/.../f.txt");
  // A long file name stands alone; a very long one is cut in the middle.
  const std::string file64 = std::string(64, 'f');
  // With /home/.../ before it the name would take 10 + 64 = 74 characters, so the directories are
  // dropped altogether.
  EXPECT_EQ(AbbreviatePath("/home/" + std::string(10, 'd') + "/" + file64), file64);
  const std::string file80 = std::string(40, 'a') + std::string(40, 'b');
  // 33 characters from each end and three dots make 69, within the limit.
  EXPECT_EQ(AbbreviatePath("/x/" + file80), std::string(33, 'a') + "..." + std::string(33, 'b'));
  EXPECT_EQ(AbbreviatePath("rel/" + std::string(70, 'd') + "/f"), "rel/.../f");
}

TEST(Paths, GraphFilePattern) {
  EXPECT_EQ(ExpandGraphFilePattern("*.ZGF", "plot1"), "plot1.ZGF");
  // Each star is replaced, not just the first.
  EXPECT_EQ(ExpandGraphFilePattern("graphs/*-*.zgf", "g"), "graphs/g-g.zgf");
}

}  // namespace
