#pragma once
// The factory of empty values of any language type, in a pool: -1
// permanent, -2 permanent and locked (survives the full reset), 0 or more
// temporary at the calling thread's current level.
#include <cstddef>

#include "core/memory/eobject.h"

inline constexpr std::size_t kStringValueBytes = 256;
inline constexpr std::size_t kLabelValueBytes = 16;
inline constexpr std::size_t kComplexValueBytes = 16;
inline constexpr std::size_t kDlmRecordBytes = 88;

// A new empty value of the type; null for types that have no values
// (alternatives, argument lists, references).
void* CreateValueOfType(int pool, int typeId);
// The same in caller-supplied memory of ValueSizeOfType bytes (array and
// hash elements, local slots).
void ConstructValueInPlace(void* memory, int pool, int typeId);
// Gives a value its initial state: REAL NA, COMPLEX 0, texts empty, an
// INTEGER left as it is, a CONSTANT of one of these as that value, objects
// emptied for their element type.
void InitValueOfType(void* value, int kind, int sub);
// First word 3, second 0, the next 64 bytes zero.
void InitDlmRecord(void* record);
// Bytes of one value of the type: element strides, local slots, LIST
// elements. A CONSTANT of INTEGER, REAL, COMPLEX, LABEL or STRING takes a
// value of that type.
std::size_t ValueSizeOfType(int typeId);
// Bytes of one entry of a supplementary-card list of the type.
std::size_t ListElementSize(int typeId);
// Gives an object value the name of the variable it is bound to.
void NameValueObject(void* value, int typeId, const char* name);
// Makes target a copy of source, two values of the object type. Every
// object kind copies; one installed without its copy is a program bug.
void CopyValueOfType(int typeId, void* target, const void* source);
// The value as a managed object (its name), null for values that are none.
EObject* ValueObject(void* value, int typeId);
