#pragma once
// The series whose entries a call received by address. Each stays pinned
// from the binding of its argument until the call is over, by its end or
// by an error unwinding through it: the procedure holds the address of
// the entry's element, which growing the series would move (error 1548).
#include <vector>

class SERIES;

class EntryPins {
 public:
  EntryPins() = default;
  EntryPins(const EntryPins&) = delete;
  EntryPins& operator=(const EntryPins&) = delete;
  ~EntryPins();

  void Add(SERIES* series);

 private:
  std::vector<SERIES*> pinned_;
};
