/*
 * Turns a character stream into what the text readers need: single fields, whole lines, field
 * counts and a text-or-binary verdict. Characters pass from Get through a scan into the shared
 * text buffer, and a field read also keeps its full text and scan result in the object. A
 * thread-local flag makes the next field read hand out the buffered field again, and SkipLine
 * stays put while it is set. The unit-backed source supplies the raw characters, drops a
 * byte-order mark and needs Reset to start the unit afresh.
 */
#include "dataio/text_data_source.h"

#include <cstring>

#include "core/io/unit.h"
#include "dataio/shared_text.h"

namespace {

thread_local bool repeatFlag = false;

// Length of the valid UTF-8 sequence at p (2-4), 0 when there is none. A
// sequence cut off by the end of the sample counts as valid.
std::size_t Utf8Sequence(const unsigned char* p, std::size_t left) {
  const unsigned char c = p[0];
  std::size_t n;
  // C0 and C1 could only begin overlong forms and F5 upward lies past U+10FFFF, so none of them
  // counts as a lead byte.
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) n = 3;
  else if (c >= 0xF0 && c <= 0xF4) n = 4;
  else return 0;
  for (std::size_t i = 1; i < n; ++i) {
    // E2 82 ending the sample stops at i = 2 with left = 2 and returns 2, which moves the caller
    // exactly to the end.
    if (i >= left) return left;
    if ((p[i] & 0xC0) != 0x80) return 0;
  }
  return n;
}

}  // namespace

bool TextRepeatFlag() { return repeatFlag; }

void SetTextRepeatFlag(bool on) { repeatFlag = on; }

bool SampleLooksLikeText(const unsigned char* bytes, std::size_t n) {
  // Twenty stray high bytes score 5.0 and still pass as text; a twenty-first makes 5.25 and fails,
  // as do six control characters.
  double score = 0;
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = bytes[i];
    // No text holds a NUL byte; read as text, a few of them would give
    // empty cells and a file of nothing but zeros no cell at all.
    if (c == 0) return false;
    if (c < 32 && c != '\t' && c != '\n' && c != '\r') {
      score += 1;
    } else if (c > 127) {
      if (const std::size_t s = Utf8Sequence(bytes + i, n - i)) {
        i += s;
        continue;
      }
      score += 0.25;
    }
    ++i;
  }
  return score <= 5.0;
}

int TextDataSource::Get() {
  int c = GetChar();
  while (c == kStartMarker || c == kSourceEnd) c = c == kSourceEnd ? kEndOfInput : GetChar();
  return c < 0 ? -1 : c & 0xFF;
}

int TextDataSource::ReadField(int continuation) {
  if (repeatFlag) {
    repeatFlag = false;
    return 1;
  }
  // Cleared before the end test, so a read at the end of input leaves empty text, not the previous
  // field.
  SharedText()[0] = '\0';
  field_.clear();
  fieldNul_ = false;
  lastScan_ = FieldResult();
  if (AtEndOfInput()) return 0;
  // The continuation character holds for this one field; the source's own setting is put back
  // after the scan.
  const int saved = Continuation();
  SetContinuation(continuation);
  SetHold(0);
  const FieldResult r = ScanField(*this, field_, splitting_, true);
  SetContinuation(saved);
  lastScan_ = r;
  fieldNul_ = r.nul;
  SetSharedText(field_);
  return r.read;
}

int TextDataSource::NextField() {
  if (repeatFlag) {
    repeatFlag = false;
    return 1;
  }
  while (!AtEndOfInput()) {
    if (ReadField(0)) return 1;
    // A 0 before the end of input means the line gave no field, so the loop must step past it to
    // make progress.
    if (!AtEndOfInput() && !repeatFlag) SkipLine();
  }
  return 0;
}

