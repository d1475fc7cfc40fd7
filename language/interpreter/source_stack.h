#pragma once
// The input-source stack: the keyboard or the batch program file at the
// bottom, program files pushed by SOURCE above it. The top entry is the
// current source; each entry keeps the option and parameter arrays that
// were current when it was made, so popping it restores the caller's.
#include <cstddef>
#include <string>
#include <vector>

#include "core/memory/eobject.h"
#include "core/text/char_source_unit.h"
#include "language/statements/option_value.h"

class ECompiledSource;
class EMemoryHandle;
class UNIT;

class ESource : public virtual EObject {
 public:
  // The file the entry reads; empty when none.
  virtual std::string FileName() const { return {}; }
  // Makes the entry's context current when it becomes the top again.
  virtual void Activate() = 0;
  // Called when the entry is popped.
  virtual void RestoreInput() {}
  virtual bool IsBaseInput() const { return false; }
  // The entry as a compiled unit, or null: the executor asks after every
  // instruction, where a dynamic_cast would cost more than the instruction.
  virtual ECompiledSource* AsCompiled() { return nullptr; }
  // Releases what the entry holds open once it is off the stack.
  virtual void Retire() {}

  ESource* below = nullptr;
  ESource* above = nullptr;
  OptionValue* optionValues = nullptr;
  EMemoryHandle* parameterList = nullptr;
};

// Push flags of a unit entry.
namespace sourceflag {
inline constexpr int kBase = 0x1;        // bottom entry (keyboard, batch file)
inline constexpr int kEcho = 0x2;        // input echoed to the output
inline constexpr int kPopAtEnd = 0x4;    // end of file pops the entry
inline constexpr int kBatchFile = kBase | kEcho;
inline constexpr int kSourceFile = kPopAtEnd | kBase;
inline constexpr int kEchoedSourceFile = kPopAtEnd | kEcho | kBase;
}  // namespace sourceflag

// An entry that reads statements from a unit.
class EUnitSource : public UnitSource, public ESource, public ELockedObject {
 public:
  EUnitSource(UNIT* unit, int flags);
  ~EUnitSource() override;

  std::string FileName() const override;
  void Activate() override;
  void RestoreInput() override;
  bool IsBaseInput() const override;
  void Retire() override;
  // Pushed over the base entry, to be popped at the end of its file.
  bool PopsAtEnd() const { return (flags_ & sourceflag::kPopAtEnd) != 0; }

  int EndOfInput() override;
  void Echo(int ch, int atLineStart) override;
  int IsStatementBreak(int ch) override { return ch == kStartMarker || ch == ';'; }
  int TranslateChar(int ch) override { return IsStatementBreak(ch) ? '\n' : ch; }

  // The input is echoed to the output: echo on, pushed to echo, and the
  // unit not in no-echo mode.
  bool Echoing() const;
  TextSource* previousSource = nullptr;

 private:
  int flags_;
};

// Files read by SOURCE nest at most this deep: each level keeps its file
// open, so a file that sources itself stops here rather than at the
// process's last file descriptor.
inline constexpr int kSourceNestingLimit = 100;

// The characters of a line an error echo shows; the reader keeps no more
// of a line however long it is.
inline constexpr std::size_t kEchoedLineLimit = 256;

class EExecute : public ELockedObject {
 public:
  ESource* top = nullptr;
  long depth = 0;
  long nestedFiles = 0;  // entries that pop at the end of their file
  UNIT* savedInputTarget = nullptr;  // what INPUT led to before the first push
  // For error echoes: the line the command reader is in (as far as it
  // has read) and the line it finished last, each at most
  // kEchoedLineLimit characters: the end of a longer line, nearest the
  // error.
  std::string readingLine;
  std::string finishedLine;
  // Popped entries, deleted once no reader can be inside them.
  std::vector<ESource*> retired;
};

// The stack made at start-up (none before).
EExecute* SourceStack();
void CreateSourceStack();
// The top entry when it reads a unit, else none.
EUnitSource* CurrentUnitEntry();

// Pushes an entry over the unit; the mode becomes interactive.
EUnitSource* PushUnitSource(UNIT* unit, int flags);
// Pops the top entry. The last entry stays: popping it ends the run
// instead (the application quits, or a batch run stops).
void PopSource();
// Pops every entry, the base one too (a new batch file starts).
void EmptySourceStack();
// Deletes the entries popped since the last call.
void DeleteRetiredSources();
// Deletes one popped entry now, when nothing can be reading inside it (a
// procedure or function call that has returned).
void DeleteRetiredSource(ESource* entry);
// Makes the entry's text source current and binds INPUT to its unit.
void BindInput(EUnitSource* entry, int first);
// The folder of the file of the nearest entry that reads one, with its
// final '/'; empty when none.
std::string CurrentSourceDirectory();
// Assigns the unit to the file (an absolute name whole, else joined to the
// folder) with the mode bits given and opens it for reading; a failed open
// tries the bare file name.
UNIT* OpenSourceUnit(const char* unitName, const std::string& fileName, const std::string& directory,
                     int modeBits);

// Error markers: under echoed input the offending line is on the output
// and a marker goes under it; otherwise ">>>>", the last line read and
// "<<<<".
bool InputMarkerWanted();
void EchoRecentInput();
