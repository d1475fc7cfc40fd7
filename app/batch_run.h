#pragma once
// Running program files in batch mode: each file's statements are read and
// echoed to an output file beside it, with a fresh language state.
#include <string>

enum class BatchResult {
  kCompleted,       // ran to its end or to HALT
  kStoppedOnError,  // an error ended the run
  kNotOpened,       // the program file could not be opened
  kOutputFailed,    // the output file could not be created or written
  kRefused,         // the output file would be the program itself
};

// The output path: the program path without its extension (the text after
// the last '.' of its last component), a '.' and the BATCH setting (a
// leading '.' there is not doubled). Sets the PATH setting to the
// program's folder.
std::string MakeBatchOutputName(const std::string& programPath);
// The same name without touching the settings.
std::string BatchOutputPath(const std::string& programPath);
BatchResult RunBatchFile(const std::string& programPath);
