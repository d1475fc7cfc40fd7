#pragma once
// One cell of the value stack the compiled expression code runs on, and
// the stack itself: one process-wide array of 100 cells.
#include <cstdint>

class HASH;
class LIST;
class MATRIX;
class SERIES;

// Type id of a cell whose array is being handed out element by element.
inline constexpr std::int32_t kExpandingArrayType = -32759;

struct ValueCell {
  // A type id of the type table; 0 = no value (an out-of-range reference).
  std::int32_t typeId;
  // INTEGER int32, REAL double, COMPLEX two doubles, LABEL 16 characters
  // (no terminator), STRING a pointer to a NUL-terminated temporary text,
  // any other type a pointer to its object or the address of a target.
  union {
    std::int32_t integer;
    double real;
    double complex[2];
    char label[16];
    const char* string;
    void* object;
  } value;
  // The element asked for when the reference fell outside its object.
  struct {
    void* object;
    std::int32_t first;
    std::int32_t second;  // 0 when there was one subscript
    const char* name;     // the object's name for messages; null when not known
  } outOfRange;
  // The series, permanent array, list or hash whose storage holds the
  // element this cell references; all null for every other cell. A call
  // or loop that takes the element by address pins its owner, since
  // growing a series or list, re-dimensioning an array or re-filling a
  // hash frees the storage.
  SERIES* ownerSeries;
  MATRIX* ownerArray;
  LIST* ownerList;
  HASH* ownerHash;

  void ForgetOwner() {
    ownerSeries = nullptr;
    ownerArray = nullptr;
    ownerList = nullptr;
    ownerHash = nullptr;
  }
};

class ValueStack {
 public:
  static constexpr int kCells = 100;

  // Pointer below the first cell (at every reset of the language state).
  void Reset() { top_ = -1; }
  bool Empty() const { return top_ < 0; }
  int Depth() const { return top_ + 1; }
  // The top cell; Push raises error 1512 when all cells are taken.
  ValueCell& Top() { return cells_[top_]; }
  ValueCell& Push();
  void Pop() { --top_; }
  ValueCell& At(int index) { return cells_[index]; }
  int TopIndex() const { return top_; }
  void SetTopIndex(int index) { top_ = index; }

 private:
  ValueCell cells_[kCells]{};
  int top_ = -1;
};

// The process-wide stack of the interpreter thread.
ValueStack& TheValueStack();
