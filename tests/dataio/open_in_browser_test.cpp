// Links go to the browser through xdg-open, as its one argument: no shell
// reads the address.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "dataio/sources/open_in_browser.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(OpenInBrowser, TheAddressIsXdgOpensOnlyArgument) {
  testsupport::TempDir dir;
  const std::string seen = dir.path() + "/seen.txt";
  // A stand-in browser that records its arguments, one a line.
  const std::string fake = dir.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + seen + ".part'\nmv '" +
                                                     seen + ".part' '" + seen + "'\n");
  chmod(fake.c_str(), 0755);
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  setenv("PATH", (dir.path() + ":" + saved).c_str(), 1);
  const std::string url = "https://h/p?a=1&b='x y'\";touch $HOME/zz";
  EXPECT_EQ(OpenInBrowser(url), 1);
  setenv("PATH", saved.c_str(), 1);
  std::string got;
  for (int i = 0; i < 100 && (got = testsupport::ReadFile(seen)).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(got, "1\n" + url + "\n");
}

}  // namespace
