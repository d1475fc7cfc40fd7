#pragma once
// Character sources of the command reader: a push-back stack over a raw
// character stream, with end-of-line holding, dollar-sign continuation,
// comment skipping and the name, word and token readers the recognizer and
// the expression compiler are written against.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/memory/eobject.h"

class TextSource : public virtual EObject {
 public:
  // Character values besides ordinary characters (0..0xFFFF).
  static constexpr int kEndOfInput = -1;
  static constexpr int kStartMarker = -2;  // first read after a reset
  static constexpr int kSourceEnd = -3;    // a source of the source stack ended
  static constexpr int kNoBreakSpace = 0xA0;
  static constexpr int kPushBackDepth = 500;
  static constexpr int kNameLength = 16;

  TextSource();
  ~TextSource() override;
  TextSource(const TextSource&) = delete;
  TextSource& operator=(const TextSource&) = delete;

  // Clears every flag and empties the push-back stack down to the start
  // marker, which the next read returns.
  virtual void Reset();
  // Drops the characters pushed back, flags kept, without leaving a start
  // marker: the next read takes the underlying stream.
  void ClearPushBack() { top_ = 0; }
  // Next character of the underlying stream.
  virtual int ReadRawChar() = 0;
  virtual int IsStatementBreak(int ch) { return 0; }
  virtual int TranslateChar(int ch) { return ch; }

  int GetChar();
  // Pushes ch back; a newline is not pushed onto a newline.
  void UngetChar(int ch);
  void UngetString(std::string_view text);
  int PeekChar();
  int PeekNonBlank();
  int PeekNonSeparator();
  int PeekPunctuation();

  // Reads up to a newline or end of input (or, with stopAtBreaks, a
  // statement break) and returns the character that stopped it.
  int SkipLine(int stopAtBreaks);
  // Drops the rest of the statement, leaving its terminator unread.
  int SkipStatement();
  // Drops the rest of the statement, then blank lines, comment lines and
  // comment blocks; returns the first significant character, unread.
  int SkipToNextLine();
  // After an opening /*: skips to the closing */ and returns the character
  // after it, unread. End of input first is input error 132.
  int SkipComment();
  int SkipWord();

  // Name and word readers fill 16 blanks of a 17-byte buffer, keep the
  // first 16 characters read (upper-cased) and put a NUL after them.
  int ReadName(char* buffer);
  int ReadWord(char* buffer);
  // Reads up to n letters and digits upper-cased into buffer (n + 1
  // bytes) and pushes them back: the word stays unread.
  void PeekWord(int n, char* buffer);
  // The first three letters of a word, then the whole word is consumed.
  void ReadWordPrefix(char* buffer);
  // Up to n characters of the rest of the line into buffer (n + 1 bytes);
  // 1 when a NUL character stopped it, 0 at a newline or end of input.
  int ReadRestOfLine(char* buffer, int n);
  // Reads one field delimited by tab, newline, space or comma into the
  // process-wide token buffer (DelimitedToken).
  int ReadDelimitedToken();

  bool AtEndOfInput() const { return endOfInput_ != 0; }
  int Hold() const { return hold_; }
  void SetHold(int on) { hold_ = on; }
  int UpperCase() const { return upperCase_; }
  void SetUpperCase(int on) { upperCase_ = on; }
  int Continuation() const { return continuation_; }
  void SetContinuation(int on) { continuation_ = on; }
  int Further() const { return further_; }
  void SetFurther(int on) { further_ = on; }

 protected:
  // Makes room for `depth` pushed-back characters (a string source holds
  // its whole text there).
  void ReservePushBack(int depth);

 private:
  // Hold off, skips what `skip` accepts, hold on; the next character is
  // translated, pushed back and returned (end markers as they are when
  // endsAsTheyAre).
  int PeekAfter(bool (*skip)(int), bool endsAsTheyAre);

  std::int16_t inlineStack_[kPushBackDepth];
  std::int16_t* stack_ = inlineStack_;
  int capacity_ = kPushBackDepth;
  int top_ = 0;
  int endOfInput_ = 0;
  int further_ = 0;
  int hold_ = 0;
  int upperCase_ = 0;
  int continuation_ = 0;
};

// Sets a source's upper-case and continuation flags for one reader (kKeep
// leaves a flag as it is) and puts both back when the reader ends.
class SourceFlagScope {
 public:
  static constexpr int kKeep = -1;
  SourceFlagScope(TextSource& source, int upperCase, int continuation)
      : source_(source), upperCase_(source.UpperCase()), continuation_(source.Continuation()) {
    if (upperCase >= 0) source.SetUpperCase(upperCase);
    if (continuation >= 0) source.SetContinuation(continuation);
  }
  ~SourceFlagScope() {
    source_.SetUpperCase(upperCase_);
    source_.SetContinuation(continuation_);
  }
  SourceFlagScope(const SourceFlagScope&) = delete;
  SourceFlagScope& operator=(const SourceFlagScope&) = delete;

 private:
  TextSource& source_;
  int upperCase_, continuation_;
};

// The field read by TextSource::ReadDelimitedToken (at most 255 bytes,
// NUL-terminated; the source-end marker is stored as the byte 0xFD).
const char* DelimitedToken();

// A source over an open runtime file, which it closes when it goes.
class FileSource : public TextSource, public ETempObject {
 public:
  explicit FileSource(std::FILE* file) : file_(file) {}
  ~FileSource() override;
  int ReadRawChar() override;

 private:
  std::FILE* file_;
};

// A source over a text, read in order, then newlines for ever: a string
// source never reports end of input.
class StringSource : public TextSource, public ETempObject {
 public:
  explicit StringSource(std::string_view text);
  int ReadRawChar() override { return '\n'; }
};
