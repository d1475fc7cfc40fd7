#pragma once
// The OECD download's tests around its windows: replies of a scenario of
// tests/support/oecd_replies.py written under a root for a loopback
// server, and the download's files walked by the Python checker of the
// native file (tests/support/zol_check.py), which fails the test on a file
// that is not sound.
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/zol_fixture.h"

inline void OecdWriteReplies(const std::string& root, const std::string& scenario) {
  testsupport::RunPython("import sys\nsys.path.insert(0, '" + testsupport::SourceDir() +
                         "/tests/support')\nimport oecd_replies\nsys.argv = ['r', '" + root + "', '" + scenario +
                         "']\noecd_replies.main()\n");
}

// What the checker prints for the files of the folder, in the order named.
inline std::string OecdCheckFiles(const std::string& folder, const std::vector<std::string>& names) {
  std::string script = "import sys\nsys.argv = ['check'";
  for (const std::string& n : names) script += ", '" + folder + "/" + n + "'";
  return testsupport::RunPython(script + "]\n" + testsupport::ZolCheckScript());
}
