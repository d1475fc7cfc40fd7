/*
 * Runs shell commands through popen and picks single fields out of the pdfinfo report they return.
 */
#include "tests/support/pdf_tools.h"

#include <cstdio>

namespace testsupport {

std::string CommandOutput(const std::string& command) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::string PdfInfoField(const std::string& info, const std::string& name) {
  const std::size_t at = info.find("\n" + name + ":");
  if (at == std::string::npos) return "";
  // The 2 covers the newline and the colon: for "Pages" matched at 10, the search starts at 17,
  // just past the colon.
  const std::size_t start = info.find_first_not_of(' ', at + name.size() + 2);
  return info.substr(start, info.find('\n', start) - start);
}

std::string PdfInfo(const std::string& pdf) { return CommandOutput("pdfinfo '" + pdf + "' 2>&1"); }

}  // namespace testsupport
