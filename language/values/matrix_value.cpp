/*
 * Manages arrays as dimensions plus one block of equally spaced elements, laid out as a vector, a
 * rectangle by columns, or a packed lower triangle by rows. A matrix is created or constructed,
 * then given its element type and storage mode by Init, and gets storage from Dimension or
 * AttachData. Reads go through data_, while owned_ marks a block the matrix allocated itself; the
 * two differ when the data belongs to someone else. Blocks that are not temporary are registered
 * under a serial, which lets a matrix that borrows one notice later that it has gone. Pins block
 * the steps that would free such a block under a running call.
 */
#include "language/values/matrix_value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <new>

#include "core/memory/ememory.h"
#include "core/memory/system_memory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/expressions/inline_matrix.h"
#include "language/values/array_watch.h"
#include "language/values/matrix_elements.h"
#include "language/values/owned_blocks.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"
#include "language/values/value_kinds.h"

namespace {

// The concrete matrices: one per pool kind.
// MATRIX comes first so that a matrix built in caller memory starts at
// that memory: array elements and local slots are addressed as matrices.
template <class Pool>
class MatrixIn final : public MATRIX, public Pool {
 public:
  // Calls ReleaseStorage rather than ReleaseData, so this matrix's own pin check is skipped during
  // destruction.
  ~MatrixIn() override { ReleaseStorage(); }
};
using MATRIX_TEMP = MatrixIn<ETempObject>;
using MATRIX_PERM = MatrixIn<EPermObject>;
using MATRIX_LOCKED = MatrixIn<ELockedObject>;

// Large enough for a matrix of whichever pool, so array elements and local slots can use one size.
constexpr std::size_t kMatrixBytes =
    std::max({sizeof(MATRIX_TEMP), sizeof(MATRIX_PERM), sizeof(MATRIX_LOCKED)});

[[noreturn]] void RaiseNegativeDimension(std::int32_t rows, std::int32_t cols) {
  RaiseError(615, "negative dimension (" + std::to_string(rows < 0 ? rows : cols) + ") cannot size an array");
}

}  // namespace

std::int32_t ElementCountFor(std::int32_t rows, std::int32_t cols, int mode) {
  // A vector counts its longer side, 5 x 1 giving 5, and is empty when either side is 0.
  if (mode == storagemode::kVector) return rows != 0 && cols != 0 ? std::max(rows, cols) : 0;
  if (mode == storagemode::kRectangular) return CheckedElementCount(rows, cols);
  // Counted at full width: a wrapped count would size a short block.
  const std::int64_t n = std::int64_t{rows} * (std::int64_t{rows} + 1) / 2;
  // Packed storage ignores cols. 3 rows need 6 elements; 65535 rows still fit, and 65536 raise
  // 1562.
  if (n > INT32_MAX) RaiseError(1562, static_cast<double>(rows), static_cast<double>(rows));
  return static_cast<std::int32_t>(n);
}

std::int32_t CheckedElementCount(std::int32_t rows, std::int32_t cols) {
  // Multiplied in 64 bits: 50000 x 50000 is 2500000000, which is refused instead of wrapping to a
  // wrong count.
  const std::int64_t n = std::int64_t{rows} * cols;
  if (n > INT32_MAX || n < INT32_MIN) RaiseError(1562, static_cast<double>(rows), static_cast<double>(cols));
  return static_cast<std::int32_t>(n);
}

std::size_t MatrixValueBytes() { return kMatrixBytes; }

MATRIX* MATRIX::Create(int pool) {
  // Zero-filled before construction, as every value object is.
  if (pool == kPoolPermanent) {
    void* p = MATRIX_PERM::operator new(sizeof(MATRIX_PERM));
    std::memset(p, 0, sizeof(MATRIX_PERM));
    return new (p) MATRIX_PERM;
  }
  if (pool == kPoolLocked) {
    void* p = MATRIX_LOCKED::operator new(sizeof(MATRIX_LOCKED));
    std::memset(p, 0, sizeof(MATRIX_LOCKED));
    return new (p) MATRIX_LOCKED;
  }
  // Any remaining pool code means a temporary matrix.
  void* p = MATRIX_TEMP::operator new(sizeof(MATRIX_TEMP));
  std::memset(p, 0, sizeof(MATRIX_TEMP));
  return new (p) MATRIX_TEMP;
}

