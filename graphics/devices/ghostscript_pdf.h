#pragma once
// Converts an EPS file to PDF with GhostScript: the program named by the
// variable GHOSTSCRIPT, else `gs` found along PATH, started without a
// shell and waited for.
#include <string>

struct GhostscriptRun {
  enum Outcome { kConverted, kNotStarted, kFailed } outcome = kNotStarted;
  int status = 0;  // the exit status, or 128 + the signal that ended it
  std::string program;
};

// The program that converts: GHOSTSCRIPT when set and not empty, else "gs".
std::string GhostscriptProgram();
// The output-file argument for a PDF path, which GhostScript takes as a
// plain file name.
std::string GhostscriptOutputArgument(const std::string& pdfPath);
GhostscriptRun RunGhostscriptToPdf(const std::string& epsPath, const std::string& pdfPath);
