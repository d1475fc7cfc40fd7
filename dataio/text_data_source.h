#pragma once
// Character sources of the text-data readers: fields, lines and line
// field counts read into the shared text buffer, the text-or-binary sniff,
// and a source over an I/O unit that also reads raw blocks for binary
// formats.
#include <cstddef>
#include <memory>
#include <string>

#include "core/text/char_source.h"
#include "core/text/char_source_unit.h"
#include "dataio/field_scanner.h"

class UNIT;

// When set, the next field read returns the field already in the shared
// text buffer and clears the flag: a look-ahead that is not consumed. One
// per thread, as the text buffer.
bool TextRepeatFlag();
void SetTextRepeatFlag(bool on);

// The sniff's verdict on a sample of bytes: a NUL byte makes it binary;
// other control characters but tab, newline and carriage return score 1
// each, other bytes above 127 0.25 unless they form valid UTF-8; text when
// the score is at most 5.
bool SampleLooksLikeText(const unsigned char* bytes, std::size_t n);

class TextDataSource : public TextSource {
 public:
  // One field into the shared text buffer: 1 when anything was read or
  // the field ended at a separator (an empty field between two commas),
  // 0 at a line end with nothing before it or at the end of input.
  // `continuation`: '$' continues the line while the field is read. A
  // field runs to its separator however long it is; the buffer holds at
  // most 255 characters of it, Field() all of it.
  int ReadField(int continuation);
  // The whole of the field ReadField last read, and whether it held a
  // NUL byte.
  const std::string& Field() const { return field_; }
  bool FieldHasNul() const { return fieldNul_; }
  // What the tokenizer said of the field ReadField last read.
  const FieldResult& LastScan() const { return lastScan_; }
  // The next field, skipping lines that give none; 0 at the end of input.
  int NextField();
  // The rest of the line (at most 255 characters) into the buffer, then on
  // to the next line; 1 when anything was read.
  int ReadLineField();
  // Reads the fields of the current line and counts them.
  int CountLineFields();
  // Unless a read is to be repeated: on to the next line.
  void SkipLine();
  using TextSource::SkipLine;
  // Reads 200 characters (consumed: callers rewind) and judges them.
  int LooksLikeText();

  void SetSplitting(FieldSplitting rules) { splitting_ = rules; }
  FieldSplitting Splitting() const { return splitting_; }

  // The tokenizer's view of this source.
  int Get();
  void Unget(int c) { UngetChar(c); }

 private:
  FieldSplitting splitting_;
  std::string field_;
  bool fieldNul_ = false;
  FieldResult lastScan_;
};

// A text-data source over an I/O unit. A UTF-8 byte-order mark at the
// start of the unit is skipped.
class TextDataUnitSource : public TextDataSource {
 public:
  explicit TextDataUnitSource(UNIT* unit = nullptr) { Bind(unit); }

  void Bind(UNIT* unit) { raw_ = std::make_unique<UnitSourceTemp>(unit); }
  UNIT* Unit() const { return raw_->Unit(); }
  // Rewinds the unit, resets its line state and this source.
  void Reset() override;
  int ReadRawChar() override;

  // Raw transfers for binary formats: 1 when everything was read.
  int ReadBlock(void* buffer, std::size_t n);
  int ReadItems(void* buffer, std::size_t size, std::size_t count);
  // Straight to the unit's device: origin 0 start, 1 current, 2 end.
  int Seek(long offset, int origin);
  std::size_t Read(void* buffer, std::size_t size, std::size_t count);

 private:
  std::unique_ptr<UnitSourceTemp> raw_;
  bool atStart_ = true;
  int pending_[3] = {0, 0, 0};
  int pendingCount_ = 0;
};

// The unit's text up to a line that begins with ";" (or the end of input);
// the rest of that line is skipped.
std::string ReadStatementText(UNIT* unit);
