#pragma once
// Running program files in batch mode: each file's statements are read and
// echoed to an output file beside it, with a fresh language state.
#include <string>
#include <vector>

enum class BatchResult {
  kCompleted,       // ran to its end or to HALT
  kStoppedOnError,  // an error ended the run, or a unit's file lost output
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
// `messagesPath`, when given, receives the file the run's last messages
// went to: the output file, or the file CHANGE OUTPUT sent them to.
BatchResult RunBatchFile(const std::string& programPath, std::string* messagesPath = nullptr);

// The output files that one command line's programs have written: a later
// program whose output would replace one of them is not run (a.zpf and
// a.prg both write a.out).
class BatchOutputs {
 public:
  // The earlier program whose output file the program's would be; empty
  // when there is none.
  std::string EarlierProgram(const std::string& programPath) const;
  void Record(const std::string& programPath);

 private:
  struct Written {
    std::string output;   // absolute
    std::string program;  // as given
  };
  std::vector<Written> written_;
};
