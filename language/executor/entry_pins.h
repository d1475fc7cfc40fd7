#pragma once
// The series, arrays and lists whose elements a call received by address.
// Each stays pinned from the binding of its argument until the call is
// over, by its end or by an error unwinding through it: the procedure
// holds the address of the element, which growing the series (error 1548),
// re-dimensioning the array or growing or re-filling the list (error 615)
// would free.
#include <vector>

class LIST;
class MATRIX;
class SERIES;

class EntryPins {
 public:
  EntryPins() = default;
  EntryPins(const EntryPins&) = delete;
  EntryPins& operator=(const EntryPins&) = delete;
  ~EntryPins();

  void Add(SERIES* series);
  void Add(MATRIX* array);
  void Add(LIST* list);
  // Drops the records without unpinning: the pinned values are gone.
  void Forget();

 private:
  std::vector<SERIES*> series_;
  std::vector<MATRIX*> arrays_;
  std::vector<LIST*> lists_;
};
