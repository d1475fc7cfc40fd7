#pragma once
// Type identities of the command language. A type id is the index of a
// (kind, sub, sub2) key in the current type table.
#include <cstdint>

struct TypeKey {
  std::int32_t kind;
  std::int32_t sub;
  std::int32_t sub2;
};

// Kinds.
namespace typekind {
inline constexpr int kBasic = 0;
inline constexpr int kVector = 1;
inline constexpr int kRectangular = 2;
inline constexpr int kSymmetric = 3;
inline constexpr int kPacked = 4;
inline constexpr int kMatrix = 5;
inline constexpr int kSeries = 6;
inline constexpr int kFrml = 7;
inline constexpr int kList = 8;
inline constexpr int kHash = 9;
inline constexpr int kFunction = 10;
inline constexpr int kConstant = 11;
inline constexpr int kPointer = 12;
inline constexpr int kAlternative = 13;
inline constexpr int kArgumentPair = 14;
inline constexpr int kReference = 16;
inline constexpr int kWrapper = 18;
}  // namespace typekind

// Codes of the basic kind (the sub of kind 0).
namespace basictype {
inline constexpr int kVoid = 0;
inline constexpr int kInteger = 1;
inline constexpr int kReal = 2;
inline constexpr int kComplex = 3;
inline constexpr int kLabel = 4;
inline constexpr int kString = 5;
inline constexpr int kEquation = 6;
inline constexpr int kModel = 7;
inline constexpr int kParmset = 8;
inline constexpr int kRegression = 9;
inline constexpr int kDlm = 10;
inline constexpr int kReport = 11;
inline constexpr int kAny = 12;
inline constexpr int kSecondAny = 13;
}  // namespace basictype

// Predefined type ids the code refers to by number. Basic ids 0 to 11
// equal their basic code.
namespace typeid_ {
inline constexpr int kVoid = 0;
inline constexpr int kInteger = 1;
inline constexpr int kReal = 2;
inline constexpr int kComplex = 3;
inline constexpr int kLabel = 4;
inline constexpr int kString = 5;
inline constexpr int kEquation = 6;
inline constexpr int kModel = 7;
inline constexpr int kParmset = 8;
inline constexpr int kRegression = 9;
inline constexpr int kDlm = 10;
inline constexpr int kReport = 11;
inline constexpr int kVectorReal = 14;
inline constexpr int kRectangularReal = 15;
inline constexpr int kSymmetricReal = 16;
inline constexpr int kSeriesReal = 23;
inline constexpr int kSeriesComplex = 24;
inline constexpr int kAny = 33;
inline constexpr int kMatrixReal = 36;
inline constexpr int kSecondAny = 38;
}  // namespace typeid_

inline constexpr int kPredefinedTypeCount = 479;

// The predefined keys in id order.
extern const TypeKey kPredefinedTypes[kPredefinedTypeCount];
