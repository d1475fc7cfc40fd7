#pragma once
// A character source over an I/O unit (the keyboard device, a program
// file), keeping the unit's line counters up to date.
#include "core/memory/eobject.h"
#include "core/text/char_source.h"

class UNIT;

class UnitSource : public TextSource {
 public:
  explicit UnitSource(UNIT* unit) : unit_(unit) {}

  // Reads through the unit's alias target. A last line without a newline
  // still ends with one; after the end of the file EndOfInput answers.
  int ReadRawChar() override;
  // What a read gives after the end of the file.
  virtual int EndOfInput() { return kEndOfInput; }
  // Sees every character read, and whether it starts a line.
  virtual void Echo(int ch, int atLineStart) {}

  UNIT* Unit() const { return unit_; }
  // Passed to the device at the start of each line: 1 a new statement,
  // 3 a line of data.
  void SetPromptKind(int kind) { promptKind_ = kind; }
  // Statements are read from the unit: a UTF-8 byte-order mark at its
  // start is skipped, and a UTF-16 file or a control character that no
  // statement may hold is an input error.
  void SetProgramText() { programText_ = true; }

 private:
  int CheckProgramChar(int c);

  UNIT* unit_;
  int promptKind_ = 1;
  bool programText_ = false;
  bool started_ = false;
  long reportedLine_ = -1;  // the line whose control character was reported
};

// A unit source in the temporary pool.
class UnitSourceTemp : public UnitSource, public ETempObject {
 public:
  explicit UnitSourceTemp(UNIT* unit) : UnitSource(unit) {}
};
