#pragma once
// What poppler's tools (pdfinfo, pdftotext) say of a PDF file, as a person
// checking a printed file would read it.
#include <string>

namespace testsupport {

// Standard output of a shell command.
std::string CommandOutput(const std::string& command);
// The value of "Name:" in a pdfinfo report ("" when it has none).
std::string PdfInfoField(const std::string& info, const std::string& name);
// pdfinfo's report of a file, its standard error included.
std::string PdfInfo(const std::string& pdf);

}  // namespace testsupport
