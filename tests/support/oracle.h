#pragma once
// Helpers for tests that check results against an independent tool
// (Debian's python3 with numpy and scipy) run as a child process.
#include <string>
#include <vector>

namespace testsupport {

// Debian's interpreter: the first python3 on PATH may lack numpy/scipy.
inline constexpr const char* kPython = "/usr/bin/python3";

// Runs `python3 -c script` with `input` on standard input and returns its
// standard output. Fails the calling test (and returns "") when the child
// exits non-zero.
std::string RunPython(const std::string& script, const std::string& input = "");

// True when Debian's python3 finds every listed module (a module found but
// broken fails the test that runs it rather than skipping it).
bool PythonHas(const std::vector<std::string>& modules);

// Splits whitespace-separated numbers ("nan"/"inf" allowed).
std::vector<double> ParseNumbers(const std::string& text);

// The values written back for Python to full precision ("%.17g"),
// separated by commas: the inside of a list.
std::string PythonList(const std::vector<double>& values);

// Every got[i] within relative * |want[i]| + absolute of want[i] (a NaN
// wanted must be a NaN got); the sizes must agree. `what` names the check.
void ExpectAllNear(const std::vector<double>& got, const std::vector<double>& want, double relative,
                   double absolute, const std::string& what);

// Python (numpy as np) defining hessian_errors(f, p, d): the square roots
// of the diagonal of the inverse of f's Hessian at p, by central
// differences with the steps d (a number or one per parameter); for the
// standard errors of an estimate that minimises f.
extern const char kPythonHessianErrors[];

// Source and build folders of this checkout (set by CTest, with fallbacks).
std::string SourceDir();
std::string BuildDir();

// A data fixture of the source tree (path relative to it) without its
// comment lines (those starting with '#', which name its source).
std::string FixtureWithoutComments(const std::string& relativePath);

}  // namespace testsupport
