#pragma once
// MATRIX: the array value of every array type (VECTOR, RECTANGULAR,
// SYMMETRIC, PACKED, MATRIX) of any element type. A matrix takes its
// element storage from its own pool, so storage lives as long as the
// matrix; data attached from elsewhere (reserved arrays, OVERLAY) is never
// freed by it.
#include <cstdint>
#include <string>

#include "core/memory/eobject.h"

namespace storagemode {
inline constexpr int kVector = 1;
inline constexpr int kRectangular = 2;  // column-major
// Every other mode (SYMMETRIC 3, PACKED 4, MATRIX 5) is the packed lower
// triangle by rows.
}  // namespace storagemode

// Elements of the dimensions in a storage mode.
std::int32_t ElementCountFor(std::int32_t rows, std::int32_t cols, int mode);
// rows x cols, or error 1562 when the count does not fit 32 bits.
std::int32_t CheckedElementCount(std::int32_t rows, std::int32_t cols);

class MATRIX : public virtual EObject {
 public:
  // pool -1 permanent, -2 locked, else the current temporary level.
  static MATRIX* Create(int pool);
  // The kind of the pool built in caller memory of MatrixValueBytes().
  static MATRIX* Construct(void* memory, int pool);

  void Init(int elementType, int storageMode);
  void InitFromType(int typeId);

  // Error 601 (with the name) without data.
  void* GetData(std::int32_t* rows, std::int32_t* cols);
  // GetData, then error 605 unless the dimensions are rows x cols (cols 0
  // read as 1; any cols when this matrix has 0 columns).
  void* GetDataChecked(std::int32_t rows, std::int32_t cols);
  // Error 601 without data; 605 with fewer than n rows.
  void* GetVectorData(std::int32_t n);

  // Gives the matrix its dimensions and returns the data; see the .cpp for
  // when the old block is kept.
  void* Dimension(std::int32_t rows, std::int32_t cols);
  // Uses a block owned elsewhere as the data.
  void AttachData(std::int32_t rows, std::int32_t cols, void* block);
  // Frees an owned block of a permanent matrix, releasing nested elements;
  // refused (3243) while the matrix is pinned.
  void ReleaseData();
  // New elements in their initial state by element type.
  void InitElements(std::int32_t n);
  // Dimensions the target like this matrix and copies the element bytes.
  void CopyTo(MATRIX* target) const;

  // 1-based element addresses; null outside the dimensions.
  void* VectorElement(std::int32_t i);
  void* RectElement(std::int32_t i, std::int32_t j);
  void* PackedElement(std::int32_t i, std::int32_t j);
  // The address of (i, j) by storage mode (a vector ignores j).
  void* ElementAddress(std::int32_t i, std::int32_t j);
  // "%s(%d)" or "%s(%d,%d)" of 0-based element k, cut to 16 characters.
  std::string ElementName(const char* name, std::int32_t k) const;

  std::int32_t ElementCount() const { return count_; }
  std::size_t DataBytes() const { return static_cast<std::size_t>(count_) * stride_; }
  // False when a REAL element is missing.
  bool HasNoMissing() const;

  void* Data() const { return data_; }
  bool OwnsData() const { return owned_ != nullptr; }
  int ElementType() const { return elementType_; }
  int StorageMode() const { return mode_; }
  std::int32_t Stride() const { return stride_; }
  std::int32_t Rows() const { return rows_; }
  std::int32_t Cols() const { return cols_; }
  bool Transposed() const { return transposed_ != 0; }
  void SetTransposed(bool on) { transposed_ = on ? 1 : 0; }
  bool Attached() const { return attached_ != 0; }
  void SetAttached(bool on) { attached_ = on ? 1 : 0; }
  // Records the storage of the owner this attached matrix is placed over
  // (its own block, or the block it borrows in turn). False when that
  // storage is a temporary block, which cannot be borrowed.
  bool BorrowStorageOf(const MATRIX& owner);
  // The storage borrowed from an owner has since been freed or replaced.
  bool Stale() const;
  // A loop or call holding one of the elements by address pins the matrix:
  // freeing or replacing its own permanent block meanwhile is refused
  // (3243), and so is freeing a block with a pinned element.
  void Pin() { ++pins_; }
  void Unpin() { --pins_; }
  // Pinned itself, or through an element (at any depth) its block holds.
  bool HoldsPin() const;
  bool InLocalSlot() const { return localSlot_ != 0; }
  void SetLocalSlot(bool on) { localSlot_ = on ? 1 : 0; }

 protected:
  MATRIX() = default;
  // ReleaseData without the refusal: the matrix itself goes.
  void ReleaseStorage();
  MATRIX(const MATRIX&) = delete;
  MATRIX& operator=(const MATRIX&) = delete;

 private:
  void* data_ = nullptr;
  void* owned_ = nullptr;
  std::int32_t elementType_ = 0;
  std::int32_t mode_ = 0;
  std::int32_t stride_ = 0;
  std::int32_t count_ = 0;
  std::int32_t rows_ = 0;
  std::int32_t cols_ = 0;
  std::int32_t transposed_ = 0;
  std::int32_t attached_ = 0;
  std::int32_t localSlot_ = 0;
  // Storage borrowed from another array's owned block: the block and the
  // serial it had then (0: nothing to check).
  const void* borrowedBlock_ = nullptr;
  std::uint64_t borrowedSerial_ = 0;
  int pins_ = 0;

  void RefuseWhilePinned() const;
  // Frees an owned permanent block; the array stays the same array.
  void FreeOwnedBlock();
};

// Error 615 for a missing matrix (a null operand, a freed variable).
MATRIX& RequireMatrix(MATRIX* matrix);
// Null for a null matrix, else its GetVectorData.
void* VectorDataOf(MATRIX* matrix, std::int32_t n);

// The element storage of the two matrices has bytes in common (an array
// placed over part of another shares them without starting at the same
// place).
bool StorageOverlaps(const MATRIX* a, const MATRIX* b);

// Bytes a matrix object takes in caller memory (array elements, slots).
std::size_t MatrixValueBytes();

// A temporary matrix without storage whose kind and element type are the
// type's.
MATRIX* NewMatrixOfType(int typeId);
// A temporary matrix without storage of the element type and storage mode.
MATRIX* NewTemporaryMatrix(int elementType, int storageMode);
// Dimension of the matrix, or with no matrix a bare temporary block for
// the type's kind and element size.
void* AllocateMatrixData(MATRIX* matrix, std::int32_t rows, std::int32_t cols, int typeId);
// A temporary 1 x 1 RECTANGULAR[REAL] named "Scalar" over a temporary REAL.
MATRIX* MakeScalarMatrix(double value);
// Null for null; else a temporary copy with its own element bytes.
MATRIX* CloneMatrix(const MATRIX* matrix);

// Installs MATRIX with the value factory and the in-line matrix maker of
// the expression compiler.
void InstallMatrixValues();