MATRIX* MATRIX::Construct(void* memory, int pool) {
  // Clears the whole slot, so the caller must supply MatrixValueBytes() bytes.
  std::memset(memory, 0, kMatrixBytes);
  MATRIX* m = nullptr;
  if (pool == kPoolPermanent) {
    m = new (memory) MATRIX_PERM;
  } else if (pool == kPoolLocked) {
    m = new (memory) MATRIX_LOCKED;
  } else {
    m = new (memory) MATRIX_TEMP;
  }
  // Elements are later reached by casting the slot's address to MATRIX*, so the MATRIX part has to
  // start exactly there.
  if (static_cast<void*>(m) != memory) ProgramBug(__FILE__, __LINE__);
  return m;
}

// Drops the pointers without freeing anything, so it is meant for a matrix that holds no storage
// yet.
void MATRIX::Init(int elementType, int storageMode) {
  data_ = nullptr;
  owned_ = nullptr;
  rows_ = cols_ = count_ = 0;
  transposed_ = attached_ = 0;
  elementType_ = elementType;
  mode_ = storageMode;
  stride_ = static_cast<std::int32_t>(ValueSizeOfType(elementType));
}

void MATRIX::InitFromType(int typeId) {
  const TypeKey& k = CurrentTypeTable().Key(typeId);
  // In a matrix type's key, sub is the element type and kind is the storage mode.
  Init(k.sub, k.kind);
}

void* MATRIX::GetData(std::int32_t* rows, std::int32_t* cols) {
  // Callers can rely on a non-null result, as an array without data ends in error 601.
  if (!data_) RaiseError(601, Name());
  if (rows) *rows = rows_;
  if (cols) *cols = cols_;
  return data_;
}

void* MATRIX::GetDataChecked(std::int32_t rows, std::int32_t cols) {
  void* data = GetData(nullptr, nullptr);
  // 0 columns asked for means 1, and a matrix whose own column count is 0 accepts any number.
  const std::int32_t wantedCols = cols == 0 ? 1 : cols;
  if (rows != rows_ || (cols_ != 0 && wantedCols != cols_)) RaiseError(605, rows, wantedCols, rows_, cols_);
  return data;
}

void* MATRIX::GetVectorData(std::int32_t n) {
  if (!data_) RaiseError(601, Name());
  // Only a lower limit: a vector longer than n passes.
  if (rows_ < n) RaiseError(605, n, 1, rows_, cols_);
  return data_;
}

void* MATRIX::Dimension(std::int32_t rows, std::int32_t cols) {
  // A vector given as 1 x 5 is stored as 5 x 1, so its length is always in rows_.
  if (mode_ == storagemode::kVector && rows == 1) std::swap(rows, cols);
  if (rows < 0 || cols < 0) RaiseNegativeDimension(rows, cols);
  // Only the count is compared. A permanent 2 x 6 rectangle made 3 x 4 keeps its 12 values in
  // storage order, so they land at other subscripts.
  const std::int32_t n = ElementCountFor(rows, cols, mode_);
  // A permanent or attached matrix keeps its block (and contents) when the
  // count is unchanged; a temporary one always starts afresh.
  const bool keep = n == count_ && (attached_ != 0 || (owned_ != nullptr && !IsTemporary()));
  // Checked before any field changes, so a refusal leaves the matrix as it was.
  if (!keep) RefuseWhilePinned();
  // Storage placed for the array (ALLOCATE's series, an OVERLAY) cannot
  // hold another count: the array goes its own way, and says so.
  if (!keep && attached_ != 0 && count_ > 0)
    ReportWarning(3491, static_cast<long>(rows), static_cast<long>(cols), Name(), static_cast<long>(rows_),
                  static_cast<long>(cols_));
  // Set before the elements are built, because ElementName works out subscripts from rows_.
  rows_ = rows;
  cols_ = cols;
  if (!keep) {
    // Has to run before count_ changes, since it releases count_ elements of the old block. A
    // count of 0 then leaves data_ null.
    FreeOwnedBlock();
    owned_ = data_ = nullptr;
    count_ = n;
    if (n > 0) {
      const std::size_t bytes = static_cast<std::size_t>(n) * stride_;
      data_ = owned_ = Allocate(bytes);
      AdviseLargePages(data_, bytes);
      // The fill supplies INTEGER zeros and gives nested objects zeroed memory to be built in. It
      // follows the page advice, so the advice is given before the memory is first written.
      std::memset(data_, 0, bytes);
      // Registration gives the block the serial that BorrowStorageOf records. Temporary blocks get
      // none.
      if (!IsTemporary()) RegisterOwnedBlock(owned_);
    }
    InitElements(n);
    attached_ = 0;
    borrowedBlock_ = nullptr;
    borrowedSerial_ = 0;
  }
  count_ = n;
  transposed_ = 0;
  return data_;
}

