#pragma once
// Text already in memory, split into lines and fields as the text readers
// split the same text read from a unit: the bulk loaders parse file blocks
// with it.
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

class UNITDEVICE;

// Lines of a memory buffer as the unit's text input gives them: CR LF and
// a lone CR end a line as LF does.
class MemoryText {
 public:
  MemoryText(const char* begin, const char* end) : p_(begin), end_(end) {}
  int Get() {
    previous_ = p_;
    if (p_ >= end_) return -1;
    const unsigned char c = static_cast<unsigned char>(*p_++);
    if (c == '\r') {
      if (p_ < end_ && *p_ == '\n') ++p_;
      return '\n';
    }
    return c;
  }
  void Unget(int) { p_ = previous_; }
  bool AtEnd() const { return p_ >= end_; }
  const char* Position() const { return p_; }
  const char* End() const { return end_; }
  // Goes on from p, a position in the text at or after the current one.
  void MoveTo(const char* p) { p_ = p; }
  // Past the end of the current line; false at the end of the buffer.
  bool SkipLine() {
    for (;;) {
      const int c = Get();
      if (c < 0) return false;
      if (c == '\n') return true;
    }
  }

 private:
  const char* p_;
  const char* end_;
  const char* previous_ = nullptr;
};

// Lines in [begin, end): line ends, plus a last line without one.
int CountLines(const char* begin, const char* end);

// The start of the line after `p` (or end).
const char* AfterLine(const char* p, const char* end);

// True when the text's first line is split by semicolons and by no comma
// or tab (outside double quotes), as tables written with decimal commas
// are: no reader of delimited or free-format text reads such a file.
// `decimalComma` tells whether its second line has a comma between digits.
bool SemicolonSeparated(const char* begin, const char* end, bool& decimalComma);

// The kind and value of a field as the text readers' NextCell classifies
// it; the text is normalised in place (ClassifyCellText, `room` the bytes
// `text` may hold). A number that overflows a double is a label.
int ClassifyField(char* text, std::size_t length, double& value, std::size_t room = 256);
// The same for a field of any length; the string takes the normalised text.
int ClassifyFieldText(std::string& field, double& value);

// Where the whole lines of a block read from a file end: after the last
// line end, or `end` when the file ends there. A CR at the very end may be
// the first half of a CR LF pair, so its line waits. `begin` when no line
// ends in the block. The first `held` bytes, carried over from the last
// block, hold no line end but maybe in their last byte: they are not
// searched again, so a line read block by block costs its length once.
const char* WholeLinesEnd(const char* begin, const char* end, bool atEnd, std::size_t held = 0);

// Splits the whole lines in [begin, cut) into pieces, one per loader
// thread, each at least `least` bytes: the start of every piece, then cut.
std::vector<const char*> LinePieces(const char* begin, const char* cut, std::size_t least);
// The threads that split a file's pieces in parallel (1 to 8).
unsigned LoaderThreads();
// Runs job(i) for i from 0 to n - 1, each on a thread of its own when
// there are several.
template <class Job>
void OnThreads(std::size_t n, Job job) {
  if (n == 1) {
    job(std::size_t{0});
    return;
  }
  std::vector<std::thread> workers;
  for (std::size_t i = 0; i < n; ++i) workers.emplace_back(job, i);
  for (std::thread& w : workers) w.join();
}

// Reads the next block of a file into `buffer` behind the `held` bytes
// carried over from the last block and returns the bytes now held; the
// first block (`first`, cleared here) loses a UTF-8 byte-order mark, whose
// length goes to `markBytes`. `atEnd` when the file ended in this block.
std::size_t ReadTextBlock(UNITDEVICE& device, std::vector<char>& buffer, std::size_t held,
                          std::size_t blockBytes, bool& first, bool& atEnd, long& markBytes);
