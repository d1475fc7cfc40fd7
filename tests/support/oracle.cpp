/*
 * Runs Python scripts as an independent check on results and turns their text into numbers and
 * back. RunPython and PythonHas share RunScript, which keeps script, input and output in a
 * temporary folder, tries the oracle server first and falls back to a fresh interpreter. SourceDir
 * and BuildDir take their folders from the environment, else from compiled-in paths;
 * FixtureWithoutComments reads below SourceDir.
 */
#include "tests/support/oracle.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/support/python_oracle_server.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

// On the diagonal both shifts hit the same coordinate, so at(i, i, 1, 1) moves it by 2d and the
// entry is (f(p+2d) - 2f(p) + f(p-2d))/(4d*d).
const char kPythonHessianErrors[] =
    "def hessian_errors(f, p, d):\n"
    "    p = np.array(p, float); n = len(p); d = np.broadcast_to(np.asarray(d, float), (n,))\n"
    "    H = np.zeros((n, n))\n"
    "    def at(i, j, si, sj):\n"
    "        q = p.copy(); q[i] += si*d[i]; q[j] += sj*d[j]; return f(q)\n"
    "    for i in range(n):\n"
    "        for j in range(n):\n"
    "            H[i, j] = (at(i, j, 1, 1) - at(i, j, 1, -1) - at(i, j, -1, 1) + at(i, j, -1, -1))/(4*d[i]*d[j])\n"
    "    return np.sqrt(np.diag(np.linalg.inv(H)))\n";

namespace {

// Runs `script` as `python3 script < input` would: its exit status, with
// what it printed in `output`.
int RunScript(const std::string& script, const std::string& input, std::string& output) {
  TempDir dir;
  const std::string in_path = dir.Write("in.txt", input);
  const std::string py_path = dir.Write("script.py", script);
  const std::string out_path = dir.path() + "/out.txt";
  const int in_fd = open(in_path.c_str(), O_RDONLY | O_CLOEXEC);
  const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // A file that failed to open takes the same fallback as a missing server.
  int status = in_fd >= 0 && out_fd >= 0 ? RunThroughOracleServer(py_path, in_fd, out_fd) : kOracleServerMissing;
  if (in_fd >= 0) close(in_fd);
  if (out_fd >= 0) close(out_fd);
  if (status == kOracleServerMissing) {
    const int raw = std::system((std::string(kPython) + " " + py_path + " < " + in_path + " > " + out_path).c_str());
    // A run ended by a signal has no exit status; -1 makes it a failure for both callers.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  output = ReadFile(out_path);
  return status;
}

}  // namespace

std::string RunPython(const std::string& script, const std::string& input) {
  std::string output;
  const int status = RunScript(script, input, output);
  if (status != 0) {
    ADD_FAILURE() << "python oracle failed with status " << status << "\n" << script;
    return "";
  }
  return output;
}

bool PythonHas(const std::vector<std::string>& modules) {
  // Finding is enough: importing scipy or statsmodels only to ask costs a
  // second or more in every test that asks.
  std::string names;
  for (const std::string& m : modules) names += "'" + m + "', ";
  std::string ignored;
  // any() is True when a module is missing, and sys.exit(True) exits with 1, so status 0 means all
  // were found.
  return RunScript("import importlib.util, sys\n"
                   "sys.exit(any(importlib.util.find_spec(m) is None for m in [" + names + "]))\n",
                   "", ignored) == 0;
}

std::vector<double> ParseNumbers(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  std::string word;
  while (in >> word) v.push_back(std::strtod(word.c_str(), nullptr));
  return v;
}

std::string PythonList(const std::vector<double>& values) {
  std::string text;
  for (const double v : values) {
    // The longest %.17g output, such as -1.7976931348623157e+308, is 24 characters, so 32 hold it
    // with its terminator.
    char number[32];
    std::snprintf(number, sizeof number, "%.17g", v);
    text += (text.empty() ? "" : ",") + std::string(number);
  }
  return text;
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
    // A last line without a newline runs to the end of the text: for "#a\n5", p is 3, e becomes 3
    // and the line is "5".
    if (e == std::string::npos) e = fixture.size() - 1;
    const std::string line = fixture.substr(p, e - p + 1);
    if (line[0] != '#') text += line;
    p = e + 1;
  }
  return text;
}

void ExpectAllNear(const std::vector<double>& got, const std::vector<double>& want, double relative,
                   double absolute, const std::string& what) {
  // ASSERT_EQ leaves this function on a size mismatch, so got[i] below stays in range.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (std::isnan(want[i])) {
      EXPECT_TRUE(std::isnan(got[i])) << what << "\nvalue " << i;
      continue;
    }
    // Wanting 200 with relative 1e-6 and absolute 1e-9 allows a difference of 0.000200001; wanting
    // 0 leaves only the absolute part.
    EXPECT_NEAR(got[i], want[i], relative * std::fabs(want[i]) + absolute) << what << "\nvalue " << i;
  }
}

}  // namespace testsupport