void MATRIX::AttachData(std::int32_t rows, std::int32_t cols, void* block) {
  if (mode_ == storagemode::kVector && rows == 1) std::swap(rows, cols);
  if (rows < 0 || cols < 0) RaiseNegativeDimension(rows, cols);
  RefuseWhilePinned();
  // Frees the matrix's own block while count_ still describes it. The new block remains the
  // caller's: with owned_ null, FreeOwnedBlock leaves it alone. It must already hold the number of
  // elements the dimensions call for, because nothing is initialised here.
  FreeOwnedBlock();
  owned_ = nullptr;
  borrowedBlock_ = nullptr;
  borrowedSerial_ = 0;
  data_ = block;
  rows_ = rows;
  cols_ = cols;
  count_ = ElementCountFor(rows, cols, mode_);
  transposed_ = 0;
}

// Looks at owned_, not data_, as elements of an attached block are not this matrix's to free.
bool MATRIX::HoldsPin() const { return pins_ > 0 || ElementsPinned(owned_, count_, elementType_, stride_); }

void MATRIX::RefuseWhilePinned() const {
  // Only a permanent block is freed at once; a temporary one stays until
  // its level goes, which outlives the call that pinned the matrix.
  if (owned_ && !IsTemporary() && HoldsPin()) RaiseError(3243, Name());
}

void MATRIX::ReleaseData() {
  RefuseWhilePinned();
  ReleaseStorage();
}

void MATRIX::ReleaseStorage() {
  // A window holding the array may no longer write into it.
  ForgetWatchedArray(this);
  FreeOwnedBlock();
}

void MATRIX::FreeOwnedBlock() {
  // A temporary block goes with its level; only permanent blocks are freed.
  if (!owned_ || IsTemporary()) return;
  // The elements are released while the block can still be read, then the record goes, then the
  // memory. Removing the record is what lets borrowers find out.
  ReleaseElements(owned_, count_, elementType_, stride_);
  ForgetOwnedBlock(owned_);
  Free(owned_);
  // data_ may point at attached storage instead, and is then left as it is.
  if (data_ == owned_) data_ = nullptr;
  owned_ = nullptr;
}

void MATRIX::InitElements(std::int32_t n) {
  InitElementBlock(data_, n, elementType_, stride_, PoolCode(),
                   [this](std::int32_t k) { return ElementName(Name(), k); });
}

void MATRIX::CopyTo(MATRIX* target) const {
  if (!target) RaiseMissingObject();
  if (target == this) return;
  // The target keeps its own element type and storage mode, so both must match this matrix for the
  // copy to fit.
  target->Dimension(rows_, cols_);
  CopyElements(target->data_, data_, count_, elementType_, stride_);
  // Set after Dimension, which clears the flag. The elements were copied in storage order, so the
  // target needs the same flag to read them alike.
  target->transposed_ = transposed_;
}

void* MATRIX::VectorElement(std::int32_t i) {
  if (i < 1 || i > rows_ || !data_) return nullptr;
  // 1-based: i = 1 is the start of the block.
  return static_cast<char*>(data_) + static_cast<std::size_t>(i - 1) * stride_;
}

