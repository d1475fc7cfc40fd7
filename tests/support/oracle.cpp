#include "tests/support/oracle.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace testsupport {

std::string RunPython(const std::string& script, const std::string& input) {
  TempDir dir;
  std::string in_path = dir.path() + "/in.txt";
  std::string py_path = dir.path() + "/script.py";
  {
    FILE* f = std::fopen(in_path.c_str(), "wb");
    std::fwrite(input.data(), 1, input.size(), f);
    std::fclose(f);
    f = std::fopen(py_path.c_str(), "wb");
    std::fwrite(script.data(), 1, script.size(), f);
    std::fclose(f);
  }
  std::string cmd = std::string(kPython) + " " + py_path + " < " + in_path;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    ADD_FAILURE() << "cannot start " << kPython;
    return "";
  }
  std::string out;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "python oracle failed with status " << status << "\n" << script;
    return "";
  }
  return out;
}

bool PythonHas(const std::vector<std::string>& modules) {
  // Finding is enough: importing scipy or statsmodels only to ask costs a
  // second or more in every test that asks.
  std::string cmd = std::string(kPython) +
                    " -c \"import importlib.util, sys; "
                    "sys.exit(any(importlib.util.find_spec(m) is None for m in sys.argv[1:]))\"";
  for (const std::string& m : modules) cmd += " " + m;
  cmd += " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::vector<double> ParseNumbers(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  std::string word;
  while (in >> word) v.push_back(std::strtod(word.c_str(), nullptr));
  return v;
}

static std::string EnvOr(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

std::string SourceDir() { return EnvOr("ZOLT_SOURCE_DIR", ZOLT_TEST_SOURCE_DIR); }
std::string BuildDir() { return EnvOr("ZOLT_BUILD_DIR", ZOLT_TEST_BUILD_DIR); }

std::string FixtureWithoutComments(const std::string& relativePath) {
  const std::string fixture = ReadFile(SourceDir() + "/" + relativePath);
  std::string text;
  for (std::size_t p = 0; p < fixture.size();) {
    std::size_t e = fixture.find('\n', p);
    if (e == std::string::npos) e = fixture.size() - 1;
    const std::string line = fixture.substr(p, e - p + 1);
    if (line[0] != '#') text += line;
    p = e + 1;
  }
  return text;
}

void ExpectAllNear(const std::vector<double>& got, const std::vector<double>& want, double relative,
                   double absolute, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (std::isnan(want[i])) {
      EXPECT_TRUE(std::isnan(got[i])) << what << "\nvalue " << i;
      continue;
    }
    EXPECT_NEAR(got[i], want[i], relative * std::fabs(want[i]) + absolute) << what << "\nvalue " << i;
  }
}

}  // namespace testsupport
