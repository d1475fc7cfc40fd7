#pragma once
// The series, arrays, lists and hashes whose elements a call or a DOFOR
// holds by address. Each stays pinned until the call or loop is over, by
// its end or by an error unwinding through it: growing the series (error
// 1548), re-dimensioning the array, growing or re-filling the list or
// re-filling the hash (error 3243) would free the element.
#include <vector>

class HASH;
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
  void Add(HASH* hash);
  // Drops the records without unpinning: the pinned values are gone.
  void Forget();

 private:
  std::vector<SERIES*> series_;
  std::vector<MATRIX*> arrays_;
  std::vector<LIST*> lists_;
  std::vector<HASH*> hashes_;
};