void* MATRIX::RectElement(std::int32_t i, std::int32_t j) {
  // A transposed matrix keeps its data and dimensions as stored; swapping the subscripts before
  // the range check is all it takes.
  if (transposed_) std::swap(i, j);
  if (i < 1 || i > rows_ || j < 1 || j > cols_ || !data_) return nullptr;
  // With 3 rows, element (2,3) is at 2 * 3 + 1 = 7.
  const std::size_t k = static_cast<std::size_t>(j - 1) * rows_ + (i - 1);
  return static_cast<char*>(data_) + k * stride_;
}

void* MATRIX::PackedElement(std::int32_t i, std::int32_t j) {
  if (i < 1 || i > rows_ || j < 1 || j > cols_ || !data_) return nullptr;
  const std::size_t hi = std::max(i, j), lo = std::min(i, j);
  // (3,2) and (2,3) share one place: hi = 3 and lo = 2 give 3 + 2 - 1 = 4.
  return static_cast<char*>(data_) + (hi * (hi - 1) / 2 + lo - 1) * stride_;
}

void* MATRIX::ElementAddress(std::int32_t i, std::int32_t j) {
  if (mode_ == storagemode::kVector) return VectorElement(i);
  if (mode_ == storagemode::kRectangular) return RectElement(i, j);
  return PackedElement(i, j);
}

// Turns a 0-based storage position back into subscripts, the reverse of the address functions
// above.
std::string MATRIX::ElementName(const char* name, std::int32_t k) const {
  char text[80];
  if (mode_ == storagemode::kVector) {
    std::snprintf(text, sizeof text, "%.16s(%d)", name, k + 1);
  } else if (mode_ == storagemode::kRectangular) {
    // Avoids dividing by zero when there are no rows. With 3 rows, k = 7 gives (2,3).
    const std::int32_t rows = rows_ > 0 ? rows_ : 1;
    std::snprintf(text, sizeof text, "%.16s(%d,%d)", name, k % rows + 1, k / rows + 1);
  } else {
    // Solves r0(r0 + 1)/2 <= k for the row. k = 4 gives floor((sqrt(37) - 1) / 2) + 1 = 3, then
    // column 4 - 3 + 1 = 2.
    const int r = static_cast<int>(std::floor((std::sqrt(8.0 * k + 5.0) - 1.0) / 2.0)) + 1;
    const int r0 = r - 1;
    std::snprintf(text, sizeof text, "%.16s(%d,%d)", name, r, k - r0 * (r0 + 1) / 2 + 1);
  }
  // The limit of 16 characters covers the subscripts as well, so a long array name cuts into them.
  return std::string(text).substr(0, 16);
}

bool MATRIX::HasNoMissing() const {
  // Other element types, and a matrix without data, count as having nothing missing.
  if (elementType_ != typeid_::kReal || !data_) return true;
  const double* x = static_cast<const double*>(data_);
  return std::none_of(x, x + count_, IsNA);
}

bool StorageOverlaps(const MATRIX* a, const MATRIX* b) {
  if (!a || !b || !a->Data() || !b->Data() || a->DataBytes() == 0 || b->DataBytes() == 0) return false;
  // Compared as integers, because ordering pointers into unrelated blocks is not defined by the
  // language.
  const auto x = reinterpret_cast<std::uintptr_t>(a->Data());
  const auto y = reinterpret_cast<std::uintptr_t>(b->Data());
  // Blocks that merely touch do not overlap: 16 bytes at 100 and 16 at 116 fail the second test.
  return x < y + b->DataBytes() && y < x + a->DataBytes();
}

// Returns false only when the owner holds a block that has no serial, so its disappearance could
// not be noticed.
bool MATRIX::BorrowStorageOf(const MATRIX& owner) {
  if (owner.owned_) {
    borrowedBlock_ = owner.owned_;
    borrowedSerial_ = OwnedBlockSerial(owner.owned_);
  } else {
    // An owner that is itself borrowing passes its record on, so a chain of borrowers all watch
    // the original block.
    borrowedBlock_ = owner.borrowedBlock_;
    borrowedSerial_ = owner.borrowedSerial_;
  }
  // A temporary owner's block goes with its level unrecorded.
  return !owner.owned_ || borrowedSerial_ != 0;
}