int TextDataSource::ReadLineField() {
  char* buffer = SharedText();
  std::size_t n = 0;
  int c = Get();
  while (c >= 0 && c != '\n') {
    if (n < static_cast<std::size_t>(kSharedTextBytes - 1)) buffer[n++] = static_cast<char>(c);
    c = Get();
  }
  buffer[n] = '\0';
  // With the newline handed back, SkipLine consumes just that; otherwise it would swallow the
  // following line.
  Unget(c);
  if (!repeatFlag) SkipLine();
  return n > 0;
}

int TextDataSource::CountLineFields() {
  int count = 0;
  while (!AtEndOfInput() && ReadField(0)) ++count;
  return count;
}
void TextDataSource::SkipLine() {
  if (repeatFlag) return;
  int c = Get();
  while (c >= 0 && c != '\n') c = Get();
}

int TextDataSource::LooksLikeText() {
  unsigned char sample[200];
  std::size_t n = 0;
  while (n < sizeof sample) {
    const int c = Get();
    if (c < 0) break;
    sample[n++] = static_cast<unsigned char>(c);
  }
  return SampleLooksLikeText(sample, n) ? 1 : 0;
}

void TextDataUnitSource::Reset() {
  if (UNIT* unit = raw_->Unit()) {
    UNIT* io = unit->IoUnit();
    if (io->Device()) io->Device()->Rewind();
    io->lineNumber = 1;
    io->lineStart = 1;
    io->endOfFile = 0;
    io->linePosition = 0;
  }
  atStart_ = true;
  pendingCount_ = 0;
  TextSource::Reset();
}

int TextDataUnitSource::ReadRawChar() {
  if (pendingCount_ > 0) {
    const int c = pending_[0];
    for (int i = 1; i < pendingCount_; ++i) pending_[i - 1] = pending_[i];
    --pendingCount_;
    return c;
  }
  if (!raw_->Unit()) return kEndOfInput;
  int c = raw_->ReadRawChar();
  if (atStart_) {
    atStart_ = false;
    if (c == 0xEF) {
      const int b = raw_->ReadRawChar();
      const int d = b == 0xBB ? raw_->ReadRawChar() : 0;
      if (b == 0xBB && d == 0xBF) return raw_->ReadRawChar();
      // Not a mark after all: the bytes read ahead are queued in order. EF BB 41 returns EF now,
      // then BB and 41 from pending_.
      pending_[pendingCount_++] = b;
      if (b == 0xBB) pending_[pendingCount_++] = d;
    }
  }
  return c;
}

int TextDataUnitSource::ReadBlock(void* buffer, std::size_t n) { return Read(buffer, 1, n) == n ? 1 : 0; }

int TextDataUnitSource::ReadItems(void* buffer, std::size_t size, std::size_t count) {
  return Read(buffer, size, count) == count ? 1 : 0;
}

int TextDataUnitSource::Seek(long offset, int origin) {
  UNIT* unit = raw_->Unit();
  if (!unit || !unit->IoUnit()->Device()) return -1;
  return unit->IoUnit()->Device()->Seek(offset, origin);
}

std::size_t TextDataUnitSource::Read(void* buffer, std::size_t size, std::size_t count) {
  UNIT* unit = raw_->Unit();
  if (!unit || !unit->IoUnit()->Device()) return 0;
  return unit->IoUnit()->Device()->Read(buffer, size, count);
}

std::string ReadStatementText(UNIT* unit) {
  struct Source : TextDataUnitSource, ETempObject {
    explicit Source(UNIT* u) : TextDataUnitSource(u) {}
  } source(unit);
  source.Reset();
  std::string text;
  text.reserve(512);
  bool lineStart = true;
  for (;;) {
    const int c = source.Get();
    if (c < 0) break;
    // Only a semicolon in the first column ends the text; one after a blank is kept as an ordinary
    // character.
    if (lineStart && c == ';') {
      source.SkipLine();
      break;
    }
    if (text.size() == text.capacity()) text.reserve(text.capacity() + 512);
    text.push_back(static_cast<char>(c));
    lineStart = c == '\n';
  }
  return text;
}
