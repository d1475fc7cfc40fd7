#pragma once
// Lines of the instruction input that an instruction reads after its own
// line: comment lines of the data-file instructions, the names of EQV,
// the values of UPD.
#include <string>
#include <vector>

#include "core/memory/eobject.h"
#include "dataio/text_data_source.h"

// Skips the rest of the current line and reads the next one (at most
// `limit` characters); false at the end of the input.
bool ReadNextInputLine(std::string& line, int limit);
// The numbers of a line of free-format values (blanks or commas between
// them; NA or an asterisk a missing value); error 114 for a malformed one.
std::vector<double> FreeFormatNumbers(const std::string& line);

// The instruction input as a text-data source: INPUT reads the lines after
// its own through it. The rest of the instruction's line is skipped first;
// at the end the input is left at the end of the last line read, where an
// instruction's own line ends, with any look-ahead given back.
class InstructionInputText : public TextDataSource, public ETempObject {
 public:
  InstructionInputText();
  ~InstructionInputText() override;
  InstructionInputText(const InstructionInputText&) = delete;
  InstructionInputText& operator=(const InstructionInputText&) = delete;

  int ReadRawChar() override;

 private:
  TextSource* outer_ = nullptr;
  int upperCase_ = 0, hold_ = 0, continuation_ = 0;
  int last_ = 0;          // the last character taken from the input
  bool draining_ = false;  // reads stop at the look-ahead
};
