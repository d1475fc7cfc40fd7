/*
 * Hands out characters one at a time, pushed-back ones before raw input, and builds all peeking
 * and skipping on GetChar and UngetChar. Three flags shape what GetChar does: hold_ makes a
 * newline stay in place, continuation_ lets '$' join lines, and upperCase_ folds letters. The
 * skipping methods change the first two while they run; several leave hold_ on at the end whatever
 * it was before.
 */
#include "core/text/char_source.h"

#include "core/messages/errors.h"
#include "core/text/char_source_classes.h"

TextSource::TextSource() { TextSource::Reset(); }

TextSource::~TextSource() {
  // The kind's own free routine: the object's virtual Free is gone by now.
  if (stack_ != inlineStack_) FreeFunction()(stack_);
}

void TextSource::Reset() {
  endOfInput_ = further_ = hold_ = upperCase_ = continuation_ = 0;
  // The first character read after a reset is this marker, which is why the blank-skipping peeks
  // accept it.
  stack_[0] = kStartMarker;
  top_ = 1;
}

void TextSource::ReservePushBack(int depth) {
  if (depth <= capacity_) return;
  auto* grown = static_cast<std::int16_t*>(Allocate(sizeof(std::int16_t) * depth));
  for (int i = 0; i < top_; ++i) grown[i] = stack_[i];
  // The inline array belongs to the object and is never freed.
  if (stack_ != inlineStack_) FreeFunction()(stack_);
  stack_ = grown;
  capacity_ = depth;
}

int TextSource::GetChar() {
  for (;;) {
    int c = top_ > 0 ? stack_[--top_] : ReadRawChar();
    if (c == '$' && continuation_) {
      // The rest of the line is dropped and the statement goes on with
      // the next line; the caller's hold state is kept.
      top_ = 0;
      const int hold = hold_;
      // SkipLine(0) reads with continuation off, so another '$' on the dropped line has no effect.
      // It also turns hold_ on, hence the saved copy.
      SkipLine(0);
      hold_ = hold;
      continue;
    }
    if (c == kSourceEnd) return c;
    if (c == kEndOfInput) {
      endOfInput_ = 1;
      return c;
    }
    // While held, a newline is returned again and again, so a caller cannot run past the line's
    // end by accident.
    if (hold_ && c == '\n') UngetChar('\n');
    if (upperCase_) c = charclass::Upper(c);
    return c;
  }
}

void TextSource::UngetChar(int ch) {
  // A held newline is already back on the stack, so a caller returning it must not add a second.
  if (ch == '\n' && top_ > 0 && stack_[top_ - 1] == '\n') return;
  if (top_ >= capacity_) RaiseError(1521, capacity_);
  stack_[top_++] = static_cast<std::int16_t>(ch);
}

void TextSource::UngetString(std::string_view text) {
  // Pushed last to first, so that "ab" reads as 'a', then 'b'. The cast keeps bytes above 127 from
  // turning negative.
  for (auto it = text.rbegin(); it != text.rend(); ++it) UngetChar(static_cast<unsigned char>(*it));
}

int TextSource::PeekChar() {
  const int c = GetChar();
  UngetChar(c);
  return c;
}

int TextSource::PeekAfter(bool (*skip)(int), bool endsAsTheyAre) {
  // With hold_ on, a newline accepted by skip would come back forever.
  hold_ = 0;
  int c;
  do c = GetChar();
  while (skip(c));
  hold_ = 1;
  // Here the end markers are neither translated nor pushed back.
  if (endsAsTheyAre && (c == kEndOfInput || c == kSourceEnd)) return c;
  c = TranslateChar(c);
  UngetChar(c);
  return c;
}

int TextSource::PeekNonBlank() {
  return PeekAfter([](int c) { return charclass::IsBlank(c) || c == kStartMarker; }, true);
}

int TextSource::PeekNonSeparator() {
  return PeekAfter([](int c) { return charclass::IsStatementSeparator(c) || c == kNoBreakSpace; }, false);
}

int TextSource::PeekPunctuation() {
  const int continuation = continuation_;
  continuation_ = 1;
  int c;
  do c = GetChar();
  while (charclass::IsBlank(c) || c == kStartMarker);
  continuation_ = continuation;
  UngetChar(c);
  // The character stays pushed back even when -1 is returned.
  return charclass::IsLetterOrDigit(c) ? -1 : c;
}

int TextSource::SkipLine(int stopAtBreaks) {
  const int continuation = continuation_;
  continuation_ = stopAtBreaks;
  hold_ = 0;
  int c;
  do c = GetChar();
  while (c != '\n' && c != kEndOfInput && c != kSourceEnd && !(stopAtBreaks && IsStatementBreak(c)));
  continuation_ = continuation;
  hold_ = 1;
  return c;
}

int TextSource::SkipStatement() {
  const int continuation = continuation_;
  continuation_ = 1;
  hold_ = 0;
  int c;
  do c = GetChar();
  while (c != ';' && c != '\n' && c != kEndOfInput && c != kSourceEnd);
  // The terminator is left for the next read, whereas SkipLine consumes it.
  UngetChar(c);
  continuation_ = continuation;
  hold_ = 1;
  return c;
}

int TextSource::SkipComment() {
  const int continuation = continuation_, hold = hold_;
  continuation_ = hold_ = 0;
  int previous = 0;
  for (;;) {
    const int c = GetChar();
    if (c == kEndOfInput || c == kSourceEnd) {
      // The flags are restored before the error is raised, as they are on the normal way out.
      continuation_ = continuation;
      hold_ = hold;
      RaiseInputError(132);
    }
    if (previous == '*' && c == '/') break;
    previous = c;
  }
  const int after = GetChar();
  UngetChar(after);
  continuation_ = continuation;
  hold_ = hold;
  return after;
}

int TextSource::SkipToNextLine() {
  SkipLine(1);
  for (;;) {
    const int c = PeekNonBlank();
    if (c == kSourceEnd) return c;
    if (c == '/') {
      GetChar();
      const int next = GetChar();
      if (next != '*') {
        // Pushed back in reverse, so '/' is read first again.
        UngetChar(next);
        UngetChar('/');
        return '/';
      }
      SkipComment();
      SkipLine(0);
    } else if (c == '\n' || c == '*') {
      SkipLine(0);
    } else {
      return c;
    }
  }
}

int TextSource::SkipWord() {
  return PeekAfter([](int c) { return charclass::IsLetterOrDigit(c) || charclass::IsWordExtra(c); }, false);
}

FileSource::~FileSource() {
  if (file_) std::fclose(file_);
}

int FileSource::ReadRawChar() {
  const int c = std::fgetc(file_);
  return c == EOF ? kEndOfInput : c;
}

StringSource::StringSource(std::string_view text) {
  ClearPushBack();
  // The whole text lives on the push-back stack, so room is made first: 20 characters get 20
  // places plus kPushBackDepth for later push-backs.
  ReservePushBack(static_cast<int>(text.size()) + kPushBackDepth);
  UngetString(text);
}
