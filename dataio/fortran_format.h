#pragma once
// FORTRAN FORMAT texts such as (2F10.4, 3X, A8): parsed into one item per
// descriptor, then walked item by item with repeat counts by the FORTRAN
// readers and writers.
#include <cstdint>
#include <string>
#include <vector>

class FortranFormat {
 public:
  struct Item {
    char descriptor = 0;  // upper case; quoted literals become H
    std::string text;     // the literal of an H item
    int decimals = 0;     // parentheses: the distance to the partner
    int width = 0;        // parentheses: the nesting level
    int repeat = 1;
    int repeatsLeft = 0;
  };

  // Builds the items. Errors: 102 (a quote not closed), 1822 (no data
  // descriptor), 1824 (an H count that the text does not hold), 1825 (a
  // bad descriptor, width or decimals, at its 1-based position) and 1826
  // (not closed at level 1).
  void Parse(const std::string& text);
  // Back to the first data item; both counters 0.
  void Reset();
  // Past the current item: its repeats left go down, the next item is
  // current, the items up to the closing parenthesis of level 1 get their
  // repeat counts again, and opening parentheses are stepped over.
  void Advance();
  // Moves to the next item and returns its descriptor (0 past the last).
  char NextItem();
  // The current item's repeats left go down; true when they fell below 0.
  bool CountDown();

  const std::vector<Item>& Items() const { return items_; }
  int Current() const { return current_; }
  int scan = 0;  // the item a reader scans from
  std::int32_t counters[2] = {0, 0};

 private:
  std::vector<Item> items_;
  int current_ = 0;
};