bool MATRIX::Stale() const {
  // Serial 0 means nothing was recorded, which never counts as stale. Comparing serials also tells
  // apart a later block placed at the same address.
  return borrowedSerial_ != 0 && OwnedBlockSerial(borrowedBlock_) != borrowedSerial_;
}

MATRIX& RequireMatrix(MATRIX* matrix) {
  // A stale matrix is treated like a null one, before its dead pointer can be used.
  if (!matrix || matrix->Stale()) RaiseMissingObject();
  return *matrix;
}

// Null passes through as null, but a matrix that is too short still raises 605.
void* VectorDataOf(MATRIX* matrix, std::int32_t n) { return matrix ? matrix->GetVectorData(n) : nullptr; }

MATRIX* NewMatrixOfType(int typeId) {
  MATRIX* m = MATRIX::Create(MemCurrentTempLevel());
  m->InitFromType(typeId);
  return m;
}

MATRIX* NewTemporaryMatrix(int elementType, int storageMode) {
  MATRIX* m = MATRIX::Create(MemCurrentTempLevel());
  m->Init(elementType, storageMode);
  return m;
}

void* AllocateMatrixData(MATRIX* matrix, std::int32_t rows, std::int32_t cols, int typeId) {
  if (matrix) return matrix->Dimension(rows, cols);
  const TypeKey& k = CurrentTypeTable().Key(typeId);
  const std::int32_t n = ElementCountFor(rows, cols, k.kind);
  // Without a matrix the result is bare temporary memory. Asking for at least one element keeps
  // the request from being empty when a dimension is 0.
  return MemAllocTemp(static_cast<std::size_t>(std::max(n, 1)), static_cast<long>(ValueSizeOfType(k.sub)));
}

MATRIX* MakeScalarMatrix(double value) {
  MATRIX* m = NewTemporaryMatrix(typeid_::kReal, storagemode::kRectangular);
  m->SetName("Scalar");
  auto* cell = static_cast<double*>(MemAllocTemp(1, sizeof(double)));
  *cell = value;
  // The cell is temporary memory attached, not owned, so freeing the matrix never frees it.
  m->AttachData(1, 1, cell);
  return m;
}

MATRIX* CloneMatrix(const MATRIX* matrix) {
  if (!matrix) return nullptr;
  MATRIX* m = MATRIX::Create(MemCurrentTempLevel());
  // Type and mode have to be in place before CopyTo, whose Dimension call uses the copy's own. The
  // name goes in early as well, because element names are built from it.
  m->Init(matrix->ElementType(), matrix->StorageMode());
  m->SetName(matrix->Name());
  matrix->CopyTo(m);
  m->SetLocalSlot(false);
  return m;
}

namespace {

void* MakeInline(int rows, int columns, int elementType) {
  // Permanent, so the matrix outlives the temporary level it was made in.
  MATRIX* m = MATRIX::Create(kPoolPermanent);
  m->Init(elementType, storagemode::kRectangular);
  m->SetName("||...||");
  m->Dimension(rows, columns);
  return m;
}

}  // namespace

void InstallMatrixValues() {
  ValueKindHooks hooks;
  hooks.size = MatrixValueBytes();
  hooks.create = [](int pool) -> void* { return MATRIX::Create(pool); };
  hooks.construct = [](void* memory, int pool) { MATRIX::Construct(memory, pool); };
  // The hook passes kind before sub, while Init takes the element type first.
  hooks.initialize = [](void* value, int kind, int sub) { static_cast<MATRIX*>(value)->Init(sub, kind); };
  hooks.object = [](void* value) -> EObject* { return static_cast<MATRIX*>(value); };
  hooks.copy = [](void* target, const void* source) {
    static_cast<const MATRIX*>(source)->CopyTo(static_cast<MATRIX*>(target));
  };
  InstallValueKind(ValueKind::Matrix, hooks);
  // Lets inline matrix expressions obtain their storage through MakeInline.
  SetInlineMatrixMaker(MakeInline);
}
