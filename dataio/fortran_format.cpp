/*
 * Parses a Fortran format text into a flat list of items and steps through that list. Parse fills
 * and checks the items, raising an error on bad syntax; Reset must follow it before a pass, since
 * Parse leaves the repeat counts at zero. The pass then shares one position, `current_`, and the
 * items' `repeatsLeft`: CountDown uses up a repeat, Advance moves on and reloads the counts ahead,
 * and NextItem moves on without touching them.
 */
#include "dataio/fortran_format.h"

#include <cctype>
#include <string>

#include "core/messages/errors.h"

namespace {

bool IsDataDescriptor(char c) {
  return c == 'E' || c == 'D' || c == 'F' || c == 'G' || c == 'I' || c == 'A' || c == 'Z';
}

// Keeps a reference to the text, which must outlive the scanner. Take does not test for the end,
// so callers check AtEnd or Peek first; Peek gives a zero character there.
class FormatScanner {
 public:
  explicit FormatScanner(const std::string& text) : t_(text) {}
  bool AtEnd() const { return p_ >= t_.size(); }
  char Peek() const { return AtEnd() ? '\0' : t_[p_]; }
  char Take() { return t_[p_++]; }
  void SkipBlanks() {
    while (!AtEnd() && (t_[p_] == ' ' || t_[p_] == '\t')) ++p_;
  }
  // Digits right here; -1 when there are none.
  long Number() {
    if (AtEnd() || !std::isdigit(static_cast<unsigned char>(t_[p_]))) return -1;
    long v = 0;
    while (!AtEnd() && std::isdigit(static_cast<unsigned char>(t_[p_]))) {
      // Caps the value at nine digits so that it fits an int; further digits are consumed but
      // dropped, so 12345678901 gives 123456789.
      if (v < 100000000) v = v * 10 + (t_[p_] - '0');
      ++p_;
    }
    return v;
  }
  std::size_t Position() const { return p_; }
  std::size_t Left() const { return t_.size() - p_; }
  std::string Cut(std::size_t n) {
    std::string s = t_.substr(p_, n);
    p_ += n;
    return s;
  }
  // The text up to the next `quote`, which is consumed; false when there
  // is none.
  bool Literal(char quote, std::string& out) {
    const std::size_t end = t_.find(quote, p_);
    if (end == std::string::npos) return false;
    out = t_.substr(p_, end - p_);
    p_ = end + 1;
    return true;
  }

 private:
  const std::string& t_;
  std::size_t p_ = 0;
};

// Positions count from 0 inside the scanner and from 1 in the message.
[[noreturn]] void BadAt(std::size_t position) { RaiseError(1825, static_cast<long>(position + 1)); }

}  // namespace

