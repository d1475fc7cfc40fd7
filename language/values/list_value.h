#pragma once
// LIST: the list value LIST[element]. Elements are stored by value in a
// growable array of the list's own pool (INTEGER 4 bytes, REAL 8, COMPLEX
// and LABEL 16, STRING 256, other types their value size).
#include <cstdint>

#include "core/memory/ehandle.h"

struct ValueCell;
class MATRIX;

class LIST : public virtual EObject {
 public:
  // pool -1 permanent, -2 locked, else the current temporary level.
  static LIST* Create(int pool);
  static LIST* Construct(void* memory, int pool);

  // Element type and size, and a new empty array in the list's pool.
  void Init(int elementType);

  void Clear();
  std::int32_t Count() const { return elements_ ? static_cast<std::int32_t>(elements_->Count()) : 0; }
  int ElementType() const { return elementType_; }
  std::int32_t ElementSize() const { return elementSize_; }
  // Element i (1-based, i >= 1); a list shorter than i is first extended
  // to i elements, new ones in their initial state (REAL NA, INTEGER 0).
  void* ElementAt(std::int32_t i);
  // Appends a copy of one element of this list's type.
  void AppendElement(const void* element);
  // Appends the cell's value for INTEGER, REAL, COMPLEX, LABEL and STRING
  // lists; other element types append nothing.
  void Append(const ValueCell& cell);
  // First 0-based index of an equal value (exact comparison); -1 when
  // absent or for other element types. `value` points at one element.
  std::int32_t IndexOf(const void* value) const;
  // Remove the first equal element; -1 when absent, else its index.
  std::int32_t RemoveValue(const void* value);
  std::int32_t RemoveCell(const ValueCell& cell);
  // Removes, for each element of the other list or matrix, its first
  // occurrence here.
  void RemoveAllOf(const LIST& other);
  void RemoveAllOfMatrix(const MATRIX& matrix);
  // The matrix's elements in storage order.
  void FromMatrix(const MATRIX& matrix);
  // Dimensions the matrix count x 1 and copies the elements into it.
  void ToVector(MATRIX& matrix) const;
  void CopyFrom(const LIST& other);
  // A temporary copy.
  LIST* Clone() const;

  // A loop or call holding one of the elements by address pins the list:
  // growing a permanent list (which moves its elements), re-filling or
  // clearing it meanwhile is refused (3243), and so is any of these while
  // an element of it is pinned.
  void Pin() { ++pins_; }
  void Unpin() { --pins_; }
  // Pinned itself, or through an element (at any depth).
  bool HoldsPin() const;

 protected:
  LIST() = default;
  LIST(const LIST&) = delete;
  LIST& operator=(const LIST&) = delete;
  // A permanent list's elements (nested arrays release their storage) and
  // their array.
  void ReleaseOwnElements();
  EMemoryHandle* elements_ = nullptr;

 private:
  // n more elements in their initial state; returns the first.
  char* AddInitialised(std::int32_t n);
  void RefuseWhilePinned() const;
  std::int32_t elementType_ = 0;
  std::int32_t elementSize_ = 0;
  int pins_ = 0;
};

std::size_t ListValueBytes();
// A temporary empty list of the element type.
LIST* NewTempList(int elementType);
void InstallListValues();