void FortranFormat::Parse(const std::string& text) {
  items_.clear();
  current_ = scan = 0;
  counters[0] = counters[1] = 0;
  FormatScanner s(text);
  int level = 0;
  for (;;) {
    s.SkipBlanks();
    if (s.AtEnd()) break;
    const long count = s.Number();
    s.SkipBlanks();
    if (s.AtEnd()) BadAt(s.Position());
    const std::size_t at = s.Position();
    Item item;
    const char raw = s.Take();
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
    // `repeat` is 1 when no count was written; H and X set it again below, since their count is a
    // length.
    item.repeat = count < 0 ? 1 : static_cast<int>(count);
    switch (c) {
      case '"':
      case '\'': {
        if (!s.Literal(raw, item.text)) RaiseError(102, std::string(1, raw));
        item.descriptor = 'H';
        item.width = static_cast<int>(item.text.size());
        break;
      }
      case '(':
        item.descriptor = c;
        // A parenthesis keeps its nesting level in `width`: the four in (2(F8.2)) get 1, 2, 2, 1.
        item.width = ++level;
        break;
      case ')':
        item.descriptor = c;
        item.width = level--;
        break;
      case '/':
      case ':':
        item.descriptor = c;
        break;
      case 'A':
      case 'I':
      case 'Z': {
        item.descriptor = c;
        const long w = s.Number();
        if (w < 0) BadAt(s.Position());
        item.width = static_cast<int>(w);
        break;
      }
      case 'B': {
        const char next = static_cast<char>(std::toupper(static_cast<unsigned char>(s.Peek())));
        if (next != 'N' && next != 'Z') BadAt(s.Position());
        s.Take();
        item.descriptor = 'B';
        item.width = next == 'Z' ? 1 : 0;
        break;
      }
      case 'D':
      case 'E':
      case 'F':
      case 'G': {
        item.descriptor = c;
        const long w = s.Number();
        // Width, point and decimals are all required: F8.2 gives width 8 and decimals 2, while F8
        // is refused.
        if (w < 0 || s.Peek() != '.') BadAt(s.Position());
        s.Take();
        const long d = s.Number();
        if (d < 0 || d > w) BadAt(s.Position());
        item.width = static_cast<int>(w);
        item.decimals = static_cast<int>(d);
        break;
      }
      case 'H': {
        const long n = count < 0 ? 1 : count;
        // The count is the number of characters taken as they stand, blanks and commas included:
        // 3Ha,b holds the text "a,b". It may not run past the end of the format.
        if (n < 1 || static_cast<std::size_t>(n) > s.Left()) RaiseError(1824, n);
        item.descriptor = 'H';
        item.text = s.Cut(static_cast<std::size_t>(n));
        item.width = static_cast<int>(n);
        item.repeat = 1;
        break;
      }
      case 'X':
        item.descriptor = 'X';
        item.width = count < 0 ? 1 : static_cast<int>(count);
        item.repeat = 1;
        break;
      default:
        BadAt(at);
    }
    s.SkipBlanks();
    // The comma is optional, so F8.2I4 reads as two items.
    if (s.Peek() == ',') s.Take();
    item.repeatsLeft = 0;
    items_.push_back(std::move(item));
  }
  // Each opening parenthesis pairs with the first later closing one of its
  // level; both keep the distance.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].descriptor != '(') continue;
    for (std::size_t j = i + 1; j < items_.size(); ++j) {
      if (items_[j].descriptor == ')' && items_[j].width == items_[i].width) {
        // In (2(F8.2,I3)) the inner pair, items 1 and 4, gets 3 and the outer pair, items 0 and 5,
        // gets 5.
        items_[i].decimals = items_[j].decimals = static_cast<int>(j - i);
        break;
      }
    }
  }
  // The last item must close level 1, which refuses both (F8.2 and ((F8.2).
  if (items_.empty() || items_.back().descriptor != ')' || items_.back().width != 1) RaiseError(1826);
  bool data = false;
  for (const Item& item : items_) data = data || IsDataDescriptor(item.descriptor);
  // A format of only texts, blanks, slashes and the like could not transfer a value.
  if (!data) RaiseError(1822);
}

void FortranFormat::Reset() {
  current_ = 0;
  counters[0] = counters[1] = 0;
  if (items_.empty()) return;
  // Gives the outer parenthesis the one repeat that Advance takes off as it steps inside.
  items_[0].repeatsLeft = 1;
  Advance();
}

void FortranFormat::Advance() {
  const int n = static_cast<int>(items_.size());
  if (current_ >= n) return;
  --items_[static_cast<std::size_t>(current_)].repeatsLeft;
  ++current_;
  // Reloads the counts from the new position through the outer closing parenthesis, so a group
  // entered again starts with its full repeats.
  for (int i = current_; i < n; ++i) {
    Item& item = items_[static_cast<std::size_t>(i)];
    item.repeatsLeft = item.repeat;
    if (item.descriptor == ')' && item.width == 1) break;
  }
  // Stops on the first item that is not an opening parenthesis, using one repeat of each group
  // entered: in (2(F8.2)) the inner group is left with 1 when F8.2 becomes current.
  while (current_ < n && items_[static_cast<std::size_t>(current_)].descriptor == '(') {
    --items_[static_cast<std::size_t>(current_)].repeatsLeft;
    ++current_;
  }
}

char FortranFormat::NextItem() {
  if (current_ < static_cast<int>(items_.size())) ++current_;
  return current_ < static_cast<int>(items_.size()) ? items_[static_cast<std::size_t>(current_)].descriptor : '\0';
}

// True once the current item's repeats are used up: for 3F8.2 three calls give false and the
// fourth true. Past the end of the list it is true at once.
bool FortranFormat::CountDown() {
  if (current_ >= static_cast<int>(items_.size())) return true;
  return --items_[static_cast<std::size_t>(current_)].repeatsLeft < 0;
}
